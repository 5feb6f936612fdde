#pragma once
// Unit conversion between twips (1440 to the inch), himetric units (2540 to the inch) and device
// pixels. A null context means the display.
//
// Twips go through an integer "twips per pixel" (1440 / pixels per inch, integer division) because
// positions stored by forms were computed that way: 96 ppi gives 15, 120 ppi gives 12, and a pixel
// value converted to twips and back is always the same pixel. Himetric has no integer step at the
// common resolutions, so it is scaled exactly and rounded half away from zero.

namespace plat {
class Dc;
}

namespace rt {

// Logical pixels per inch of `dc`, or of the display when dc is null.
int pixelsPerInchX(const plat::Dc* dc);
int pixelsPerInchY(const plat::Dc* dc);

// 1440 / ppi in integer division, at least 1 (a device finer than 1440 ppi would otherwise divide
// by zero).
int twipsPerPixel(int pixelsPerInch);

// (twips + tpp / 2) / tpp in integer division; rounded down (not toward 0) for negative values, so
// -15 twips is -1 pixel at 96 ppi and every pixel value survives pixels -> twips -> pixels.
int twipsToPixels(int twips, int pixelsPerInch);
// pixels * tpp: the exact inverse of twipsToPixels for every pixel value; saturates at the int range.
int pixelsToTwips(int pixels, int pixelsPerInch);
// himetric * ppi / 2540, rounded half away from zero; saturates at the int range.
int himetricToPixels(int himetric, int pixelsPerInch);
// pixels * 2540 / ppi, rounded half away from zero.
int pixelsToHimetric(int pixels, int pixelsPerInch);

int XTwipsToPixels(int twips, const plat::Dc* dc = nullptr);
int YTwipsToPixels(int twips, const plat::Dc* dc = nullptr);
int XPixelsToTwips(int pixels, const plat::Dc* dc = nullptr);
int YPixelsToTwips(int pixels, const plat::Dc* dc = nullptr);
int XHimetricToPixels(int himetric, const plat::Dc* dc = nullptr);
int YHimetricToPixels(int himetric, const plat::Dc* dc = nullptr);

} // namespace rt
