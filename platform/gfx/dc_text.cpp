// Text output of the device context: textOut, extTextOut, tabbed output, drawText, extents and
// metrics. Fonts are realised at the device size, so under MM_ISOTROPIC and MM_ANISOTROPIC text
// scales with the mapping while glyphs stay sharp; extents and metrics come back in logical units.
// On a recording context every call becomes the recorder's text records instead of pixels.

#include "platform/gfx/dc.h"
#include "platform/gfx/font_face.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_layout.h"
#include "platform/gfx/text_paint.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace plat {

namespace {

// Logical <-> device lengths of one context, through its public mapping.
struct Lengths {
    // Lengths keeps a reference to the context and reads its mapping on every call, so it must not
    // outlive that Dc, and a mapping change between two conversions changes the results.
    const Dc& dc;
    // A length is the distance between the images of 0 and l, so origins cancel and a flipped axis
    // still gives a positive size. For example, a mapping that doubles x turns 10 logical units
    // into 20 pixels. Callers put the sign back themselves.
    int toDeviceX(int l) const { return std::abs(dc.lpToDp(Point{l, 0}).x - dc.lpToDp(Point{0, 0}).x); }
    int toDeviceY(int l) const { return std::abs(dc.lpToDp(Point{0, l}).y - dc.lpToDp(Point{0, 0}).y); }
    int toLogicalX(int d) const { return std::abs(dc.dpToLp(Point{d, 0}).x - dc.dpToLp(Point{0, 0}).x); }
    int toLogicalY(int d) const { return std::abs(dc.dpToLp(Point{0, d}).y - dc.dpToLp(Point{0, 0}).y); }
};

// The selected font at the size it has on the device.
Font deviceFont(const Dc& dc)
{
    // A null selection falls back to the stock system font, so there is always a description to
    // scale.
    Font font = dc.currentFont().isNull() ? Font::stock(SYSTEM_FONT) : dc.currentFont();
    // Under MM_TEXT one logical unit is one pixel, so the font is used as selected.
    if (dc.getMapMode() == MM_TEXT) return font;
    LogFont lf = font.logFont();
    Lengths len{dc};
    if (lf.height != 0) {
        // Only the magnitude is scaled, with at least 1 kept, so a tiny font under a shrinking
        // mapping does not turn into height 0. The sign is then restored: negative still asks for
        // the em height, positive for the cell. For example, -12 under a mapping doubling y
        // becomes -24.
        int h = std::max(1, len.toDeviceY(std::abs(lf.height)));
        lf.height = lf.height < 0 ? -h : h;
    }
    // A zero width stays zero, so the face keeps its natural aspect. A set width scales on x
    // alone, which can differ from y under MM_ANISOTROPIC.
    if (lf.width != 0) lf.width = std::max(1, len.toDeviceX(std::abs(lf.width)));
    // Font construction goes through the shared face cache, so repeated calls at one scale reuse a
    // realised face.
    return Font(lf);
}

// Where and how glyphs land: surface, clip rectangles (surface coordinates) and colours.
struct Ink {
    Surface* surface = nullptr;
    // Holds surface-coordinate rectangles; cut only ever narrows them.
    std::vector<Rect> clip;
    Pixel text = 0;
    Pixel back = 0;
    bool mono = false;

