// drawText layout without a device: prefixes, tab stops, word breaks, alignment and ellipsis.

#include "platform/gfx/text.h"
#include "platform/gfx/text_layout.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The fixture font has a 12-pixel em; width() and lineHeight() take expected numbers from the same
// face the layout uses.
class Layout : public ::testing::Test {
protected:
    Layout()
    {
        LogFont lf;
        lf.height = -12;
        lf.faceName = "DejaVu Sans";
        m_font = Font(lf);
    }
    const FontFace& face() const { return *m_font.face(); }
    int width(std::u32string_view s) const { return face().textWidth(s); }
    int lineHeight() const { return m_font.metrics().height; }

    Font m_font;
};

} // namespace

TEST(Prefixes, AmpersandMarksTheNextCharacter)
{
    struct Case {
        std::u32string in;
        std::u32string out;
        int mark;
    };
    // The output drops each marking ampersand, and mark is the output index of the marked
    // character: in "Save &As" it is 5. A doubled ampersand is a literal one and marks nothing, so
    // "&&&x" marks x at 1; a trailing ampersand also marks nothing.
    const Case cases[] = {
        {U"&File", U"File", 0},
        {U"Save &As", U"Save As", 5},
        {U"Fish && Chips", U"Fish & Chips", -1},
        {U"&&&x", U"&x", 1},
        {U"End&", U"End", -1},
        {U"", U"", -1},
        {U"a&b&c", U"abc", 2}, // the last mark wins
    };
    for (const Case& c : cases) {
        // Starting at -2 lets the check prove that stripPrefixes wrote -1 when there is no mark.
        int mark = -2;
        EXPECT_EQ(stripPrefixes(c.in, &mark), c.out);
        EXPECT_EQ(mark, c.mark);
    }
}

TEST(TabStopsTest, DefaultIntervalSingleIntervalAndList)
{
    TabStops none({}, 40);
    EXPECT_EQ(none.next(0), 40);
    EXPECT_EQ(none.next(39), 40);
    // next() returns a position strictly past its argument, so a position on a stop moves to the
    // following one.
    EXPECT_EQ(none.next(40), 80);

    const int one[] = {25};
    TabStops interval(one, 40);
    EXPECT_EQ(interval.next(0), 25);
    // A single entry acts as an interval, so stops fall at 25, 50 and 75.
    EXPECT_EQ(interval.next(60), 75);

    const int list[] = {30, 100, 70};
    TabStops stops(list, 40);
    EXPECT_EQ(stops.next(0), 30);
    // The list is used in sorted order, 30, 70, 100, even though it is given unsorted.
    EXPECT_EQ(stops.next(30), 70);
    EXPECT_EQ(stops.next(90), 100);
    EXPECT_EQ(stops.next(100), 140); // past the list: the default interval from the last stop
}

TEST_F(Layout, TabbedPiecesStartAtStops)
{
    const int list[] = {100, 200};
    TabStops tabs(list, 50);
    std::vector<TextPiece> pieces;
    // The pieces are "ab" at 0, "c" at 100, an empty piece at 200 from the double tab, and "d" at
    // 250, one default interval past the last stop. The return value is where "d" ends.
    int end = placeTabbed(face(), U"ab\tc\t\td", 0, tabs, pieces);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].x, 0);
    EXPECT_EQ(pieces[1].x, 100);
    EXPECT_EQ(pieces[2].x, 200);
    EXPECT_EQ(pieces[3].x, 250);
    EXPECT_EQ(end, 250 + width(U"d"));
}

TEST_F(Layout, SingleLineAlignment)
{
    const std::u32string text = U"Hello";
    int w = width(text);
    struct Case {
        UINT format;
        int x, y, result;
    };
    const int rw = 200, rh = 60;
    // In a 200 by 60 box, centred x is (200 - w) / 2 and right-aligned x is 200 - w; result is the
    // bottom of the text measured from the top of the box.
    const Case cases[] = {
        {DT_SINGLELINE, 0, 0, lineHeight()},
        {DT_SINGLELINE | DT_CENTER, (rw - w) / 2, 0, lineHeight()},
        {DT_SINGLELINE | DT_RIGHT, rw - w, 0, lineHeight()},
        {DT_SINGLELINE | DT_VCENTER, 0, (rh - lineHeight()) / 2, (rh - lineHeight()) / 2 + lineHeight()},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, rw - w, rh - lineHeight(), rh},
        // vertical alignment is a single-line feature
        {DT_VCENTER, 0, 0, lineHeight()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        TextLayout l = layoutText(face(), text, rw, rh, c.format);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].x, c.x);
        EXPECT_EQ(l.lines[0].y, c.y);
        EXPECT_EQ(l.result, c.result);
        EXPECT_EQ(l.width, w);
    }
}

