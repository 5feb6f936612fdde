#include "platform/sys/rc_text.h"
#include "platform/sys/script_text.h"

#include <gtest/gtest.h>

using namespace plat::sys;

TEST(RcTextDecoding, Utf8OnlyWhenTheWholeFileIs)
{
    struct Case {
        std::string_view bytes;
        std::string_view utf8;
    };
    const Case cases[] = {
        {"plain ascii\r\n", "plain ascii\r\n"},
        {"\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xC3\xA9"},             // mark dropped
        {"\xEF\xBB\xBF", ""},                                      // only a mark
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 kept as it is
        // One stray byte makes the whole file code page 1252, the valid-looking pair included.
        {"caf\xC3\xA9 \xE9", "caf\xC3\x83\xC2\xA9 \xC3\xA9"},
        {"\x80\x9F\xFF", "\xE2\x82\xAC\xC5\xB8\xC3\xBF"},                  // euro, Y diaeresis, y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned: same code point
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        // Not well-formed UTF-8, so 1252: an overlong slash, a surrogate, a cut-off sequence.
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) {
        RcText text = decodeRcText(c.bytes);
        EXPECT_TRUE(text.ok);
        const std::string& out = text.utf8;
        EXPECT_EQ(out, c.utf8) << "input " << testing::PrintToString(std::string(c.bytes));
        EXPECT_TRUE(isValidUtf8(out));
    }
}

TEST(ScriptText, MessagesStayValidUtf8)
{
    EXPECT_EQ(toValidUtf8("ok \xC3\xA9"), "ok \xC3\xA9");
    EXPECT_EQ(toValidUtf8("a\xE9z\xE2\x82"), "a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD");

    // A cut never splits a character: the two-byte e-acute at bytes 2..3 goes whole or not at all.
    EXPECT_EQ(utf8Prefix("ab\xC3\xA9z", 3), "ab");
    EXPECT_EQ(utf8Prefix("ab\xC3\xA9z", 4), "ab\xC3\xA9");
    EXPECT_EQ(utf8Prefix("ab", 10), "ab");
}
