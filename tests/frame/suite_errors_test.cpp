/*
 * Checks how the frame's error helpers turn error numbers into descriptions and dispatch
 * exceptions. It covers how network-tagged numbers map to string resource ids, how the message
 * library builds exceptions with their code and text, and what every error becomes when the
 * library can't be loaded.
 */
#include "frame/suite_errors.h"

#include "platform/res/resources.h"

#include <gtest/gtest.h>

namespace {

using frame::ErrorTag;

TEST(SuiteErrors, NetworkTagChoosesTheDescriptionResource)
{
    struct Case {
        int number;
        int resource;
    };
    // 32001 to 32004 map in order to 32808 to 32811. From 32005 on, the offset past 32005 picks a
    // resource from a fixed set, and offsets outside the set give 7. Below 32001 the number is
    // returned as it is.
    const Case cases[] = {
        {32001, 32808}, {32002, 32809}, {32003, 32810}, {32004, 32811}, {32005 + 5, 32819}, {32005 + 31, 32830},
        {32005 + 50, 32813}, {32005 + 59, 32814}, {32005 + 67, 32827}, {32005 + 85, 32829}, {32005 + 86, 32818},
        {32005 + 87, 32817}, {32005 + 170, 32820}, {32005 + 234, 32815}, {32005 + 487, 32816},
        {32005 + 1200, 32828}, {32005 + 1201, 32831}, {32005 + 1223, 32823}, {32005 + 2202, 32822},
        {32005 + 2250, 32825}, {32005 + 2401, 32826},
        {32005 + 8, 7}, {32005, 7}, {32005 + 9999, 7}, // any other code from 32005 on: out of memory's text
        {380, 380}, {32000, 32000},                    // below the network range: the number itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame::descriptionResource(c.number, ErrorTag::Network), c.resource) << c.number;
    }
    // Without the network tag, even a number in the network range is its own resource id.
    EXPECT_EQ(frame::descriptionResource(32005 + 5, ErrorTag::None), 32005 + 5);
}

TEST(SuiteErrors, ErrorsCarryTheCodeAndTheLibrarysText)
{
    const frame::MessageLibrary library;
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(library.languageOffset(), 0);

    plat::res::setResourceSource(0);
    const auto invalid = library.error(380);
    EXPECT_EQ(static_cast<unsigned>(invalid.scode()), 0x800A017Cu);
    EXPECT_EQ(invalid.description(), "Invalid property value");
    // The error call switches the resource source only while it loads the text, then restores 0.
    EXPECT_EQ(plat::res::resourceSource(), 0u) << "the resource source is switched back";

    // The network tag changes the text, never the code.
    const auto denied = library.error(32005 + 5, ErrorTag::Network);
    EXPECT_EQ(denied.number(), 32010);
    // The scode is 0x800A0000 plus the number, which keeps the original 32010 even though the text
    // comes from resource 32819.
    EXPECT_EQ(static_cast<unsigned>(denied.scode()), 0x800A0000u + 32010u);
    EXPECT_EQ(denied.description(), *plat::res::loadString(library.module(), 32819));
    EXPECT_EQ(library.error(32005 + 8, ErrorTag::Network).description(), "Out of memory");
    // A code without a text of its own names the code rather than reading "Out of memory".
    const auto unknown = library.error(32005 + 1232, ErrorTag::Network);
    EXPECT_EQ(unknown.number(), 32005 + 1232);
    EXPECT_EQ(unknown.description(), "Network error 1232");
    EXPECT_EQ(library.error(32001, ErrorTag::Network).description(), *plat::res::loadString(library.module(), 32808));

    // A number the library has no text for still reads sensibly.
    EXPECT_EQ(library.error(438).description(), "Object doesn't support this property or method");
    // A number with no text falls back to "Error" followed by the number.
    EXPECT_EQ(library.error(12345).description(), "Error 12345");

    EXPECT_THROW(library.raise(381), plat::com::DispException);
}

TEST(SuiteErrors, AMissingLibraryTurnsEveryErrorInto53)
{
    // When the named library can't be loaded, every number, tagged or not, becomes error 53 (scode
    // 0x800A0000 + 53) with the fixed missing-library text.
    const frame::MessageLibrary missing("no_such_message_library");
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.languageOffset(), 0);
    for (int number : {7, 380, 32001}) {
        const auto e = missing.error(number, ErrorTag::Network);
        EXPECT_EQ(static_cast<unsigned>(e.scode()), 0x800A0035u);
        EXPECT_EQ(e.description(), frame::kMissingLibraryText);
    }
}

} // namespace
