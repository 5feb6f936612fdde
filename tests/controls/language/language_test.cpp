/*
 * Checks, through expected values, how the language control indexes an RC file and persists its
 * slots. Text helpers read the stamp from the first FILEVERSION line, take entry numbers and
 * quoted text from entry lines, and confirm an entry at a given offset. scan turns those lines
 * into byte offsets that indexFileBytes stores with a stamp, and readIndexFile takes them back
 * only when the stamp, size and offsets agree. Blob helpers pack one number or string per slot,
 * which CZbLang2Ctrl loads from blob properties and saves back one property per slot.
 */
#include "controls/language/lang_design.h"
#include "controls/language/lang_index.h"
#include "platform/com/propbag.h"

#include <gtest/gtest.h>

#include <string>

using namespace zblang;

// The stamp is the text after the first comma of the first FILEVERSION line, matched in any case
// after leading blanks, with spaces and BEL removed. For example, " 1, 2 ,3" gives "2,3", and the
// later 9,9 line is never read.
TEST(LangIndex, StampFromTheFirstFileVersionLine)
{
    struct Case {
        const char* text;
        const char* stamp;
    };
    const Case cases[] = {
        {"x\r\n FILEVERSION 1, 2 ,3\r\nFILEVERSION 9,9\r\n", "2,3"},
        {"fileversion 1,\a4\t5\n", "4\t5"},  // BEL goes, TAB stays
        {"FILEVERSION 1 2 3\n", ""},         // no comma
        {"IDS_X + 1 \"a\"\n", ""},           // no such line
        {"A\rFILEVERSION 1,7\r", "7"},      // a lone CR ends a line
    };
    for (const auto& c : cases) EXPECT_EQ(versionStamp(c.text), c.stamp) << c.text;
}

// The number is read from the digits after a "+" that comes before the quoted text, skipping
// blanks and leading zeros. A "+" that appears only inside the quotes gives 0. A "+" with no
// digits, or a value above 99999, gives -1.
TEST(LangIndex, EntryNumbersAreReadAsTheEditorWritesThem)
{
    struct Case {
        const char* line;
        long number;
    };
    const Case cases[] = {
        {"\tIDS_EN + 00042\t\"x\"", 42}, {"IDS_EN +42 \"x\"", 42}, {"IDS_EN +\t 7\"x\"", 7},
        {"IDS_EN 5 \"a + 3\"", 0},        // the "+" inside the text does not count
        {"IDS_EN + \"x\"", -1},           // no digits
        {"IDS_EN + 99999 \"x\"", 99999}, {"IDS_EN + 100000 \"x\"", -1},
        {"IDS_EN + 123456789012345678 \"x\"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(entryNumber(c.line), c.number) << c.line;
}

TEST(LangIndex, IndexFileRoundTripAndRefusals)
{
    const std::string rc = "h\r\nIDS_EN + 1 \"a\"\r\nIDS_EN + 99999 \"b\"\r\n";
    const Index index = scan(rc, "ids_en");
    ASSERT_EQ(index.size(), kMaxEntries) << "grown in steps of 256, capped at the largest number + 3 + 1";
    // Offsets count bytes from the start of the text. "h\r\n" is 3 bytes, so entry 1 is at 3. The
    // line "IDS_EN + 1 \"a\"\r\n" is 16 bytes, so entry 99999 is at 3 + 16 = 19.
    EXPECT_EQ(index[1], 3u);
    EXPECT_EQ(index[99999], 19u);
    const std::string file = indexFileBytes("1,0", index);
    Index back;
    EXPECT_EQ(readIndexFile(file, "1,0", rc.size(), back), IndexFileResult::Ok);
    EXPECT_EQ(back, index);
    EXPECT_EQ(readIndexFile(file, "1,1", rc.size(), back), IndexFileResult::StampDiffers);
    EXPECT_EQ(readIndexFile(file.substr(0, file.size() - 1), "1,0", rc.size(), back), IndexFileResult::Malformed);
    // With an RC size of 10, the stored offset 19 points past the end of the file, so the whole
    // index is refused.
    EXPECT_EQ(readIndexFile(file, "1,0", 10, back), IndexFileResult::Malformed) << "offsets past the file";
    EXPECT_EQ(readIndexFile(file + std::string(4, '\0'), "1,0", rc.size(), back), IndexFileResult::Malformed)
        << "more entries than any RC file gives";
    EXPECT_EQ(readIndexFile("short", "", 100, back), IndexFileResult::Malformed);

    // A stamp longer than the field is stored cut and never matches, not even itself.
    const std::string longStamp = "1,2,3,4,5,6,7";
    const std::string cut = indexFileBytes(longStamp, index);
    // The stamp field is 12 bytes: it keeps the first 11 characters and ends with a zero byte.
    EXPECT_EQ(cut.substr(0, 12), std::string("1,2,3,4,5,6") + '\0');
    EXPECT_EQ(readIndexFile(cut, longStamp, rc.size(), back), IndexFileResult::StampDiffers);
}

TEST(LangIndex, EntryHoldsOnlyAtTheStartOfItsLine)
{
    const std::string rc = "h\nIDS_EN + 3 \"x\"\nIDS_DE + 3 \"y\"\n";
    // Offset 2 is where the IDS_EN line starts, after "h\n". That line is 15 bytes long, so offset
    // 17 is the start of the IDS_DE line.
    EXPECT_TRUE(entryHolds(rc, 2, "IDS_EN", 3));
    EXPECT_FALSE(entryHolds(rc, 3, "IDS_EN", 3)) << "mid-line";
    EXPECT_FALSE(entryHolds(rc, 2, "IDS_EN", 4)) << "another number";
    EXPECT_FALSE(entryHolds(rc, 17, "IDS_EN", 3)) << "another language";
    EXPECT_FALSE(entryHolds(rc, 500, "IDS_EN", 3));
}

TEST(LangIndex, QuotedTextAndEscapes)
{
    // The text runs from the first quote to the last quote on the line. Inner quotes stay and the
    // trailing comment is dropped. With no closing quote, the result is empty.
    EXPECT_EQ(quotedText("IDS_EN + 1 \"a \"q\" b\" // c"), "a \"q\" b");
    EXPECT_EQ(quotedText("IDS_EN + 1 \"open"), "");
    // A doubled backslash, \n, \t and \r each decode to one character. A backslash before a quote
    // is kept as both characters, and "||" becomes a single backslash.
    EXPECT_EQ(decodeEscapes("a\\\\n\\n\\t\\r\\\"||"), "a\\n\n\t\r\\\"\\");
}

TEST(LangBlob, NumbersAndStringsRoundTripAndShortBlobsAreRefused)
{
    std::vector<std::uint32_t> numbers(kSlots, 0);
    numbers[0] = 65535;
    numbers[511] = 7;
    const auto nb = numberBlob(numbers);
    EXPECT_EQ(readNumberBlob(nb), numbers) << "16-bit numbers read unsigned";
    std::vector<std::string> strings(kSlots);
    strings[3] = "Label1";
    strings[511] = "Cmd(2)";
    const auto sb = stringBlob(strings);
    EXPECT_EQ(readStringBlob(sb), strings);

    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, nb.size() - 1})
        EXPECT_FALSE(readNumberBlob(std::span(nb).first(cut))) << cut;
    for (std::size_t cut : {std::size_t{8}, sb.size() - 1}) EXPECT_FALSE(readStringBlob(std::span(sb).first(cut))) << cut;
    // A length that runs past the blob.
    auto bad = sb;
    bad[8] = 0xFF;
    bad[11] = 0x7F;
    EXPECT_FALSE(readStringBlob(bad));
}