    // Each rectangle is replaced by its overlap with r, and empty overlaps are dropped, so the
    // list can end up empty.
    void cut(const Rect& r)
    {
        std::vector<Rect> out;
        for (const Rect& c : clip) {
            Rect i = c.intersected(r);
            if (!i.isEmpty()) out.push_back(i);
        }
        clip = std::move(out);
    }
    void fill(const Rect& area, Pixel color) const
    {
        if (surface) fillClipped(*surface, clip, area, color);
    }
};

// Returns the pen x after the run, or pen.x unchanged when there is no surface.
int drawRun(const Ink& ink, const FontFace& face, Point pen, std::u32string_view text, std::span<const int> advances)
{
    if (!ink.surface) return pen.x;
    if (!ink.mono) return paintGlyphRun(*ink.surface, ink.clip, {&face, text, pen, advances}, ink.text);
    // A monochrome target has no shades: a pixel is ink when the glyph covers at least half of it.
    int x = pen.x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = face.glyph(text[i]);
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                if (g.coverage[static_cast<std::size_t>(gy) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(gx)] >= 128) {
                    // Bitmap offsets are relative to the pen, with top counted upward from the
                    // baseline. Each covered pixel is filled as its own 1x1 rectangle, so the clip
                    // list applies pixel by pixel.
                    Rect px{x + g.left + gx, pen.y - g.top + gy, x + g.left + gx + 1, pen.y - g.top + gy + 1};
                    ink.fill(px, ink.text);
                }
        // An explicit advance wins; past the end of advances (for example, an empty span) the
        // glyph's own advance is used.
        x += i < advances.size() ? advances[i] : g.advance;
    }
    return x;
}

// Underline and strike-out bars of the font from x0 to x1 on this baseline.
void decorate(const Ink& ink, const FontFace& face, int x0, int x1, int baseline)
{
    const LogFont& lf = face.logFont();
    if (lf.underline) {
        // The underline position counts downward from the baseline, so it is added, and the bar is
        // centred on it. For example, position 2 and thickness 1 give top = baseline + 2.
        int top = baseline + face.underlinePosition() - face.underlineThickness() / 2;
        ink.fill({x0, top, x1, top + face.underlineThickness()}, ink.text);
    }
    if (lf.strikeOut) {
        // The strike-out position counts upward, so it is subtracted from the baseline.
        int top = baseline - face.strikeOutPosition() - face.strikeOutThickness() / 2;
        ink.fill({x0, top, x1, top + face.strikeOutThickness()}, ink.text);
    }
}

// y is in surface coordinates. With ascent 13, descent 3 and y = 100: TA_TOP gives 113, TA_BOTTOM
// gives 97, and TA_BASELINE gives 100.
int baselineFor(UINT align, int y, const TextMetrics& tm)
{
    switch (align & TA_VERTICAL_MASK) {
    case TA_BASELINE: return y;
    case TA_BOTTOM: return y - tm.descent;
    default: return y + tm.ascent;
    }
}

std::vector<int> deviceStops(const Lengths& len, std::span<const int> stops)
{
    std::vector<int> out;
    // Each stop keeps its sign; only its magnitude is scaled.
    for (int s : stops) out.push_back(s < 0 ? -len.toDeviceX(-s) : len.toDeviceX(s));
    return out;
}

} // namespace

BOOL Dc::textOut(int x, int y, std::string_view text)
{
    // The recorder gets the call's own logical x and y, as given.
    if (m_recorder) {
        m_recorder->textOut({x, y}, text);
        return 1;
    }
    return extTextOut(x, y, 0, nullptr, text);
}

