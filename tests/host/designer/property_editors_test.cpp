// What the property window and the choosers take as text: colours, point sizes, system colour lines,
// and which editor a row gets.

#include <gtest/gtest.h>

#include "host/designer/property_editors.h"
#include "platform/cdlg/choose_dialogs.h"

namespace {

using namespace host::designer;

// colorText always writes eight upper-case hex digits between "&H" and "&", so 0xFF pads to
// "&H000000FF&". parseColorText accepts hex with or without the closing "&", a lower-case "h", and
// decimal with surrounding spaces. A negative decimal is read as its 32-bit two's complement: 2^32
// - 2147483633 = 2147483663 = 0x8000000F. It refuses anything over 32 bits, an empty hex part, a
// lone sign, trailing letters, non-hex digits and colour names.
TEST(PropertyColors, TextBothWays) {
    EXPECT_EQ(colorText(0x8000000F), "&H8000000F&");
    EXPECT_EQ(colorText(0xFF), "&H000000FF&");
    struct Case { const char* text; std::optional<std::uint32_t> color; };
    const Case cases[] = {
        {"&H8000000F&", 0x8000000Fu}, {"&hff00&", 0xFF00u}, {"&HFF00", 0xFF00u}, {" 255 ", 255u},
        {"-2147483633", 0x8000000Fu},  // the signed value scripts see for a system colour
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", std::nullopt}, {"&H123456789&", std::nullopt}, {"&H&", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {"12a", std::nullopt}, {"&HFG&", std::nullopt}, {"green", std::nullopt},
    };
    // Streaming the input text names the failing case in the report.
    for (const auto& c : cases) EXPECT_EQ(parseColorText(c.text), c.color) << c.text;
}

// The list holds 25 entries, and entry 15 is Button Face. colorFromLine accepts a full list line,
// the bare name in any case, or a plain colour value. A line whose name and value disagree with
// the list is refused, not read by its value alone.
TEST(PropertyColors, SystemColourLinesAndNames) {
    const auto colors = systemColors();
    ASSERT_EQ(colors.size(), 25u);
    EXPECT_EQ(systemColorLine(colors[15]), "Button Face (&H8000000F&)");
    EXPECT_EQ(colorFromLine("Button Face (&H8000000F&)"), 0x8000000Fu);
    EXPECT_EQ(colorFromLine("button face"), 0x8000000Fu);
    EXPECT_EQ(colorFromLine("&H00C0C0C0&"), 0xC0C0C0u);
    EXPECT_EQ(colorFromLine("Button Face (&H80000005&)"), std::nullopt) << "a line must be one the list holds";
    // Each entry's index equals its position, so code that holds an index can look the entry up
    // directly by position.
    for (std::size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(colors[i].index, static_cast<int>(i)) << colors[i].name;
}

// editorFor picks the editor from the row's type, but a row with choices gets a Choice list. A
// greyed or read-only row gets no editor at all.
TEST(PropertyEditors, KindByRow) {
    using plat::com::Type;
    // Builds a row with no choices that is neither greyed nor read-only unless the flags say
    // otherwise.
    auto row = [](Type t, bool choices = false, bool greyed = false, bool readOnly = false) {
        PropertyRow r;
        r.type = t;
        // Two entries are enough to turn a Short row into a Choice row.
        if (choices) r.choices = {"0 - a", "1 - b"};
        r.greyed = greyed;
        r.readOnly = readOnly;
        return r;
    };
    EXPECT_EQ(editorFor(row(Type::String)), EditorKind::Text);
    EXPECT_EQ(editorFor(row(Type::Single)), EditorKind::Text);
    EXPECT_EQ(editorFor(row(Type::Short, true)), EditorKind::Choice);
    EXPECT_EQ(editorFor(row(Type::Color)), EditorKind::Color);
    EXPECT_EQ(editorFor(row(Type::Font)), EditorKind::Font);
    EXPECT_EQ(editorFor(row(Type::Picture)), EditorKind::Picture);
    // A Dispatch-typed row has no editor even when it is editable.
    EXPECT_EQ(editorFor(row(Type::Dispatch)), EditorKind::None);
    // Greyed wins over choices: this row would be a Choice if it were not greyed.
    EXPECT_EQ(editorFor(row(Type::Short, true, true)), EditorKind::None) << "greyed rows take nothing";
    EXPECT_EQ(editorFor(row(Type::Long, false, false, true)), EditorKind::None) << "nor read-only ones";
}

// parsePointSize accepts 1 through 2048 inclusive, surrounding spaces and a trailing dot. It
// refuses values below 1 or above 2048, empty text, a lone dot, two dots, a sign, a unit suffix
// and a number too large to be a size.
TEST(FontChooser, PointSizes) {
    using plat::cdlg::parsePointSize;
    struct Case { const char* text; std::optional<double> points; };
    const Case cases[] = {
        {"8.25", 8.25}, {" 12 ", 12.0}, {"1", 1.0}, {"2048", 2048.0}, {"10.", 10.0},
        {"0.5", std::nullopt}, {"2049", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},
        {"1.2.3", std::nullopt}, {"-3", std::nullopt}, {"12pt", std::nullopt}, {"99999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = parsePointSize(c.text);
        // Presence is asserted first so that *c.points is dereferenced only when both sides hold a
        // value.
        ASSERT_EQ(got.has_value(), c.points.has_value()) << c.text;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.points) << c.text;
        }
    }
}

} // namespace