TEST_F(Layout, LineEndsSplitUnlessSingleLine)
{
    // CR LF, LF and CR each end one line; an empty line between breaks is kept, but a final break
    // adds no line.
    EXPECT_EQ(layoutText(face(), U"a\r\nb\nc\rd", 100, 100, 0).lines.size(), 4u);
    EXPECT_EQ(layoutText(face(), U"a\n\nb", 100, 100, 0).lines.size(), 3u);
    EXPECT_EQ(layoutText(face(), U"a\n", 100, 100, 0).lines.size(), 1u);
    TextLayout one = layoutText(face(), U"a\r\nb", 100, 100, DT_SINGLELINE);
    ASSERT_EQ(one.lines.size(), 1u);
    // DT_SINGLELINE removes the break characters and joins the text.
    EXPECT_EQ(one.lines[0].text, U"ab");
    TextLayout empty = layoutText(face(), U"", 100, 100, 0);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.result, 0);
}

TEST_F(Layout, WordBreakFillsLinesGreedily)
{
    const std::u32string text = U"one two three four five six";
    int full = width(text);
    // Wide enough for everything, for roughly half, and for less than one word.
    EXPECT_EQ(layoutText(face(), text, full, 100, DT_WORDBREAK).lines.size(), 1u);
    TextLayout half = layoutText(face(), text, full / 2 + 2, 100, DT_WORDBREAK);
    EXPECT_GE(half.lines.size(), 2u);
    EXPECT_LE(half.lines.size(), 3u);
    for (const TextLine& line : half.lines) {
        EXPECT_LE(line.width, full / 2 + 2);
        EXPECT_NE(line.text.back(), U' '); // trailing spaces at a break are dropped
    }
    // At width 1 no word fits, so each of the six words overflows on its own line, and line i sits
    // at i line heights.
    TextLayout narrow = layoutText(face(), text, 1, 100, DT_WORDBREAK);
    EXPECT_EQ(narrow.lines.size(), 6u); // one word per line, overflowing
    EXPECT_EQ(narrow.lines[2].text, U"three");
    EXPECT_EQ(narrow.height, 6 * lineHeight());
    EXPECT_EQ(narrow.lines[5].y, 5 * lineHeight());
}

TEST_F(Layout, WordBreakKeepsThePrefixOnItsLine)
{
    // The box just fits "alpha beta", so "&gamma" wraps, and its mark is indexed within its own
    // line, at 0.
    TextLayout l = layoutText(face(), U"alpha beta &gamma", width(U"alpha beta") + 1, 100, DT_WORDBREAK);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].prefixIndex, -1);
    EXPECT_EQ(l.lines[1].text, U"gamma");
    EXPECT_EQ(l.lines[1].prefixIndex, 0);
    TextLayout raw = layoutText(face(), U"&gamma", 100, 100, DT_NOPREFIX);
    EXPECT_EQ(raw.lines[0].text, U"&gamma");
    EXPECT_EQ(raw.lines[0].prefixIndex, -1);
    // DT_HIDEPREFIX strips the ampersand but records no mark.
    TextLayout hidden = layoutText(face(), U"&gamma", 100, 100, DT_HIDEPREFIX);
    EXPECT_EQ(hidden.lines[0].text, U"gamma");
    EXPECT_EQ(hidden.lines[0].prefixIndex, -1);
}

TEST_F(Layout, ExpandedTabsUseEightAverageCharacters)
{
    int ave = m_font.metrics().aveCharWidth;
    TextLayout l = layoutText(face(), U"a\tb", 500, 100, DT_EXPANDTABS | DT_SINGLELINE);
    EXPECT_EQ(l.lines[0].width, 8 * ave + width(U"b"));
    TextLayout plain = layoutText(face(), U"a\tb", 500, 100, DT_SINGLELINE);
    // Without DT_EXPANDTABS the tab takes no width.
    EXPECT_EQ(plain.lines[0].width, width(U"ab"));
    // DT_TABSTOP carries the interval in characters in bits 8-15.
    TextLayout four = layoutText(face(), U"a\tb", 500, 100, DT_EXPANDTABS | DT_TABSTOP | (4u << 8));
    // An interval of 4 puts "b" at 4 average characters, which shows that "a" is narrower than
    // that.
    EXPECT_EQ(four.lines[0].width, 4 * ave + width(U"b"));
}

TEST_F(Layout, EndEllipsisFitsTheRectangle)
{
    const std::u32string text = U"A rather long caption for a small box";
    int box = width(text) / 2;
    // Half the text's width forces truncation, and the shortened line plus "..." must still fit.
    TextLayout l = layoutText(face(), text, box, 100, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_LE(l.lines[0].width, box);
    EXPECT_EQ(l.lines[0].text.substr(l.lines[0].text.size() - 3), U"...");
    TextLayout fits = layoutText(face(), U"short", box, 100, DT_SINGLELINE | DT_END_ELLIPSIS);
    // Text that already fits is left without an ellipsis.
    EXPECT_EQ(fits.lines[0].text, U"short");
}