BOOL Dc::extTextOut(int x, int y, UINT options, const Rect* rect, std::string_view text, std::span<const int> dx)
{
    // With TA_UPDATECP the x and y arguments are ignored and the current position is the
    // reference.
    const Point ref = (m_state.textAlign & TA_UPDATECP) ? m_state.curPos : Point{x, y};
    // Recording happens before any surface or font check, so a recording context reports success
    // without drawing.
    if (m_recorder) {
        m_recorder->extTextOut(ref, options, rect, text, dx);
        return 1;
    }
    if (!m_surface) return 0;
    Font font = deviceFont(*this);
    const FontFace* face = font.face();
    if (!face) return 0;
    const TextMetrics& tm = face->metrics();
    Lengths len{*this};

    std::u32string chars = decodeUtf8(text);
    std::vector<int> advances(chars.size());
    // charExtra is scaled with its sign kept. It is added to natural advances only, never to dx
    // entries.
    const int extra = m_state.charExtra < 0 ? -len.toDeviceX(-m_state.charExtra) : len.toDeviceX(m_state.charExtra);
    for (std::size_t i = 0; i < chars.size(); ++i)
        advances[i] = i < dx.size() ? (dx[i] < 0 ? -len.toDeviceX(-dx[i]) : len.toDeviceX(dx[i])) : face->advance(chars[i]) + extra;
    // This device width drives alignment, the background, the decoration bars and the
    // current-position update.
    const int width = std::accumulate(advances.begin(), advances.end(), 0);

    const Point p = toSurface(ref);
    int left = p.x;
    switch (m_state.textAlign & TA_HORIZONTAL_MASK) {
    // With p.x 200 and width 60, TA_RIGHT gives left 140 and TA_CENTER gives left 170.
    case TA_RIGHT: left = p.x - width; break;
    case TA_CENTER: left = p.x - width / 2; break;
    default: break;
    }
    const int baseline = baselineFor(m_state.textAlign, p.y, tm);

    Ink ink{m_surface, effectiveClip().rects(), mapColor(m_state.textColor), mapColor(m_state.bkColor), monoTarget()};
    // The opaque fill comes before the ETO_CLIPPED cut, so it is limited by the context clip
    // alone. Glyphs, background and bars are also limited to rect.
    if (rect && (options & ETO_OPAQUE)) ink.fill(toSurfaceRect(*rect), ink.back);
    if (rect && (options & ETO_CLIPPED)) ink.cut(toSurfaceRect(*rect));
    // The background covers the whole cell, from ascent above to descent below the baseline,
    // across the run.
    if (m_state.bkMode == OPAQUE) ink.fill({left, baseline - tm.ascent, left + width, baseline + tm.descent}, ink.back);
    drawRun(ink, *face, {left, baseline}, chars, advances);
    decorate(ink, *face, left, left + width, baseline);

    if (m_state.textAlign & TA_UPDATECP) {
        // The width goes back to logical units, for example 60 pixels under doubling gives 30.
        // Right alignment moves the position left, centre leaves it, and others move it right.
        const int w = len.toLogicalX(width);
        switch (m_state.textAlign & TA_HORIZONTAL_MASK) {
        case TA_RIGHT: m_state.curPos.x -= w; break;
        case TA_CENTER: break;
        default: m_state.curPos.x += w; break;
        }
    }
    return 1;
}

