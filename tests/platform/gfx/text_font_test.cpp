// Fonts: height rules, matching, sharing, stock fonts, quality and family enumeration.

#include "platform/gfx/font.h"
#include "platform/gfx/font_face.h"
#include "platform/gfx/text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Requests DejaVu Sans at a given height and weight; other LogFont fields keep their defaults.
LogFont sans(int height, int weight = FW_NORMAL)
{
    LogFont lf;
    lf.height = height;
    lf.weight = weight;
    lf.faceName = "DejaVu Sans";
    return lf;
}

} // namespace

TEST(Font, PositiveHeightIsTheCellAndNegativeTheEm)
{
    for (int h : {8, 11, 13, 16, 20, 33, 72}) {
        SCOPED_TRACE(h);
        // A positive height is the whole cell, split exactly into ascent and descent, with some
        // internal leading inside it.
        const TextMetrics& cell = Font(sans(h)).metrics();
        EXPECT_EQ(cell.height, h);
        EXPECT_EQ(cell.ascent + cell.descent, cell.height);
        EXPECT_GT(cell.internalLeading, 0);

        // A negative height is the em, which is the cell minus internal leading, so the cell comes
        // out taller: -16 gives an em of 16 plus the leading.
        const TextMetrics& em = Font(sans(-h)).metrics();
        EXPECT_EQ(em.height - em.internalLeading, h);
        EXPECT_GT(em.height, h);
    }
}

TEST(Font, ZeroHeightIsTheDefaultCell)
{
    EXPECT_EQ(Font(sans(0)).metrics().height, 16);
}

TEST(Font, AbsurdHeightsAreClampedNotAllocated)
{
    // A request of a million pixels is clamped to a cell of at most 4096 and still yields usable
    // glyph advances.
    Font huge(sans(-1000000));
    EXPECT_LE(huge.metrics().height, 4096);
    EXPECT_GT(huge.face()->advance(U'W'), 0);
}

TEST(Font, EqualDescriptionsShareOneFace)
{
    Font a(sans(-12));
    Font b(sans(-12));
    Font c(sans(-13));
    // Equal requests compare equal and share one FontFace pointer; a difference of one pixel in
    // height makes them differ.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.face(), b.face());
    EXPECT_NE(a, c);
}

