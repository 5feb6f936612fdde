// Form file reader and writer: every value kind survives a save and a load, binary values travel
// through the sibling file, and each kind of damage is reported once with its file and line.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "host/formfile.h"

namespace {

using plat::com::BagKind;
using plat::com::BagValue;
using plat::com::FontDesc;

// Parses text as if it came from "t.frm". The lookup answers only the name "t.frx", with the given
// bytes. Every other name, and "t.frx" when frx is null, gets null, which the "missing frx" case
// relies on.
host::FormFile parse(const std::string& text, const std::vector<std::uint8_t>* frx = nullptr) {
    host::FrxSource src = [frx](const std::string& name) -> const std::vector<std::uint8_t>* {
        return name == "t.frx" ? frx : nullptr;
    };
    return host::parseForm(text, "t.frm", src);
}

// formatForm returns the form text and fills frx with the binary values that the text refers to
// under the name "t.frx". The same bytes are then fed back to the reader, and a copy goes to
// frxOut when asked.
host::FormFile roundTrip(const host::FormFile& form, std::vector<std::uint8_t>* frxOut = nullptr) {
    std::vector<std::uint8_t> frx;
    const std::string text = host::formatForm(form, "t.frx", frx);
    auto back = parse(text, &frx);
    if (frxOut) *frxOut = frx;
    return back;
}

// The control's values sit at the edges: the least Short and Long, the smallest normal float, a
// third with no short decimal, minus the largest float, raw non-UTF-8 bytes, and empty strings and
// blobs. Singles must be written with enough digits to come back bit-equal.
TEST(FormFile, EveryValueKindSurvivesWriteAndRead) {
    FontDesc font;
    font.name = "DejaVu Serif";
    font.size = plat::com::Currency{123456};   // 12.3456 pt, exact
    font.weight = 700;
    font.charset = 2;
    font.italic = true;
    font.strikethrough = true;

    host::FormFile form;
    form.root.progId = std::string(host::kFormProgId);
    form.root.name = "Form1";
    form.root.properties = {
        {"Caption", BagValue::ofString("Say \"hi\"")},
        {"ClientWidth", BagValue::ofLong(4800)},
    };
    host::FormObject ctl;
    ctl.progId = "QTESTCTL.TestCtlCtrl.1";
    ctl.name = "Test1";
    ctl.properties = {
        {"Short", BagValue::ofShort(-32768)},
        {"Long", BagValue::ofLong(std::numeric_limits<std::int32_t>::min())},
        {"BoolTrue", BagValue::ofBool(true)},
        {"BoolFalse", BagValue::ofBool(false)},
        {"Sys", BagValue::ofColor(0x8000000F)},
        {"Rgb", BagValue::ofColor(0)},
        {"Whole", BagValue::ofSingle(2.0f)},
        {"Tiny", BagValue::ofSingle(1.17549435e-38f)},
        {"Third", BagValue::ofSingle(1.0f / 3.0f)},
        {"Huge", BagValue::ofSingle(-3.4028235e38f)},
        {"Empty", BagValue::ofString("")},
        {"Lines", BagValue::ofString("one\r\ntwo\tthree")},
        {"Raw", BagValue::ofString(std::string("\xff\xfe", 2))},
        {"Unicode", BagValue::ofString("Grüße ✓")},
        {"Blob", BagValue::ofBlob({0, 1, 2, 255})},
        {"EmptyBlob", BagValue::ofBlob({})},
        {"Picture", BagValue::ofPicture({'B', 'M', 0, 0})},
        {"Font", BagValue::ofFont(font)},
    };
    form.root.children.push_back(ctl);

    std::vector<std::uint8_t> frx;
    const auto back = roundTrip(form, &frx);
    // Blobs and pictures go to the sibling bytes, so a form holding them must produce some.
    EXPECT_FALSE(frx.empty());
    EXPECT_EQ(back.root.name, "Form1");
    // Only String and Long values sit on the root, so whole-list equality is fair there.
    EXPECT_EQ(back.root.properties, form.root.properties);
    ASSERT_EQ(back.root.children.size(), 1u);
    const auto& got = back.root.children[0];
    EXPECT_EQ(got.progId, ctl.progId);
    ASSERT_EQ(got.properties.size(), ctl.properties.size());
    for (std::size_t i = 0; i < ctl.properties.size(); ++i) {
        const auto& want = ctl.properties[i].second;
        const auto& have = got.properties[i].second;
        SCOPED_TRACE(ctl.properties[i].first);
        // Shorts and Booleans come back as whole numbers; the exchange converts them on load.
        if (want.kind == BagKind::Short || want.kind == BagKind::Bool) {
            EXPECT_EQ(have.kind, BagKind::Long);
            // A true Boolean comes back as -1 and false as 0. A Short comes back as a Long of the
            // same value, so -32768 stays -32768.
            EXPECT_EQ(have.integer, want.kind == BagKind::Bool && want.integer ? -1 : want.integer);
        } else {
            EXPECT_EQ(have, want);
        }
    }
}

// NaN never equals itself, so it is checked with isnan. Infinity can be compared with == inside
// the property list.
TEST(FormFile, NonFiniteSinglesAndNestedContainersRoundTrip) {
    host::FormFile form;
    form.root.progId = std::string(host::kFormProgId);
    form.root.name = "F";
    // The object has no properties of its own beyond "Inf". Its three children prove that nesting
    // deeper than one level is written and read back in order.
    host::FormObject frame{"LIB.FrameCtrl.1", "Frame1", 0, {{"Inf", BagValue::ofSingle(std::numeric_limits<float>::infinity())}}, {}, {}};
    for (int i = 0; i < 3; ++i) {
        frame.children.push_back({"LIB.ItemCtrl.1", "Item", 0, {{"Index", BagValue::ofLong(i)}}, {}, {}});
    }
    form.root.children.push_back(frame);
    form.root.properties = {{"Nan", BagValue::ofSingle(std::numeric_limits<float>::quiet_NaN())}};

    const auto back = roundTrip(form);
    EXPECT_TRUE(std::isnan(back.root.properties[0].second.single));
    ASSERT_EQ(back.root.children.size(), 1u);
    EXPECT_EQ(back.root.children[0].properties, frame.properties);
    ASSERT_EQ(back.root.children[0].children.size(), 3u);
    // The child at position 2 must hold Index 2, so children keep their order.
    EXPECT_EQ(back.root.children[0].children[2].find("Index")->integer, 2);
}

// The reader must take hand-written forms. It copes with a tab or spaces around "=", trailing
// spaces, doubled quotes inside strings, a lower-case "&h" and lower-case names. It also accepts
// "end" in lower case, an exponent in a single and no newline after the last "End".
TEST(FormFile, ReadsWhatPeopleWrite) {
    const std::string text =
        "VERSION 1.00\r\n"
        "\r\n"
        "Begin Quillon.Form Main\r\n"
        "\tcaption   =   \"A \"\"quoted\"\" word\"   \r\n"
        "   BackColor = &hff&\r\n"
        "   Begin QTESTCTL.TestCtlCtrl T\r\n"
        "      Ratio = 1.5E+1\r\n"
        "      BeginProperty Font\r\n"
        "         size = 9\r\n"
        "      EndProperty\r\n"
        "   end\r\n"
        "End";
    const auto form = parse(text);
    EXPECT_EQ(form.root.find("Caption")->text, "A \"quoted\" word");
    // Property lookup ignores case: "caption" was written and "BACKCOLOR" is asked.
    EXPECT_EQ(form.root.find("BACKCOLOR")->integer, 0xFF);
    EXPECT_EQ(form.root.lineOf("BackColor"), 5);
    const auto& t = form.root.children.at(0);
    EXPECT_EQ(t.line, 6);
    EXPECT_FLOAT_EQ(t.find("Ratio")->single, 15.0f);
    const auto& font = t.find("Font")->font;
    // Size 9 is stored as 90000, the same scaling as 123456 for 12.3456.
    EXPECT_EQ(font.size.scaled, 90000);
    EXPECT_EQ(font.name, FontDesc{}.name);   // attributes left out keep their defaults
}

// One refused input: its label, the text, the line the error must name, and a piece its message
// must contain.
struct BadCase {
    const char* what;
    std::string text;
    int line;
    const char* message;
};

TEST(FormFile, DamageIsReportedWithFileAndLine) {
    // Every case gets these same sibling bytes, so the offset and length cases all measure against
    // this one 13-byte buffer.
    const std::vector<std::uint8_t> frx = {3, 0, 0, 0, 1, 'a', 'b', 'c', 200, 0, 0, 0, 1};
    const std::string head = "VERSION 1.00\nBegin Quillon.Form F\n";
    // The "frx bad kind" case expects an empty message piece, which any message contains, so only
    // its line is checked. The "zero byte" case builds its string with an explicit length so that
    // the NUL is kept.
    const BadCase cases[] = {
        {"empty", "", 1, "empty"},
        {"no header", "Begin Quillon.Form F\nEnd\n", 1, "VERSION"},
        {"no form", "VERSION 1.00\n", 1, "no form"},
        {"unclosed form", head + "  A = 1\n", 3, "missing End of \"F\""},
        {"text after End", head + "End\nB = 2\n", 4, "after the form"},
        {"bad progid", "VERSION 1.00\nBegin Lib..X F\nEnd\n", 2, "programmatic identifier"},
        {"bad name", head + "Begin L.C 9x\nEnd\nEnd\n", 3, "not a valid name"},
        {"no equals", head + "Caption \"x\"\nEnd\n", 3, "<Name> = <value>"},
        {"unclosed string", head + "Caption = \"abc\nEnd\n", 3, "not closed"},
        {"text after string", head + "Caption = \"abc\" x\nEnd\n", 3, "after the string"},
        {"bad number", head + "Left = 12x\nEnd\n", 3, "bad value"},
        {"out of range", head + "Left = 99999999999\nEnd\n", 3, "out of range"},
        {"single overflow", head + "Ratio = 1E+39\nEnd\n", 3, "out of range"},
        {"bad colour", head + "BackColor = &HXYZ&\nEnd\n", 3, "colour"},
        {"long colour", head + "BackColor = &H123456789&\nEnd\n", 3, "colour"},
        {"duplicate", head + "A = 1\na = 2\nEnd\n", 4, "given twice"},
        {"duplicate name", head + "Begin L.C X\nEnd\nBegin L.C X\nEnd\nEnd\n", 5, "used twice"},
        {"array and single", head + "Begin L.C X\nIndex = 0\nEnd\nBegin L.C X\nEnd\nEnd\n", 6, "Index on every element"},
        {"array index twice", head + "Begin L.C X\nIndex = 1\nEnd\nBegin L.C X\nIndex = 1\nEnd\nEnd\n", 6, "X(1)"},
        {"bad index", head + "Begin L.C X\nIndex = -2\nEnd\nEnd\n", 4, "Index"},
        {"form name reused", head + "Begin L.C F\nEnd\nEnd\n", 3, "form's name"},
        {"missing frx", head + "P = \"other.frx\":0000\nEnd\n", 3, "missing"},
        {"frx path", head + "P = \"../t.frx\":0000\nEnd\n", 3, "beside the form"},
        {"frx offset past end", head + "P = \"t.frx\":0009\nEnd\n", 3, "past the end"},
        {"frx length past end", head + "P = \"t.frx\":0008\nEnd\n", 3, "runs past"},
        {"frx bad kind", head + "P = \"t.frx\":0000\nQ = \"t.frx\":0001\nEnd\n", 4, ""},
        {"frx bad offset", head + "P = \"t.frx\":00G0\nEnd\n", 3, "bad offset"},
        {"font unclosed", head + "BeginProperty Font\nName = \"x\"\n", 4, "EndProperty"},
        {"font unknown", head + "BeginProperty Font\nColour = 1\nEndProperty\nEnd\n", 4, "unknown font attribute"},
        {"font size", head + "BeginProperty Font\nSize = 0\nEndProperty\nEnd\n", 4, "Size"},
        {"font weight", head + "BeginProperty Font\nWeight = 5000\nEndProperty\nEnd\n", 4, "Weight"},
        {"control char", head + "Caption = \"a\x01\"\nEnd\n", 3, "control characters"},
        {"bad utf-8", head + "Caption = \"a\xC3\"\nEnd\n", 3, "UTF-8"},
        {"zero byte", head + std::string("A = 1\0\n", 7) + "End\n", 3, "zero byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Each case must throw. Reaching the next line means the reader accepted damaged
            // input.
            parse(c.text, &frx);
            ADD_FAILURE() << "accepted";
        } catch (const host::FormFileError& e) {
            EXPECT_EQ(e.file(), "t.frm");
            EXPECT_EQ(e.line(), c.line) << e.what();
            // The message must start the way compilers report errors, "t.frm:<line>: ", so that
            // editors can jump to the spot.
            EXPECT_NE(std::string(e.what()).find("t.frm:" + std::to_string(c.line) + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Ten thousand Begins are never closed. The reader must stop at the nesting limit with an error,
// not recurse until the stack runs out.
TEST(FormFile, DeepNestingIsRefusedNotRecursedInto) {
    std::string text = "VERSION 1.00\nBegin Quillon.Form F\n";
    for (int i = 0; i < 10000; ++i) text += "Begin L.C C" + std::to_string(i) + "\n";
    try {
        parse(text);
        FAIL() << "accepted";
    } catch (const host::FormFileError& e) {
        EXPECT_EQ(e.line(), 2 + host::kMaxFormDepth);
        EXPECT_NE(std::string(e.what()).find("nested"), std::string::npos);
    }
}

// The writer checks property names and control names as the reader would, and throws rather than
// write a form that cannot be read back.
TEST(FormFile, WriterRefusesWhatItsReaderWouldRefuse) {
    host::FormFile form;
    form.root.progId = std::string(host::kFormProgId);
    form.root.name = "F";
    std::vector<std::uint8_t> frx;
    form.root.properties = {{"Bad Name", BagValue::ofLong(1)}};
    EXPECT_THROW(host::formatForm(form, "t.frx", frx), std::runtime_error);
    form.root.properties.clear();
    form.root.children.push_back({"Lib.Ctl.1", "has space", 0, {}, {}, {}});
    EXPECT_THROW(host::formatForm(form, "t.frx", frx), std::runtime_error);

    // A font name that cannot stand on a line falls back to something the reader takes.
    form.root.children.clear();
    FontDesc odd;
    odd.name = "Two\nLines";
    form.root.properties = {{"Font", BagValue::ofFont(odd)}};
    // The line break is dropped rather than refused, so "Two\nLines" becomes "TwoLines".
    EXPECT_EQ(roundTrip(form).root.find("Font")->font.name, "TwoLines");
}

// Each test gets a temporary directory named by process id, so runs in parallel processes do not
// share files. TearDown removes the directory with everything in it.
class FormFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("formfile_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(FormFileOnDisk, WritesBothFilesAndReadsThemBack) {
    host::FormFile form;
    form.root.progId = std::string(host::kFormProgId);
    form.root.name = "Disk";
    form.root.properties = {{"Icon", BagValue::ofPicture({1, 2, 3})}, {"Caption", BagValue::ofString("x")}};
    const std::string path = (m_dir / "disk.frm").string();
    // writeForm puts the binary values in a ".frx" beside the ".frm". No "disk.frm.saving" may be
    // left behind once it returns.
    host::writeForm(form, path);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "disk.frx"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "disk.frm.saving"));
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The picture is the first binary value written, so it sits at offset 0000 of "disk.frx".
    EXPECT_NE(all.find("Icon = \"disk.frx\":0000"), std::string::npos) << all;
    const auto back = host::readForm(path);
    EXPECT_EQ(back.root.properties, form.root.properties);
    // siblingPath swaps the form's extension: "disk.frm" becomes "disk.lua" in the same directory.
    EXPECT_EQ(host::siblingPath(path, ".lua"), (m_dir / "disk.lua").string());
}

// A file that cannot be opened must still raise FormFileError, and the message must carry the full
// path.
TEST_F(FormFileOnDisk, MissingFileNamesItself) {
    const std::string path = (m_dir / "none.frm").string();
    try {
        host::readForm(path);
        FAIL();
    } catch (const host::FormFileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

} // namespace
