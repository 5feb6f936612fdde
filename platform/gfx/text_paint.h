#pragma once
// Putting glyphs on a surface: coverage blended over the pixels in the text colour, cut to a list of
// device clip rectangles. Aliased faces have only full or empty coverage, so they leave exactly two
// colours; anti-aliased ones blend.

#include "platform/gfx/font_face.h"
#include "platform/gfx/surface.h"

#include <span>
#include <string_view>

namespace plat {

struct GlyphRun {
    const FontFace* face = nullptr;
    std::u32string_view text;
    Point pen;                      // device position of the first character's origin on the baseline
    std::span<const int> advances;  // per-character advances in device pixels; empty: the face's own
};

// Draws the run; returns the pen's x after the last character.
int paintGlyphRun(Surface& surface, std::span<const Rect> clip, const GlyphRun& run, Pixel color);

// Fills `area` cut to the clip rectangles (for opaque backgrounds and the underline and strike-out bars).
void fillClipped(Surface& surface, std::span<const Rect> clip, const Rect& area, Pixel color);

} // namespace plat
