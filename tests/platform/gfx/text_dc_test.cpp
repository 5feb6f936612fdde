// Text output through a device context. Glyph pixels are never compared exactly: the tests look at
// where ink lands (its bounding box), which colours appear, and the measured sizes.

#include "platform/gfx/dc.h"
#include "platform/gfx/font_face.h"
#include "platform/gfx/region.h"
#include "platform/gfx/text.h"

#include <gtest/gtest.h>

#include <set>

using namespace plat;

namespace {

// This is the fill of every surface here; inkBox and inkOutside count any other pixel value as
// ink.
constexpr Pixel kWhite = 0xFFFFFF;

// The smallest rectangle holding every pixel that is not `background`; empty when there is none.
Rect inkBox(const Surface& s, Pixel background = kWhite)
{
    Rect box;
    bool any = false;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != background) {
                // The first ink pixel replaces the default Rect, so the union never takes in that
                // default; uniting the same pixel again leaves the one-pixel box as it is.
                if (!any) box = {x, y, x + 1, y + 1};
                box = box.united({x, y, x + 1, y + 1});
                any = true;
            }
    return box;
}

// Returns on the first non-background pixel outside allowed: false shows that a clip held, and
// true shows that drawing went past the rectangle.
bool inkOutside(const Surface& s, const Rect& allowed, Pixel background = kWhite)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != background && !allowed.contains({x, y})) return true;
    return false;
}

// Only height and face are set; a negative height asks for the em rather than the cell, so -16
// gives a cell taller than 16.
LogFont face(int height, const char* name = "DejaVu Sans")
{
    LogFont lf;
    lf.height = height;
    lf.faceName = name;
    return lf;
}

class TextDc : public ::testing::Test {
protected:
    // m_surface is declared before m_dc, so it exists when the Dc is built on it. Transparent mode
    // with black text means only glyph pixels leave the white fill.
    TextDc() : m_surface(240, 80, kWhite), m_dc(m_surface)
    {
        m_font = Font(face(-16));
        (void)m_dc.selectObject(m_font);
        m_dc.setBkMode(TRANSPARENT);
        m_dc.setTextColor(RGB(0, 0, 0));
    }
    void clear() { std::fill(m_surface.pixels().begin(), m_surface.pixels().end(), kWhite); }

    Surface m_surface;
    Dc m_dc;
    Font m_font;
};

} // namespace

