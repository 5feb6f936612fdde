// The bevelled, column-divided list look.

#include "frame/column_list_paint.h"

#include "platform/gfx/pen.h"
#include "platform/gfx/text.h"
#include "runtime/frame3d.h"
#include "runtime/text3d.h"

#include <algorithm>

namespace frame {

using namespace plat;

namespace {

// Builds a fresh one-pixel solid pen on each call from the colour resolved through
// TranslateColor3D, and keeps the selection guard in g while both drawing calls run.
void hline(Dc& dc, int x0, int x1, int y, OLE_COLOR c)
{
    const Pen pen(PS_SOLID, 1, rt::TranslateColor3D(c));
    auto g = dc.select(pen);
    dc.moveTo(x0, y);
    dc.lineTo(x1, y);
}

// Vertical counterpart of hline: draws at column x from y0 to y1, with the same pen built on each
// call.
void vline(Dc& dc, int x, int y0, int y1, OLE_COLOR c)
{
    const Pen pen(PS_SOLID, 1, rt::TranslateColor3D(c));
    auto g = dc.select(pen);
    dc.moveTo(x, y0);
    dc.lineTo(x, y1);
}

// Upper and lower colours of a two-line divider; one-line styles use `upper` only.
void dividerColours(const ColumnListLook& look, OLE_COLOR& upper, OLE_COLOR& lower)
{
    // Border and shadow give one flat colour. Lowered puts shadow above light, and the default
    // branch puts light above shadow. Callers reach the default branch only for raised, so the
    // two-row styles read as a groove or a ridge.
    switch (look.dividerStyle) {
    case kDividerBorder: upper = lower = look.border; break;
    case kDividerShadow: upper = lower = look.shadow; break;
    case kDividerLowered: upper = look.shadow; lower = look.light; break;
    default: upper = look.light; lower = look.shadow; break;
    }
}

void drawHorizontalDivider(Dc& dc, const Rect& r, const ColumnListLook& look)
{
    // Styles outside 1..4 draw nothing, so dividerRows below is asked only about styles for which
    // it returns 1 or 2.
    if (look.dividerStyle <= kDividerNone || look.dividerStyle > kDividerRaised) return;
    OLE_COLOR upper, lower;
    dividerColours(look, upper, lower);
    // The divider sits inside r on its last rows: a one-row style uses bottom-1, and a two-row
    // style puts the upper colour at bottom-2 and the lower at bottom-1.
    if (dividerRows(look.dividerStyle) == 1) {
        hline(dc, r.left, r.right, r.bottom - 1, upper);
    } else {
        hline(dc, r.left, r.right, r.bottom - 2, upper);
        hline(dc, r.left, r.right, r.bottom - 1, lower);
    }
}

void drawVerticalDivider(Dc& dc, int edge, int top, int bottom, const ColumnListLook& look)
{
    if (look.dividerStyle <= kDividerNone || look.dividerStyle > kDividerRaised) return;
    OLE_COLOR upper, lower;
    dividerColours(look, upper, lower);
    // The lines lie just left of edge: at edge-1 for one row, or at edge-2 (upper) and edge-1
    // (lower) for two.
    if (dividerRows(look.dividerStyle) == 1) {
        vline(dc, edge - 1, top, bottom, upper);
    } else {
        vline(dc, edge - 2, top, bottom, upper);
        vline(dc, edge - 1, top, bottom, lower);
    }
}

// Maps ColumnLayout alignment codes to DrawText flags; any other value, negatives included, falls
// back to left.
UINT alignmentFlags(std::int16_t a)
{
    switch (a) {
    case 1: return DT_RIGHT;
    case 2: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void drawPiece(Dc& dc, std::string_view text, Rect span, std::int16_t alignment, int fontStyle, const rt::Text3DColors& colours)
{
    // Insets the span by 2 on the left and 4 on the right, so a span of 10..60 becomes 12..56; a
    // span 6 pixels wide or narrower, or empty text, draws nothing.
    Rect r{span.left + 2, span.top, span.right - 4, span.bottom};
    if (r.right <= r.left || text.empty()) return;
    rt::drawText3D(dc, text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | alignmentFlags(alignment), fontStyle, colours);
}

std::int16_t alignmentOf(const ColumnLayout& c, std::size_t k)
{
    // Columns past the end of the alignment list align left.
    return k < c.alignment.size() ? c.alignment[k] : std::int16_t{0};
}

} // namespace

int dividerRows(int dividerStyle)
{
    // Returns 1 for the flat styles, 2 for lowered and raised, and 0 for none or any unknown
    // value; columnItemHeight and drawColumnItem use this to size the item and to shorten its
    // face.
    if (dividerStyle == kDividerBorder || dividerStyle == kDividerShadow) return 1;
    if (dividerStyle == kDividerLowered || dividerStyle == kDividerRaised) return 2;
    return 0;
}

void drawItemDivider(Dc& dc, const Rect& item, const ColumnListLook& look) { drawHorizontalDivider(dc, item, look); }

int columnItemHeight(int letterHeight, int bevelSize, int dividerStyle)
{
    // Works in long long so large inputs cannot overflow before the clamp. Letter height 13 with
    // bevel 2 gives 13+2+4 = 19; bevel 0 with a lowered divider gives 13+2+2 = 17.
    long long h = static_cast<long long>(letterHeight) + 2;
    const long long bevel = 2LL * bevelSize;
    h += bevel < 2 ? dividerRows(dividerStyle) : bevel;
    return static_cast<int>(std::clamp<long long>(h, 1, 255));
}

void drawColumnItem(Dc& dc, Rect item, std::string_view line, bool selected, const ColumnListLook& look, const ColumnLayout& columns)
{
    rt::Frame3D face;
    // Bevel style 1 selects the raised frame with inner code 0; every other value selects lowered
    // with 3.
    face.bevelStyle = look.bevelStyle == 1 ? rt::kBevelRaised : rt::kBevelLowered;
    face.innerCode = look.bevelStyle == 1 ? 0 : 3;
    face.lightColor = look.light;
    face.innerFace = true;
    rt::Text3DColors colours{look.text, look.light, look.shadow};
    int bevel = 0;
    // Only a selected item gets the bevel and the selection colours; an unselected item is drawn
    // with bevel 0.
    if (selected) {
        // With no divider, the selected bevel's shadow takes the border colour instead of the
        // shadow colour.
        face.shadowColor = look.dividerStyle == kDividerNone ? look.border : look.shadow;
        face.fillColor = look.selected;
        colours.text = look.high;
        bevel = look.bevelSize;
    } else {
        face.shadowColor = look.shadow;
        face.fillColor = look.fill;
        if (!look.enabled) colours.text = 0x80000011; // grey text
    }
    // A negative bevelSize is floored at 0.
    face.bevelSize = std::max(bevel, 0);

    // The divider is drawn before the face. A selected face's rectangle keeps the divider rows,
    // while an unselected face's rectangle ends above them.
    drawHorizontalDivider(dc, item, look);
    Rect faceRect = item;
    if (!selected) faceRect.bottom -= dividerRows(look.dividerStyle);
    // A divider as tall as the item leaves no face to draw.
    if (faceRect.bottom > faceRect.top) rt::drawFrame3D(dc, faceRect, face);

    // Column text: piece j spans column j's left edge to its right edge, both moved by the bevel.
    const auto shift = look.bevelSize;
    std::size_t k = 0;
    std::size_t start = 0;
    int left = 0;
    // Using <= lets an empty line still run once. Each tab-separated piece maps to column k, and
    // the last piece ends the loop through the npos break.
    while (start <= line.size()) {
        const auto tab = line.find('\t', start);
        const std::string_view piece = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        // Columns past the last stop run to the item's right edge. With stops {80,150}, item.left
        // 0, bevel 2 and line "a\tb\tc", the spans are 2..82, 82..152 and 152..item.right+2.
        const int right = k < columns.pixelStops.size() ? item.left + columns.pixelStops[k] : item.right;
        const Rect span{item.left + left + shift, faceRect.top, right + shift, faceRect.bottom};
        if (span.right > span.left) drawPiece(dc, piece, span, alignmentOf(columns, k), look.fontStyle, colours);
        if (look.verticalDivider && k < columns.pixelStops.size()) {
            // An unselected item's vertical divider extends by the bevel size above and below the
            // item; a selected item's divider stays within the item's rows.
            const int reach = selected ? 0 : look.bevelSize;
            drawVerticalDivider(dc, right, item.top - reach, item.bottom + reach, look);
        }
        if (tab == std::string_view::npos) break;
        // left stays relative to item.left, as the stops are.
        left = right - item.left;
        start = tab + 1;
        ++k;
    }
}

void drawTitleStrip(Dc& dc, Rect strip, std::string_view title, const ColumnListLook& look, const ColumnLayout& columns, int scroll)
{
    // The strip is filled before the height check, so even an empty strip gets the fill.
    dc.fillRect(strip, Brush(rt::TranslateColor3D(look.fill)));
    if (strip.bottom <= strip.top) return;
    // The bottom row carries a border-colour line, and the bevelled face takes the rows above it.
    hline(dc, strip.left, strip.right, strip.bottom - 1, look.border);
    Rect face{strip.left, strip.top, strip.right, strip.bottom - 1};
    if (face.bottom > face.top) {
        rt::Frame3D frame;
        frame.bevelSize = std::max(look.bevelSize, 0);
        frame.bevelStyle = look.bevelStyle == 1 ? rt::kBevelRaised : rt::kBevelLowered;
        frame.innerCode = look.bevelStyle == 1 ? 0 : 3;
        frame.shadowColor = look.shadow;
        frame.lightColor = look.light;
        frame.fillColor = look.fill;
        frame.borderColor = look.border;
        frame.innerFace = true;
        rt::drawFrame3D(dc, face, frame);
    }
    const rt::Text3DColors colours{look.text, look.light, look.shadow};
    std::size_t k = 0, start = 0;
    int left = 0;
    // The loop stops at the end of the title or when the stops run out, so pieces beyond the last
    // stop get no caption; here stops are strip-relative and only strip.right caps the last
    // column.
    while (start < title.size() && k < columns.pixelStops.size()) {
        const auto tab = title.find('\t', start);
        std::string_view piece = title.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (piece.size() > 1020) piece = piece.substr(0, 1020);
        const int right = columns.pixelStops[k];
        // A stop not beyond the previous one is a zero-width column: nothing is drawn, but left
        // still advances to it.
        if (right > left) {
            // With left 80, right 150, bevel 2, scroll 30 and strip.left 0, the span is 52..122,
            // then clipped to strip.right. A span starting past strip.right ends the loop and
            // drops any later captions.
            const int spanLeft = strip.left + left + look.bevelSize - scroll;
            if (spanLeft > strip.right) break;
            const int spanRight = std::min(strip.left + right + look.bevelSize - scroll, strip.right);
            drawPiece(dc, piece, Rect{spanLeft, face.top, spanRight, face.bottom}, alignmentOf(columns, k), look.fontStyle, colours);
            // The divider goes at the clipped right edge, so a column cut off by the strip gets
            // its divider at the strip's edge.
            if (look.verticalDivider) drawVerticalDivider(dc, spanRight, face.top, face.bottom, look);
        }
        left = right;
        if (tab == std::string_view::npos) break;
        start = tab + 1;
        ++k;
    }
}

} // namespace frame
