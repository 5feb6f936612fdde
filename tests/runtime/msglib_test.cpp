/*
 * Loads the message library by its name and looks up its language-offset function. It then checks
 * that every message number the runtime uses, with the offset added, resolves to non-empty text.
 */
#include "runtime/messages/msglib.h"

#include "platform/res/module.h"
#include "platform/res/resources.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageLibrary, LoadsByNameReportsOffsetZeroAndHoldsEveryText)
{
    const auto module = plat::res::loadLibrary(rt::msg::kLibraryName);
    ASSERT_NE(module, 0u) << plat::res::lastLoadError();
    auto offset = reinterpret_cast<rt::msg::LanguageOffsetFn>(
        plat::res::getProcAddress(module, rt::msg::kLanguageOffsetSymbol));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset(), 0);

    std::vector<int> numbers{7, 52, 53, 76, 380, 381, 383, 393, 394, 20006, 20007, 32850, 32851, 32852};
    // Adds the 24 consecutive numbers from 32808 to 32831.
    for (int n = 32808; n <= 32831; ++n) numbers.push_back(n);
    for (int n : numbers) {
        const auto text = plat::res::loadString(module, static_cast<unsigned>(offset() + n));
        ASSERT_TRUE(text.has_value()) << n;
        EXPECT_FALSE(text->empty()) << n;
    }
    EXPECT_EQ(plat::res::loadString(module, 380), "Invalid property value");
    EXPECT_EQ(plat::res::loadString(module, 394), "Unable to read write-only property.");
    // Number 382 has no text, so the lookup reports an absent value rather than an empty string.
    EXPECT_FALSE(plat::res::loadString(module, 381 + 1).has_value());
    EXPECT_TRUE(plat::res::freeLibrary(module));
}

} // namespace
