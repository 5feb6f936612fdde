// The row loops pick different code by length and alignment (vector stores, string stores, streaming
// stores past the cache size); each must write exactly its run, mask the reserved byte, and leave the
// pixels on both sides alone.
#include "platform/gfx/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace plat::raster {
namespace {

// Guard value around each run: any pixel written outside the run loses this pattern.
constexpr Pixel kGuard = 0xA5A5A5A5;
// Lengths sit just under, at and over multiples of 4, 8, 16, 64, 1024 and 4096, plus 0 and the
// prime 10007, so each change of loop is met from both sides.
const int kLengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17, 63, 64, 65, 1023, 1024, 4095, 4096, 4097, 10007};

TEST(RasterRows, SolidCopyFillsExactlyItsRunAtEveryLengthAndAlignment)
{
    for (int n : kLengths)
        for (int offset = 0; offset < 4; ++offset) {
            // Eight spare pixels leave room for offsets 0 to 3, which start the run at four
            // successive pixel alignments with guards on both sides.
            std::vector<Pixel> buf(static_cast<std::size_t>(n + 8), kGuard);
            // The colour passes in with its top byte set; the expected 0x123456 requires the
            // reserved byte to be cleared.
            fillRowRop2(buf.data() + offset, n, 0xFF123456, R2_COPYPEN);
            std::vector<Pixel> shortRun(buf.size(), kGuard);
            fillShortRun(shortRun.data() + offset, n, 0x123456);
            for (int i = 0; i < n + 8; ++i) {
                const bool inside = i >= offset && i < offset + n;
                ASSERT_EQ(buf[static_cast<std::size_t>(i)], inside ? 0x123456u : kGuard) << "n=" << n << " offset=" << offset << " i=" << i;
                ASSERT_EQ(shortRun[static_cast<std::size_t>(i)], inside ? 0x123456u : kGuard) << "short n=" << n << " offset=" << offset << " i=" << i;
            }
        }
}

// Runs larger than the last-level cache take streaming stores.
TEST(RasterRows, RunsLargerThanTheCacheAreExactToo)
{
    // Over eight million pixels plus 5, so the streaming loop also has an uneven tail to finish.
    const int n = (1 << 23) + 5;
    std::vector<Pixel> src(static_cast<std::size_t>(n + 2), 0xFF00FF00u), dst(src.size(), kGuard);
    fillRowRop2(dst.data() + 1, n, 0x00FFFFFF, R2_COPYPEN);
    EXPECT_EQ(dst.front(), kGuard);
    EXPECT_EQ(dst.back(), kGuard);
    EXPECT_EQ(std::count(dst.begin() + 1, dst.end() - 1, 0xFFFFFFu), n);
    // Rop3 0xCC copies the source with no pattern; the top byte of 0xFF00FF00 must be dropped,
    // leaving 0x00FF00.
    blitRowRop3(dst.data() + 1, src.data() + 1, n, nullptr, 1, 0, 0xCC);
    EXPECT_EQ(dst.front(), kGuard);
    EXPECT_EQ(dst.back(), kGuard);
    EXPECT_EQ(std::count(dst.begin() + 1, dst.end() - 1, 0x00FF00u), n);
}

TEST(RasterRows, RectangleFillLeavesTheStrideGapAlone)
{
    for (int n : {1, 17, 4096}) {
        const int stride = n + 3, rows = 3;
        // A stride of n + 3 leaves three guard pixels after each row, which the fill must skip.
        std::vector<Pixel> buf(static_cast<std::size_t>(stride * rows), kGuard);
        fillRectRop2(buf.data(), stride, n, rows, 0x00ABCDEF, R2_COPYPEN);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < stride; ++x)
                ASSERT_EQ(buf[static_cast<std::size_t>(y * stride + x)], x < n ? 0xABCDEFu : kGuard) << n << ' ' << x << ' ' << y;
    }
}

TEST(RasterRows, SourceCopyMasksTheReservedByteAndStaysInItsRun)
{
    for (int n : kLengths)
        for (int offset = 0; offset < 4; ++offset) {
            std::vector<Pixel> src(static_cast<std::size_t>(n + 8));
            // i × 0x010203 gives each pixel different channel values, and the set top byte must be
            // masked away in the copy.
            for (std::size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | static_cast<Pixel>(i * 0x010203);
            std::vector<Pixel> dst(src.size(), kGuard);
            blitRowRop3(dst.data() + offset, src.data() + offset, n, nullptr, 1, 0, 0xCC);
            for (int i = 0; i < n + 8; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                const bool inside = i >= offset && i < offset + n;
                ASSERT_EQ(dst[k], inside ? (src[k] & 0xFFFFFFu) : kGuard) << "n=" << n << " offset=" << offset << " i=" << i;
            }
        }
}

} // namespace
} // namespace plat::raster