TEST_F(TextDc, AlignmentPlacesTheReferencePoint)
{
    const TextMetrics& tm = m_font.metrics();
    const Size ext = m_dc.getTextExtent("HIM");
    struct Case {
        UINT align;
        std::function<void(const Rect&)> check;
    };
    const int x = 120, y = 40;
    // Tolerances of 1 to 3 pixels allow for glyph side bearings. "HIM" has no descenders, so with
    // TA_BASELINE the ink ends exactly at y, and with TA_BOTTOM the baseline sits descent above y.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, [&](const Rect& r) { EXPECT_GE(r.left, x - 1); EXPECT_LE(r.left, x + 3); EXPECT_GE(r.top, y); EXPECT_LE(r.bottom, y + tm.ascent + 1); }},
        {TA_RIGHT | TA_TOP, [&](const Rect& r) { EXPECT_LE(r.right, x + 1); EXPECT_GE(r.right, x - 3); }},
        {TA_CENTER | TA_TOP, [&](const Rect& r) { EXPECT_NEAR((r.left + r.right) / 2, x, 3); }},
        {TA_LEFT | TA_BASELINE, [&](const Rect& r) { EXPECT_EQ(r.bottom, y); EXPECT_LT(r.top, y - tm.ascent / 2); }},
        {TA_LEFT | TA_BOTTOM, [&](const Rect& r) { EXPECT_EQ(r.bottom, y - tm.descent); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        clear();
        m_dc.setTextAlign(c.align);
        EXPECT_TRUE(m_dc.textOut(x, y, "HIM"));
        Rect r = inkBox(m_surface);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_LE(r.width(), ext.cx + 1);
        c.check(r);
    }
}

TEST_F(TextDc, ExtentsAddUpAndMatchTheMetrics)
{
    const Size ab = m_dc.getTextExtent("ab");
    // Widths add up with no adjustment between the pair, and every extent is one cell tall.
    EXPECT_EQ(ab.cx, m_dc.getTextExtent("a").cx + m_dc.getTextExtent("b").cx);
    EXPECT_EQ(ab.cy, m_font.metrics().height);
    EXPECT_EQ(m_dc.getTextExtent("").cx, 0);
    EXPECT_EQ(m_dc.getTextMetrics().height, m_font.metrics().height);
    EXPECT_EQ(m_dc.getTextFace(), "DejaVu Sans");
    // Two pixels of extra spacing per character make the two-character string 4 pixels wider.
    m_dc.setTextCharacterExtra(2);
    EXPECT_EQ(m_dc.getTextExtent("ab").cx, ab.cx + 4);
}

TEST_F(TextDc, WithoutAFontTheSystemFontIsUsed)
{
    Surface s(10, 10);
    Dc dc(s);
    EXPECT_EQ(dc.getTextMetrics().height, 16);
    EXPECT_EQ(dc.getTextMetrics().weight, FW_BOLD);
    EXPECT_EQ(dc.getTextFace(), "DejaVu Sans");
}

TEST_F(TextDc, OpaqueBackgroundFillsTheCell)
{
    m_dc.setBkMode(OPAQUE);
    m_dc.setBkColor(RGB(255, 0, 0));
    m_dc.textOut(10, 10, "Wide text");
    const Size ext = m_dc.getTextExtent("Wide text");
    // The opaque background fills exactly the extent rectangle from (10, 10), and no glyph ink
    // falls outside it; its corner pixel carries the red background.
    EXPECT_EQ(inkBox(m_surface), Rect::fromSize({10, 10}, ext));
    EXPECT_EQ(m_surface.pixel(10, 10), toPixel(RGB(255, 0, 0)));
}

TEST_F(TextDc, ExtTextOutOpaqueRectangleAndClipping)
{
    const Rect box{20, 10, 60, 40};
    m_dc.setBkColor(RGB(0, 0, 255));
    // ETO_OPAQUE fills the whole box with blue and ETO_CLIPPED keeps the long line inside it, so
    // the ink box is the box itself.
    m_dc.extTextOut(25, 15, ETO_OPAQUE | ETO_CLIPPED, &box, "A long line that runs far past the box");
    EXPECT_EQ(inkBox(m_surface), box);
    EXPECT_EQ(m_surface.pixel(box.right - 1, box.bottom - 1), toPixel(RGB(0, 0, 255)));
    std::set<Pixel> colours(m_surface.pixels().begin(), m_surface.pixels().end());
    EXPECT_GT(colours.size(), 2u); // the text itself was drawn inside the box

    clear();
    // Without ETO_OPAQUE only glyphs count as ink. With the clip flag none of it lies outside the
    // box; with no flags the line runs past x 60.
    m_dc.extTextOut(25, 15, ETO_CLIPPED, &box, "A long line that runs far past the box");
    EXPECT_FALSE(inkOutside(m_surface, box));
    clear();
    m_dc.extTextOut(25, 15, 0, &box, "A long line that runs far past the box");
    EXPECT_TRUE(inkOutside(m_surface, box));
}

TEST_F(TextDc, PerCharacterAdvancesPlaceEachGlyph)
{
    // Each advance of 30 puts the three glyphs at x 10, 40 and 70, so the ink spans 60 pixels plus
    // one narrow glyph.
    const int dx[] = {30, 30, 30};
    m_dc.extTextOut(10, 10, 0, nullptr, "iii", dx);
    Rect r = inkBox(m_surface);
    EXPECT_GE(r.width(), 60);
    EXPECT_LT(r.width(), 70);
}

TEST_F(TextDc, ClipRegionLimitsTheInk)
{
    const Rect clip{0, 0, 40, 80};
    Region rgn(clip);
    // The string is far wider than 30 pixels from x 10, so the selected region must cut it at x 40
    // while leaving ink to its left.
    m_dc.selectClipRgn(&rgn);
    m_dc.textOut(10, 10, "Clipped at forty pixels");
    EXPECT_FALSE(inkOutside(m_surface, clip));
    EXPECT_FALSE(inkBox(m_surface).isEmpty());
}

TEST_F(TextDc, AliasedQualityLeavesOnlyTwoColours)
{
    LogFont lf = face(-15);
    lf.quality = NONANTIALIASED_QUALITY;
    Font aliased(lf);
    auto guard = m_dc.select(aliased);
    m_dc.setTextColor(RGB(0, 128, 0));
    m_dc.textOut(5, 5, "Sharp edges @ 15 px, rounded gobs");
    std::set<Pixel> colours(m_surface.pixels().begin(), m_surface.pixels().end());
    // Full-or-empty coverage leaves each pixel either white or exactly the text colour; a blended
    // edge would add a third entry.
    EXPECT_EQ(colours, (std::set<Pixel>{kWhite, toPixel(RGB(0, 128, 0))}));
}

TEST_F(TextDc, UnderlineAndStrikeOutSpanTheText)
{
    LogFont lf = face(-16);
    lf.underline = true;
    Font underlined(lf);
    auto guard = m_dc.select(underlined);
    // TA_BASELINE makes y 40 the baseline; the row checked below adds the face's underline offset
    // to it.
    m_dc.setTextAlign(TA_BASELINE);
    m_dc.textOut(10, 40, "ooo");
    const Size ext = m_dc.getTextExtent("ooo");
    // A full-width bar below the baseline, where "o" has no ink of its own.
    int row = 40 + underlined.face()->underlinePosition();
    for (int x = 10; x < 10 + ext.cx; ++x) EXPECT_NE(m_surface.pixel(x, row), kWhite) << x;

    clear();
    lf.underline = false;
    lf.strikeOut = true;
    Font struck(lf);
    (void)m_dc.selectObject(struck);
    // Spaces carry no ink, so the only ink is the strike bar; it must span exactly the three
    // advances and sit above the baseline.
    m_dc.textOut(10, 40, "   ");
    Rect bar = inkBox(m_surface);
    EXPECT_EQ(bar.left, 10);
    EXPECT_EQ(bar.right, 10 + m_dc.getTextExtent("   ").cx);
    EXPECT_LT(bar.bottom, 40);
}

TEST_F(TextDc, UpdateCurrentPositionMovesAlong)
{
    m_dc.setTextAlign(TA_UPDATECP);
    m_dc.moveTo(5, 5);
    // TA_UPDATECP ignores the given point and draws at the current position, which then moves
    // right by the extent.
    m_dc.textOut(999, 999, "abc");
    EXPECT_EQ(m_dc.getCurrentPosition(), (Point{5 + m_dc.getTextExtent("abc").cx, 5}));
    // Tabbed output also starts at and advances the current position, so after "abc" and then "d"
    // the x position is 5 plus the extent of "abcd".
    m_dc.tabbedTextOut(0, 0, "d", {}, 0);
    EXPECT_EQ(m_dc.getCurrentPosition().x, 5 + m_dc.getTextExtent("abcd").cx);
}

TEST_F(TextDc, TabbedExtentsAndOutput)
{
    const int ave = m_font.metrics().aveCharWidth;
    const int h = m_font.metrics().height;
    const int wb = m_dc.getTextExtent("b").cx;
    struct Case {
        std::vector<int> stops;
        int width;
    };
    // With no stops, tabs fall every 8 average characters. A single stop acts as an interval, so
    // "b" lands at 50; with a list, "b" lands at the first stop past "a", which is 70.
    const Case cases[] = {
        {{}, 8 * ave + wb},
        {{50}, 50 + wb},
        {{70, 150}, 70 + wb},
    };
    for (const Case& c : cases) {
        DWORD ext = m_dc.getTabbedTextExtent("a\tb", c.stops);
        EXPECT_EQ(LOWORD(ext), c.width);
        EXPECT_EQ(HIWORD(ext), h);
    }
    const int stops[] = {60, 130};
    // With origin 10 equal to x, "y" starts at 10 + 60 and "z" at 10 + 130, and the returned width
    // counts from x.
    LONG out = m_dc.tabbedTextOut(10, 10, "x\ty\tz", stops, 10);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(out)), 130 + m_dc.getTextExtent("z").cx);
    Rect ink = inkBox(m_surface);
    EXPECT_GE(ink.right, 10 + 130);
    EXPECT_LE(ink.right, 10 + 130 + m_dc.getTextExtent("z").cx + 1);

    // Right alignment moves the whole tabbed line to end at the reference point.
    clear();
    m_dc.setTextAlign(TA_RIGHT);
    // Under TA_RIGHT the line ends at 230, so it starts at 230 minus 130 minus the width of "z".
    m_dc.tabbedTextOut(230, 10, "x\ty\tz", stops, 230);
    Rect right = inkBox(m_surface);
    EXPECT_LE(right.right, 231);
    EXPECT_GE(right.right, 230 - 3);
    EXPECT_NEAR(right.left, 230 - (130 + m_dc.getTextExtent("z").cx), 3);
}

