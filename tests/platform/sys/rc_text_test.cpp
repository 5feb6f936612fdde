/*
 * Checks that decodeRcText picks one encoding for a whole resource script: UTF-8, with a leading
 * byte-order mark dropped, only when every byte sequence in the file is well-formed, and otherwise
 * Windows-1252 applied to every byte. UTF-16 byte-order marks are refused with an error that names
 * UTF-16. The 1252 converters must round-trip every nonzero byte and report failure for characters
 * 1252 cannot hold.
 */
#include "platform/sys/rc_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat::sys;

TEST(RcText, DecodesByTheWholeFile)
{
    struct Case {
        std::string bytes;
        std::string utf8;
        RcEncoding encoding;
    };
    const Case cases[] = {
        {"IDS_EN 1 \"plain\"", "IDS_EN 1 \"plain\"", RcEncoding::Utf8},
        {"\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xC3\xA9", RcEncoding::Utf8},               // BOM skipped
        {"caf\xE9", "caf\xC3\xA9", RcEncoding::Windows1252},                            // Latin-1 range
        {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8", RcEncoding::Windows1252},                 // euro, Y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", RcEncoding::Windows1252},
        // One stray byte makes the whole file 1252, the valid UTF-8 pair before it included.
        {"\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9", RcEncoding::Windows1252},
        {"\xC0\x80", "\xC3\x80\xE2\x82\xAC", RcEncoding::Windows1252},                 // overlong NUL
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", RcEncoding::Windows1252},     // surrogate
        {"", "", RcEncoding::Utf8},
    };
    for (const auto& c : cases) {
        const RcText t = decodeRcText(c.bytes);
        EXPECT_TRUE(t.ok) << c.bytes;
        EXPECT_EQ(t.utf8, c.utf8) << c.bytes;
        EXPECT_EQ(t.encoding, c.encoding) << c.bytes;
    }
}

TEST(RcText, RefusesUtf16)
{
    // Both byte orders are tried; the explicit length of 6 keeps the embedded NUL bytes in each
    // string.
    for (const std::string& bytes : {std::string("\xFF\xFEI\0D\0", 6), std::string("\xFE\xFF\0I\0D", 6)}) {
        const RcText t = decodeRcText(bytes);
        EXPECT_FALSE(t.ok);
        EXPECT_NE(t.error.find("UTF-16"), std::string::npos);
    }
}

TEST(RcText, Cp1252RoundTripsEveryByte)
{
    std::string all;
    // Starts at 1 so the string holds no NUL byte; all 255 other byte values are included.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string back;
    ASSERT_TRUE(utf8ToCp1252(cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(utf8ToCp1252("\xE4\xB8\xAD", back)) << "a character 1252 has no byte for";
}
