#pragma once
// Four insets from a panel's edges: what the developer sets, in twips, and the pixel copy the
// drawing uses. Top and bottom convert with the vertical resolution, left and right with the
// horizontal one, always against the display (no device context): the copy is made once, when the
// inset is set, not per drawing target.

#include "platform/gfx/geometry.h"

#include <array>
#include <cstdint>

namespace panel {

enum Side : int { kTop = 0, kLeft = 1, kRight = 2, kBottom = 3 };

class Insets {
public:
    constexpr Insets() = default;
    Insets(std::int16_t top, std::int16_t left, std::int16_t right, std::int16_t bottom);

    std::int16_t twips(Side s) const { return m_twips[static_cast<std::size_t>(s)]; }
    int pixels(Side s) const { return m_pixels[static_cast<std::size_t>(s)]; }
    // Stores the twips and converts the pixel copy.
    void set(Side s, std::int16_t twips);
    // Pixel copies only (a picture drawn at its natural size drops its insets for one drawing).
    void zeroPixels() { m_pixels = {}; }

    // `bounds` reduced by the four pixel insets. Insets larger than the bounds give an empty or
    // inverted rectangle, which callers draw as nothing.
    plat::Rect apply(const plat::Rect& bounds) const;

private:
    std::array<std::int16_t, 4> m_twips{};
    std::array<int, 4> m_pixels{};
};

} // namespace panel