// Returns width in the low word and height in the high word, in logical units. It returns 0
// without a face, or when there is neither a recorder nor a surface. The face is needed even when
// recording, because tabs are laid out first.
LONG Dc::tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin)
{
    Font font = deviceFont(*this);
    const FontFace* face = font.face();
    if (!face) return 0;
    const TextMetrics& tm = face->metrics();
    Lengths len{*this};
    const Point ref = (m_state.textAlign & TA_UPDATECP) ? m_state.curPos : Point{x, y};
    const std::u32string chars = decodeUtf8(text);
    const std::vector<int> stops = deviceStops(len, tabStops);
    // Eight average character widths are passed as the interval for TabStops.
    const TabStops tabs(stops, 8 * tm.aveCharWidth);

    const Point p = toSurface(ref);
    // Layout runs in the tab origin's frame. With origin 10 and p.x 50, placement starts at 40; an
    // end of 120 gives width 80.
    const int originX = toSurface(Point{tabOrigin, ref.y}).x;
    std::vector<TextPiece> pieces;
    const int end = placeTabbed(*face, chars, p.x - originX, tabs, pieces);
    const int width = end - (p.x - originX);
    // Each half is truncated to 16 bits by the WORD casts.
    const LONG result = static_cast<LONG>(MAKELONG(static_cast<WORD>(len.toLogicalX(width)), static_cast<WORD>(len.toLogicalY(tm.height))));

    if (m_recorder) {
        for (const TextPiece& piece : pieces) {
            if (piece.end == piece.begin) continue;
            // An offset from the line start becomes a logical offset from ref.x. Each piece is its
            // own record, so tab characters never reach the recorder.
            const int lx = ref.x + len.toLogicalX(piece.x - (p.x - originX));
            m_recorder->extTextOut({lx, ref.y}, 0, nullptr, encodeUtf8(std::u32string_view(chars).substr(piece.begin, piece.end - piece.begin)), {});
        }
    } else if (m_surface) {
        // Tabs are laid out from the left end; right and centre alignment then move the whole line.
        const UINT horizontal = m_state.textAlign & TA_HORIZONTAL_MASK;
        // Tabs are placed from the left end; shift then moves every piece and the background
        // together.
        const int shift = horizontal == TA_RIGHT ? -width : horizontal == TA_CENTER ? -width / 2 : 0;
        const int left = p.x + shift;
        const int baseline = baselineFor(m_state.textAlign, p.y, tm);
        Ink ink{m_surface, effectiveClip().rects(), mapColor(m_state.textColor), mapColor(m_state.bkColor), monoTarget()};
        if (m_state.bkMode == OPAQUE) ink.fill({left, baseline - tm.ascent, left + width, baseline + tm.descent}, ink.back);
        for (const TextPiece& piece : pieces)
            drawRun(ink, *face, {originX + piece.x + shift, baseline}, std::u32string_view(chars).substr(piece.begin, piece.end - piece.begin), {});
        decorate(ink, *face, left, left + width, baseline);
    } else {
        return 0;
    }
    if (m_state.textAlign & TA_UPDATECP) {
        const int w = len.toLogicalX(width);
        switch (m_state.textAlign & TA_HORIZONTAL_MASK) {
        case TA_RIGHT: m_state.curPos.x -= w; break;
        case TA_CENTER: break;
        default: m_state.curPos.x += w; break;
        }
    }
    return result;
}

// The rectangle is converted to device pixels for layout; the returned height is converted back to
// logical units.
int Dc::drawText(std::string_view text, Rect& rect, UINT format)
{
    Font font = deviceFont(*this);
    const FontFace* face = font.face();
    if (!face) return 0;
    const TextMetrics& tm = face->metrics();
    Lengths len{*this};
    const Rect device = toSurfaceRect(rect);
    const std::u32string chars = decodeUtf8(text);
    TextLayout layout = layoutText(*face, chars, device.width(), device.height(), format);

    // Only right and bottom change; left and top stay. Nothing is drawn or recorded.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + len.toLogicalX(layout.width);
        rect.bottom = rect.top + len.toLogicalY(layout.height);
        return len.toLogicalY(layout.result);
    }

    // No explicit stops are given, only the layout's interval.
    const TabStops tabs({}, layout.tabInterval);
    if (m_recorder) {
        for (const TextLine& line : layout.lines) {
            if (line.text.empty()) continue;
            Point at{rect.left + len.toLogicalX(line.x), rect.top + len.toLogicalY(line.y)};
            std::u32string shown = line.text;
            // When tabs are expanded, each reaches the recorder as one space.
            if (layout.expandTabs) std::replace(shown.begin(), shown.end(), U'\t', U' ');
            // Unless DT_NOCLIP is set, every record is clipped to the caller's logical rect.
            m_recorder->extTextOut(at, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, (format & DT_NOCLIP) ? nullptr : &rect,
                                   encodeUtf8(shown), {});
        }
        return len.toLogicalY(layout.result);
    }
    if (!m_surface) return 0;

    Ink ink{m_surface, effectiveClip().rects(), mapColor(m_state.textColor), mapColor(m_state.bkColor), monoTarget()};
    if (!(format & DT_NOCLIP)) ink.cut(device);
    for (const TextLine& line : layout.lines) {
        const int x = device.left + line.x;
        const int top = device.top + line.y;
        // Each line's baseline sits one ascent below its top; the context's vertical alignment is
        // not applied here.
        const int baseline = top + tm.ascent;
        if (m_state.bkMode == OPAQUE) ink.fill({x, top, x + line.width, top + layout.lineHeight}, ink.back);
        std::vector<TextPiece> pieces;
        if (layout.expandTabs) placeTabbed(*face, line.text, 0, tabs, pieces);
        else pieces.push_back({0, line.text.size(), 0});
        for (const TextPiece& piece : pieces)
            drawRun(ink, *face, {x + piece.x, baseline}, std::u32string_view(line.text).substr(piece.begin, piece.end - piece.begin), {});
        decorate(ink, *face, x, x + line.width, baseline);
        // A negative index means the line has no mnemonic.
        if (line.prefixIndex >= 0) {
            // The mnemonic's underline spans exactly its character.
            const auto at = static_cast<std::size_t>(line.prefixIndex);
            // x0 is the width of the text before the mnemonic, measured by lineWidth with the same
            // layout.
            const int x0 = x + lineWidth(*face, std::u32string_view(line.text).substr(0, at), layout);
            const int x1 = x0 + face->advance(line.text[at]);
            const int y0 = baseline + face->underlinePosition() - face->underlineThickness() / 2;
            ink.fill({x0, y0, x1, y0 + face->underlineThickness()}, ink.text);
        }
    }
    return len.toLogicalY(layout.result);
}