TEST(LangBlob, AFormWithBlobsLoadsTheSlotsAndSavesThemPerSlot)
{
    std::vector<std::uint32_t> rc(kSlots, 0), flags(kSlots, 0);
    rc[0] = 40000;  // above 32767: read unsigned
    flags[0] = 1;
    std::vector<std::string> controls(kSlots), sources(kSlots);
    controls[0] = "Cmd(2)";
    sources[0] = "Strings";
    plat::com::MemoryPropertyBag bag;
    bag.write("LangRC", plat::com::BagValue::ofBlob(numberBlob(rc)));
    bag.write("LangSavePosition", plat::com::BagValue::ofBlob(numberBlob(flags)));
    bag.write("LangControl", plat::com::BagValue::ofBlob(stringBlob(controls)));
    bag.write("LandSource", plat::com::BagValue::ofBlob(stringBlob(sources)));
    // A short blob leaves its array empty instead of reading past its end.
    bag.write("LangProperty", plat::com::BagValue::ofBlob({1, 2, 3}));

    auto control = plat::com::makeRef<CZbLang2Ctrl>();
    ASSERT_EQ(control->load(bag), plat::com::S_OK);
    const Slot& s = control->slots()[0];
    EXPECT_EQ(s.rc, 40000);
    EXPECT_TRUE(s.savePosition);
    EXPECT_EQ(s.control, "Cmd(2)");
    EXPECT_EQ(s.source, "Strings");
    EXPECT_EQ(s.property, "");

    plat::com::MemoryPropertyBag saved;
    // This save writes one property per slot, named by its key plus the slot number, such as
    // LangRC0 and LandSource0 for slot 0.
    ASSERT_EQ(control->save(saved, true), plat::com::S_OK);
    ASSERT_NE(saved.read("LandSource0"), nullptr);
    EXPECT_EQ(saved.read("LandSource0")->text, "Strings");
    EXPECT_EQ(saved.read("LangRC0")->integer, 40000);
    EXPECT_EQ(saved.read("LangRC"), nullptr) << "saving writes the per-slot form only";
}
