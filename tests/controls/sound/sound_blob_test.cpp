// The connector's array blobs: what is written reads back, and any blob that runs past its end is
// refused whole rather than read in part.

#include "controls/sound/sound_blob.h"

#include <gtest/gtest.h>

using namespace zbsnd;

TEST(SoundBlob, ReadsBackWhatIsWritten)
{
    std::vector<std::string> names(512);
    names[0] = "Light";
    names[7] = "Button(3)";
    names[511] = "Die";
    const auto strings = readStringBlob(writeStringBlob(names), 512);
    ASSERT_TRUE(strings);
    EXPECT_EQ(*strings, names);

    std::vector<std::int32_t> values(512);
    values[0] = -2;
    values[1] = 19;
    values[511] = 0x7FFF;
    for (int width : {2, 4}) {
        const auto back = readNumberBlob(writeNumberBlob(values, width), 512, width);
        ASSERT_TRUE(back) << width;
        EXPECT_EQ(*back, values) << width;
    }
    // 32-bit event values keep their high half.
    std::vector<std::int32_t> wide(512, 0x12345678);
    EXPECT_EQ((*readNumberBlob(writeNumberBlob(wide, 4), 512, 4))[3], 0x12345678);
}

TEST(SoundBlob, RefusesBlobsRunningPastTheirEnd)
{
    const std::vector<std::string> names(512, "ab");
    const auto good = writeStringBlob(names);
    auto countTooBig = good;
    countTooBig[0] += 1;
    auto lengthTooBig = good;
    lengthTooBig[8] = 0xFF; // the first string claims 255 bytes
    auto hugeLength = good;
    hugeLength[11] = 0xFF;  // ... or nearly 4 GiB
    auto cut = good;
    cut.resize(cut.size() - 1);
    const std::vector<std::uint8_t> shortHead{1, 0, 0};
    for (const auto& bad : {countTooBig, lengthTooBig, hugeLength, cut, shortHead}) EXPECT_FALSE(readStringBlob(bad, 512));

    const std::vector<std::int32_t> values(512, 1);
    auto numbers = writeNumberBlob(values, 2);
    EXPECT_FALSE(readNumberBlob(numbers, 512, 4)) << "16-bit values are too few as 32-bit ones";
    numbers.resize(numbers.size() - 2);
    EXPECT_FALSE(readNumberBlob(numbers, 512, 2)) << "the count runs past the end";
}