Size Dc::getTextExtent(std::string_view text)
{
    Font font = deviceFont(*this);
    const FontFace* face = font.face();
    if (!face) return {};
    Lengths len{*this};
    const std::u32string chars = decodeUtf8(text);
    // The sign of charExtra is kept. For example, 5 characters with charExtra 2 under doubling add
    // 5 × 4 = 20 pixels, which is 10 logical units.
    const int extra = len.toDeviceX(std::abs(m_state.charExtra)) * (m_state.charExtra < 0 ? -1 : 1);
    const int width = face->textWidth(chars) + extra * static_cast<int>(chars.size());
    return {len.toLogicalX(width), len.toLogicalY(face->metrics().height)};
}

// Tabs are measured from offset 0, with no separate tab origin.
DWORD Dc::getTabbedTextExtent(std::string_view text, std::span<const int> tabStops)
{
    Font font = deviceFont(*this);
    const FontFace* face = font.face();
    if (!face) return 0;
    Lengths len{*this};
    const std::vector<int> stops = deviceStops(len, tabStops);
    const TabStops tabs(stops, 8 * face->metrics().aveCharWidth);
    std::vector<TextPiece> pieces;
    // The returned end equals the width, since placement starts at 0.
    const int width = placeTabbed(*face, decodeUtf8(text), 0, tabs, pieces);
    return MAKELONG(static_cast<WORD>(len.toLogicalX(width)), static_cast<WORD>(len.toLogicalY(face->metrics().height)));
}

TextMetrics Dc::getTextMetrics()
{
    Font font = deviceFont(*this);
    TextMetrics tm = font.metrics();
    // Only under MM_TEXT are the realised metrics returned unchanged. Otherwise lengths go back to
    // logical units: for example, height 32 under a doubling mapping becomes 16. Weight and style
    // fields stay as they are.
    if (getMapMode() == MM_TEXT) return tm;
    Lengths len{*this};
    for (int* v : {&tm.height, &tm.ascent, &tm.descent, &tm.internalLeading, &tm.externalLeading}) *v = len.toLogicalY(*v);
    for (int* v : {&tm.aveCharWidth, &tm.maxCharWidth, &tm.overhang}) *v = len.toLogicalX(*v);
    return tm;
}

std::string Dc::getTextFace()
{
    // Uses the selected font, not the device-size copy, and reports the name held by its realised
    // face rather than the faceName that was asked for.
    Font font = currentFont().isNull() ? Font::stock(SYSTEM_FONT) : currentFont();
    return font.faceName();
}

} // namespace plat
