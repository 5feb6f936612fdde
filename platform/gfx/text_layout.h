#pragma once
// Laying out text before it is drawn: tab stops, mnemonic prefixes, line breaking and the rectangle
// drawText fills. Works on device pixels and a realised face only, so it is tested without a Dc.

#include "platform/gfx/font_face.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Tab stops in pixels measured from an origin. No stops: every 8 average character widths; one
// stop: that interval; several: those positions, then the default interval after the last one.
class TabStops {
public:
    TabStops(std::span<const int> stops, int defaultInterval);
    // The first stop strictly right of x (x measured from the tab origin).
    int next(int x) const;

private:
    std::vector<int> m_stops;
    int m_interval;
};

// A piece of a line between tabs, with its pen position relative to the line's start.
struct TextPiece {
    std::size_t begin = 0; // index into the line's text
    std::size_t end = 0;
    int x = 0;
};

// Splits at tabs and places each piece; `startX` is the pen's distance from the tab origin. Returns
// the pen position after the last character, relative to the same origin as startX.
int placeTabbed(const FontFace& face, std::u32string_view text, int startX, const TabStops& tabs,
                std::vector<TextPiece>& pieces);

struct TextLine {
    std::u32string text;   // what is drawn: prefixes resolved, tabs kept when they are expanded
    int prefixIndex = -1;  // the character underlined as a mnemonic, or -1
    int width = 0;
    int x = 0;             // left edge relative to the layout rectangle's left
    int y = 0;             // top edge relative to the layout rectangle's top
};

struct TextLayout {
    std::vector<TextLine> lines;
    int lineHeight = 0;
    int width = 0;         // widest line
    int height = 0;        // lines * lineHeight
    int tabInterval = 0;   // in pixels, for DT_EXPANDTABS
    bool expandTabs = false;
    // drawText's result: the text height, or from the rectangle's top to the text's bottom when the
    // text was aligned to the middle or the bottom.
    int result = 0;
};

// Mnemonic prefixes: "&x" underlines x, "&&" is one "&", a lone trailing "&" vanishes.
std::u32string stripPrefixes(std::u32string_view text, int* underlined);

// Lays out `text` for drawText in a rectangle of `width` by `height` pixels with DT_* `format`.
TextLayout layoutText(const FontFace& face, std::u32string_view text, int width, int height, UINT format);

// The width of a line as drawText measures it (tabs expanded when asked).
int lineWidth(const FontFace& face, std::u32string_view text, const TextLayout& layout);

} // namespace plat
