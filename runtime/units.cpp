#include "runtime/units.h"

#include "platform/gfx/dc.h"
#include "platform/ui/metrics.h"

#include <cstdint>
#include <limits>

namespace rt {

namespace {

int saturate(std::int64_t v)
{
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// num / den rounded half away from zero (den > 0).
std::int64_t divRoundAway(std::int64_t num, std::int64_t den)
{
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// The display's resolution as the window system's back end reports it (the X server's setting, or
// the headless default); the same figure window contexts carry.
int displayPpi()
{
    return plat::screenDpi();
}

int sanePpi(int ppi)
{
    return ppi > 0 ? ppi : 96;
}

} // namespace

int pixelsPerInchX(const plat::Dc* dc)
{
    return sanePpi(dc ? dc->getDeviceCaps(plat::LOGPIXELSX) : displayPpi());
}

int pixelsPerInchY(const plat::Dc* dc)
{
    return sanePpi(dc ? dc->getDeviceCaps(plat::LOGPIXELSY) : displayPpi());
}

int twipsPerPixel(int pixelsPerInch)
{
    const int tpp = 1440 / sanePpi(pixelsPerInch);
    return tpp > 0 ? tpp : 1;
}

int twipsToPixels(int twips, int pixelsPerInch)
{
    const std::int64_t tpp = twipsPerPixel(pixelsPerInch);
    const std::int64_t num = static_cast<std::int64_t>(twips) + tpp / 2;
    // Floor division: the same as truncation for the usual non-negative positions, and for negative
    // ones (a control dragged past the form's left edge) it keeps rounding to the nearest pixel
    // instead of pulling every value one pixel toward 0.
    const std::int64_t q = num / tpp;
    return saturate(q * tpp > num ? q - 1 : q);
}

int pixelsToTwips(int pixels, int pixelsPerInch)
{
    return saturate(static_cast<std::int64_t>(pixels) * twipsPerPixel(pixelsPerInch));
}

int himetricToPixels(int himetric, int pixelsPerInch)
{
    return saturate(divRoundAway(static_cast<std::int64_t>(himetric) * sanePpi(pixelsPerInch), 2540));
}

int pixelsToHimetric(int pixels, int pixelsPerInch)
{
    return saturate(divRoundAway(static_cast<std::int64_t>(pixels) * 2540, sanePpi(pixelsPerInch)));
}

int XTwipsToPixels(int twips, const plat::Dc* dc) { return twipsToPixels(twips, pixelsPerInchX(dc)); }
int YTwipsToPixels(int twips, const plat::Dc* dc) { return twipsToPixels(twips, pixelsPerInchY(dc)); }
int XPixelsToTwips(int pixels, const plat::Dc* dc) { return pixelsToTwips(pixels, pixelsPerInchX(dc)); }
int YPixelsToTwips(int pixels, const plat::Dc* dc) { return pixelsToTwips(pixels, pixelsPerInchY(dc)); }
int XHimetricToPixels(int himetric, const plat::Dc* dc) { return himetricToPixels(himetric, pixelsPerInchX(dc)); }
int YHimetricToPixels(int himetric, const plat::Dc* dc) { return himetricToPixels(himetric, pixelsPerInchY(dc)); }

} // namespace rt