TEST(Font, MatchesFamiliesAndFallsBackByPitchAndFamily)
{
    struct Case {
        std::string face;
        BYTE pitchFamily;
        std::string expected;
    };
    // Names match without regard to case and come back in the installed spelling. An unknown or
    // empty name falls back by pitch or family bits, and the last case expects a non-DejaVu name
    // to land on the mono face.
    const Case cases[] = {
        {"DejaVu Sans", DEFAULT_PITCH, "DejaVu Sans"},
        {"dejavu serif", DEFAULT_PITCH, "DejaVu Serif"},
        {"No Such Face Anywhere", DEFAULT_PITCH, "DejaVu Sans"},
        {"No Such Face Anywhere", FIXED_PITCH, "DejaVu Sans Mono"},
        {"", FF_MODERN, "DejaVu Sans Mono"},
        {"", FF_ROMAN, "DejaVu Serif"},
        {"Courier New", DEFAULT_PITCH, "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        LogFont lf;
        lf.height = -12;
        lf.faceName = c.face;
        lf.pitchAndFamily = c.pitchFamily;
        Font f(lf);
        EXPECT_EQ(f.faceName(), c.expected);
        EXPECT_EQ(f.logFont(), lf); // what was asked for comes back unchanged
    }
}

TEST(Font, FixedPitchFacesHaveEqualAdvancesAndReportIt)
{
    LogFont lf;
    lf.height = -13;
    lf.pitchAndFamily = FIXED_PITCH | FF_MODERN;
    Font mono(lf);
    const FontFace* f = mono.face();
    EXPECT_EQ(f->advance(U'i'), f->advance(U'W'));
    // Bit 0 of the reported pitch and family is clear for this fixed face and set for the
    // proportional one below.
    EXPECT_EQ(mono.metrics().pitchAndFamily & 1, 0);

    Font var(sans(-13));
    EXPECT_LT(var.face()->advance(U'i'), var.face()->advance(U'W'));
    EXPECT_EQ(var.metrics().pitchAndFamily & 1, 1);
}

TEST(Font, WidthScalesHorizontallyOnly)
{
    Font natural(sans(-20));
    LogFont wide = sans(-20);
    // Asking for twice the natural average width keeps the height and makes text about twice as
    // wide, within a fifth.
    wide.width = natural.metrics().aveCharWidth * 2;
    Font stretched(wide);
    EXPECT_EQ(stretched.metrics().height, natural.metrics().height);
    EXPECT_EQ(stretched.metrics().aveCharWidth, wide.width);
    int w1 = natural.face()->textWidth(U"Hello world");
    int w2 = stretched.face()->textWidth(U"Hello world");
    EXPECT_NEAR(w2, 2 * w1, w1 / 5);
}

TEST(Font, BoldIsWiderAndMetricsCarryTheAttributes)
{
    LogFont lf = sans(-16, FW_BOLD);
    lf.italic = true;
    lf.underline = true;
    lf.strikeOut = true;
    Font bold(lf);
    Font normal(sans(-16));
    EXPECT_GT(bold.face()->textWidth(U"mmmm"), normal.face()->textWidth(U"mmmm"));
    EXPECT_EQ(bold.metrics().weight, FW_BOLD);
    EXPECT_TRUE(bold.metrics().italic);
    EXPECT_TRUE(bold.metrics().underlined);
    EXPECT_TRUE(bold.metrics().struckOut);
    // Both offsets are positive, and the strike-out offset stays inside the ascent.
    EXPECT_GT(bold.face()->underlinePosition(), 0);
    EXPECT_GT(bold.face()->strikeOutPosition(), 0);
    EXPECT_LT(bold.face()->strikeOutPosition(), bold.metrics().ascent);
}

TEST(Font, AliasedQualityRendersOnlyFullOrEmptyCoverage)
{
    LogFont lf = sans(-15);
    lf.quality = NONANTIALIASED_QUALITY;
    Font aliased(lf);
    Font smooth(sans(-15));
    std::set<int> aliasedLevels, smoothLevels;
    // Over these seven characters, aliased coverage is only 0 or 255, while smooth rendering shows
    // intermediate levels.
    for (char32_t c : std::u32string(U"Rgw@%&a")) {
        for (auto v : aliased.face()->glyph(c).coverage) aliasedLevels.insert(v);
        for (auto v : smooth.face()->glyph(c).coverage) smoothLevels.insert(v);
    }
    EXPECT_EQ(aliasedLevels, (std::set<int>{0, 255}));
    EXPECT_GT(smoothLevels.size(), 2u);
}

TEST(Font, ControlCharactersTakeNoRoom)
{
    Font f(sans(-12));
    // Tab and newline advance nothing, and a string's width is the plain sum of its advances.
    EXPECT_EQ(f.face()->advance(U'\t'), 0);
    EXPECT_EQ(f.face()->advance(U'\n'), 0);
    EXPECT_EQ(f.face()->textWidth(U"ab"), f.face()->advance(U'a') + f.face()->advance(U'b'));
}

TEST(Font, StockFonts)
{
    Font system = Font::stock(SYSTEM_FONT);
    EXPECT_EQ(system.metrics().height, 16);
    EXPECT_EQ(system.metrics().weight, FW_BOLD);
    Font gui = Font::stock(DEFAULT_GUI_FONT);
    // The GUI font is a negative request of 11, so its em, not its cell, is 11 pixels.
    EXPECT_EQ(gui.logFont().height, -11);
    EXPECT_EQ(gui.metrics().height - gui.metrics().internalLeading, 11);
    for (int which : {OEM_FIXED_FONT, ANSI_FIXED_FONT, SYSTEM_FIXED_FONT}) {
        Font f = Font::stock(which);
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(f.face()->advance(U'i'), f.face()->advance(U'M')) << which;
    }
    EXPECT_FALSE(Font::stock(ANSI_VAR_FONT).isNull());
    // DEVICE_DEFAULT_FONT gives the same font as SYSTEM_FONT; indices 15 and -1 give a null Font.
    EXPECT_EQ(Font::stock(DEVICE_DEFAULT_FONT), system);
    EXPECT_TRUE(Font::stock(15).isNull());
    EXPECT_TRUE(Font::stock(-1).isNull());
}

TEST(Font, DialogBaseUnitsComeFromTheSystemFont)
{
    LONG units = getDialogBaseUnits();
    const FontFace* f = Font::stock(SYSTEM_FONT).face();
    int letters = f->textWidth(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The low word is the average width of the 52 letters rounded half up: a total of 546 gives
    // 546 / 26 = 21, then (21 + 1) / 2 = 11, so 10.5 rounds to 11. The high word is the system
    // font's 16-pixel height.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(units)), (letters / 26 + 1) / 2);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(units)), 16);
}

TEST(FontEnumeration, VisitsFamiliesInNameOrderAndStopsOnZero)
{
    std::vector<std::string> names;
    // Returning 1 continues the walk; the enumeration's result is the last value the callback
    // returned.
    int result = enumFontFamilies([&](const LogFont& lf, const TextMetrics& tm, int type) {
        names.push_back(lf.faceName);
        EXPECT_GT(tm.height, 0);
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);
        return 1;
    });
    EXPECT_EQ(result, 1);
    ASSERT_GE(names.size(), 3u);
    for (std::size_t i = 1; i < names.size(); ++i) {
        std::string a = names[i - 1], b = names[i];
        // Both names are lowercased so the order is checked without case, and the unsigned char
        // cast keeps tolower defined for bytes above 127. Requiring strictly less also rules out a
        // family listed twice.
        for (auto& ch : a) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (auto& ch : b) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_LT(a, b);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans Mono"), names.end());

    int calls = 0;
    // The second call returns 0, which ends the walk and becomes the result.
    result = enumFontFamilies([&](const LogFont&, const TextMetrics&, int) { return ++calls == 2 ? 0 : 1; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(result, 0);
}

TEST(FontEnumeration, NamedFamilyIsFoundOrNotCalledAtAll)
{
    LogFont got;
    int calls = 0;
    // The name matches without regard to case, the callback sees the installed spelling, and its
    // LogFont carries FIXED_PITCH in the low two bits.
    int result = enumFontFamilies("dejavu sans mono", [&](const LogFont& lf, const TextMetrics&, int) {
        got = lf;
        ++calls;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.faceName, "DejaVu Sans Mono");
    EXPECT_EQ(got.pitchAndFamily & 0x03, FIXED_PITCH);

    calls = 0;
    // An unknown family never reaches the callback, and the result is 1.
    result = enumFontFamilies("No Such Family", [&](const LogFont&, const TextMetrics&, int) { return ++calls, 0; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(result, 1);
}

TEST(Utf8, DecodesAndReplacesBadBytes)
{
    struct Case {
        std::string in;
        std::u32string out;
    };
    // In these cases each byte of a rejected sequence becomes its own U+FFFD, so a bad sequence of
    // n bytes gives n replacements.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                 // truncated at the end
        {"\xE2\x82", U"\uFFFD\uFFFD"},       // truncated three-byte sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD"},       // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"a\xFFz", U"a\uFFFDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.in), c.out);
    }
    EXPECT_EQ(encodeUtf8(decodeUtf8("h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")), "h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

namespace {

int inkOf(const Glyph& g)
{
    int n = 0;
    for (auto c : g.coverage) n += c;
    return n;
}

} // namespace

TEST(Font, MissingItalicIsSynthesised)
{
    // The core DejaVu package has no oblique faces, so italic is made by slanting; where an oblique
    // face is installed it is used instead. Either way "l" leans and its bitmap grows wider.
    LogFont lf;
    lf.height = -20;
    lf.faceName = "DejaVu Sans";
    Font upright(lf);
    lf.italic = true;
    Font italic(lf);
    // Slanting widens the bitmap of "l" by more than 2 pixels but leaves its advance unchanged.
    EXPECT_GT(italic.face()->glyph(U'l').width, upright.face()->glyph(U'l').width + 2);
    EXPECT_EQ(italic.face()->advance(U'l'), upright.face()->advance(U'l'));
}

TEST(Font, MissingBoldIsSynthesised)
{
    // Needs a family with a single light face; the extra DejaVu package has one.
    bool installed = false;
    // The callback marks the family as found and returns 0 to stop; without such a family the test
    // is skipped.
    enumFontFamilies("DejaVu Sans Light", [&](const LogFont&, const TextMetrics&, int) { return installed = true, 0; });
    if (!installed) GTEST_SKIP() << "no single-weight family installed";
    LogFont lf;
    lf.height = -20;
    lf.faceName = "DejaVu Sans Light";
    Font light(lf);
    EXPECT_EQ(light.faceName(), "DejaVu Sans Light");
    lf.weight = FW_BOLD;
    Font bold(lf);
    EXPECT_GT(bold.face()->advance(U'H'), light.face()->advance(U'H'));
    // Synthesised bold must advance further and carry over a quarter more ink: light ink of 1000
    // needs bold above 1250.
    EXPECT_GT(inkOf(bold.face()->glyph(U'H')), inkOf(light.face()->glyph(U'H')) * 5 / 4);
}
