/*
 * Stores each inset in twips and converts it once into pixels against the display, so apply() only
 * subtracts the cached pixels from a rectangle.
 */
#include "panel/insets.h"

#include "runtime/units.h"

namespace panel {

// Each side goes through set(), so the pixel copies are filled as soon as the object is built.
Insets::Insets(std::int16_t top, std::int16_t left, std::int16_t right, std::int16_t bottom)
{
    set(kTop, top);
    set(kLeft, left);
    set(kRight, right);
    set(kBottom, bottom);
}

void Insets::set(Side s, std::int16_t twips)
{
    const auto i = static_cast<std::size_t>(s);
    m_twips[i] = twips;
    // The null context means the display's resolution is used. Top and bottom take the vertical
    // scale, left and right the horizontal one.
    m_pixels[i] = (s == kTop || s == kBottom) ? rt::YTwipsToPixels(twips, nullptr) : rt::XTwipsToPixels(twips, nullptr);
}

plat::Rect Insets::apply(const plat::Rect& bounds) const
{
    return {bounds.left + pixels(kLeft), bounds.top + pixels(kTop), bounds.right - pixels(kRight), bounds.bottom - pixels(kBottom)};
}

} // namespace panel