TEST_F(TextDc, DrawTextCalcRect)
{
    const int h = m_font.metrics().height;
    Rect r{10, 10, 500, 10};
    // DT_CALCRECT only measures: it sets right and bottom to the text size from the given top-left
    // corner and returns the height.
    EXPECT_EQ(m_dc.drawText("Single line", r, DT_CALCRECT | DT_SINGLELINE), h);
    EXPECT_EQ(r, (Rect{10, 10, 10 + m_dc.getTextExtent("Single line").cx, 10 + h}));

    const char* words = "several words that will not fit on one narrow line";
    Rect narrow{0, 0, 80, 0};
    int height = m_dc.drawText(words, narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height % h, 0);
    EXPECT_GE(height / h, 4);
    EXPECT_EQ(narrow.bottom, height);
    // The measured right edge may pass 80; the test bounds the overshoot by the width of "narrow".
    EXPECT_LE(narrow.right, 80 + m_dc.getTextExtent("narrow").cx);

    Rect prefixed{0, 0, 500, 0};
    m_dc.drawText("&Save", prefixed, DT_CALCRECT | DT_SINGLELINE);
    // The ampersand is a prefix and takes no width unless DT_NOPREFIX keeps it as text.
    EXPECT_EQ(prefixed.right, m_dc.getTextExtent("Save").cx);
    Rect raw{0, 0, 500, 0};
    m_dc.drawText("&Save", raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(raw.right, m_dc.getTextExtent("&Save").cx);
    EXPECT_EQ(m_surface, Surface(240, 80, kWhite)); // measuring draws nothing
}

TEST_F(TextDc, DrawTextCentresAndClips)
{
    Rect box{40, 10, 200, 70};
    int result = m_dc.drawText("Mid", box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const int h = m_font.metrics().height;
    // The box is 60 tall, so DT_VCENTER puts the line (60 - h) / 2 below its top; the result is
    // the bottom of the text, measured from the top of the box.
    EXPECT_EQ(result, (60 - h) / 2 + h);
    Rect ink = inkBox(m_surface);
    EXPECT_NEAR((ink.left + ink.right) / 2, 120, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 40, 4);

    clear();
    Rect small{40, 10, 70, 30};
    // Without DT_NOCLIP, drawText clips to its rectangle; with that flag the text overflows the
    // 30-by-20 box.
    m_dc.drawText("Far too long for this", small, DT_SINGLELINE);
    EXPECT_FALSE(inkOutside(m_surface, small));
    clear();
    m_dc.drawText("Far too long for this", small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_TRUE(inkOutside(m_surface, small));
}

TEST_F(TextDc, DrawTextUnderlinesTheMnemonic)
{
    Rect box{10, 10, 200, 60};
    m_dc.drawText("oo", box, DT_SINGLELINE | DT_NOPREFIX);
    Rect plain = inkBox(m_surface);
    clear();
    m_dc.drawText("o&o", box, DT_SINGLELINE);
    Rect marked = inkBox(m_surface);
    // Same letters, plus a bar under the second one only.
    const int ow = m_dc.getTextExtent("o").cx;
    // The mnemonic bar is the only extra ink and reaches below the letters; its last row is white
    // under the first "o" and inked under the second.
    EXPECT_GT(marked.bottom, plain.bottom);
    EXPECT_LE(marked.right, 10 + 2 * ow); // the bar spans the character's advance, no further
    int underlineRow = marked.bottom - 1;
    EXPECT_EQ(m_surface.pixel(10 + ow / 2, underlineRow), kWhite);
    EXPECT_NE(m_surface.pixel(10 + ow + ow / 2, underlineRow), kWhite);
}

TEST_F(TextDc, DrawTextWordBreakDrawsEveryLine)
{
    Rect box{0, 0, 90, 80};
    int h = m_dc.drawText("one two three four", box, DT_WORDBREAK);
    const int lines = h / m_font.metrics().height;
    EXPECT_GE(lines, 2);
    Rect ink = inkBox(m_surface);
    // Ink below the top of the last line shows that every measured line was drawn, and none of it
    // passes the box's right edge.
    EXPECT_GT(ink.bottom, (lines - 1) * m_font.metrics().height);
    EXPECT_LE(ink.right, 90);
}

TEST_F(TextDc, ScaledMappingRealisesTheFontAtDeviceSize)
{
    const Size plain = m_dc.getTextExtent("Scaled");
    m_dc.setTextAlign(TA_TOP);
    m_dc.textOut(0, 0, "Scaled");
    const Rect small = inkBox(m_surface);

    clear();
    // A window of 100 mapped to a viewport of 200 doubles logical units on the device. The ink
    // therefore doubles, while extents, given in logical units, stay near the 1:1 values apart
    // from rounding.
    m_dc.setMapMode(MM_ANISOTROPIC);
    m_dc.setWindowExt(100, 100);
    m_dc.setViewportExt(200, 200);
    // Logical sizes stay about the same; device pixels double.
    const Size scaled = m_dc.getTextExtent("Scaled");
    EXPECT_NEAR(scaled.cx, plain.cx, plain.cx / 8 + 1);
    EXPECT_NEAR(m_dc.getTextMetrics().height, m_font.metrics().height, 1);
    m_dc.textOut(0, 0, "Scaled");
    const Rect big = inkBox(m_surface);
    EXPECT_NEAR(big.height(), 2 * small.height(), 3);
    EXPECT_NEAR(big.width(), 2 * small.width(), small.width() / 6 + 2);
}

TEST(TextMono, MonochromeTargetsGetOnlyBlackAndWhite)
{
    Dc mem = Dc::createCompatible();
    Bitmap mono = Bitmap::create(60, 20, 1);
    auto guard = mem.select(mono);
    mem.patBlt(0, 0, 60, 20, WHITENESS);
    mem.setBkMode(TRANSPARENT);
    Font f(face(-14));
    auto fg = mem.select(f);
    mem.textOut(2, 2, "Mono");
    std::set<Pixel> colours(mono.surface().pixels().begin(), mono.surface().pixels().end());
    // The set must be exactly black and white: a blended grey would add an entry, and missing text
    // would drop black.
    EXPECT_EQ(colours, (std::set<Pixel>{0x000000, 0xFFFFFF}));
}

namespace {

// Keeps the text calls a recording context makes.
class TextRecorder : public DcRecorder {
public:
    struct Call {
        Point at;
        UINT options;
        bool hasRect;
        std::string text;
    };
    std::vector<Call> calls;

    // These overrides record nothing, so calls holds only text output.
    void record(WORD, std::span<const WORD>) override {}
    void selectPen(const Pen&) override {}
    void selectBrush(const Brush&) override {}
    void selectFont(const Font&) override {}
    void selectPalette(const Palette&) override {}
    void selectClipRegion(const Region*) override {}
    void fillRegion(const Region&, const Brush&) override {}
    void frameRegion(const Region&, const Brush&, Size) override {}
    void invertRegion(const Region&) override {}
    void paintRegion(const Region&) override {}
    void stretchBlt(const Rect&, const Surface*, const Rect&, DWORD) override {}
    void textOut(Point p, std::string_view text) override { calls.push_back({p, 0, false, std::string(text)}); }
    // Only whether a rectangle was passed is kept, not its value or the advances.
    void extTextOut(Point p, UINT options, const Rect* rect, std::string_view text, std::span<const int>) override
    {
        calls.push_back({p, options, rect != nullptr, std::string(text)});
    }
};

} // namespace

TEST(TextRecording, TextBecomesRecordsPerLineAndPiece)
{
    auto recorder = std::make_shared<TextRecorder>();
    Dc dc(recorder);
    Font f(face(-12));
    (void)dc.selectObject(f);
    const int h = f.metrics().height;

    EXPECT_TRUE(dc.textOut(3, 4, "plain"));
    Rect box{0, 0, 300, 100};
    // Two lines give two records and a result of two line heights; the prefix is stripped from the
    // second line's text.
    EXPECT_EQ(dc.drawText("first\nsecond &line", box, 0), 2 * h);
    dc.tabbedTextOut(10, 50, "a\tb", {}, 10);
    ASSERT_EQ(recorder->calls.size(), 5u);
    EXPECT_EQ(recorder->calls[0].text, "plain");
    EXPECT_EQ(recorder->calls[0].at, (Point{3, 4}));
    EXPECT_EQ(recorder->calls[1].text, "first");
    EXPECT_EQ(recorder->calls[2].text, "second line");
    EXPECT_EQ(recorder->calls[2].at.y, h);
    EXPECT_TRUE(recorder->calls[2].options & ETO_CLIPPED);
    EXPECT_EQ(recorder->calls[3].text, "a");
    EXPECT_EQ(recorder->calls[4].text, "b");
    // With no stops and origin 10, "b" starts 8 average characters past the origin.
    EXPECT_EQ(recorder->calls[4].at, (Point{10 + 8 * f.metrics().aveCharWidth, 50}));
}
