/*
 * Times runtime drawing helpers against the cheapest work that covers the same face: a solid fill
 * or a single blit over a 400 by 300 surface. Every drawing benchmark reports kW * kH items per
 * iteration, so items per second mean pixels per second on both sides of a pair. The twips pair
 * instead compares one conversion with a device context against the same conversion with none.
 * main turns each pair's throughputs into RATIO lines through runWithRatios, timed in CPU time by
 * default.
 */
#include <benchmark/benchmark.h>

#include "bench/ratio.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"

#include "runtime/frame3d.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;

// Floor: every pixel of the face written once.
void FillFaceFloor(benchmark::State& state)
{
    plat::Surface s(kW, kH);
    plat::Dc dc(s);
    const plat::Brush brush(plat::RGB(192, 192, 192));
    for (auto _ : state) {
        dc.fillRect({0, 0, kW, kH}, brush);
        benchmark::ClobberMemory();
    }
    // 400 * 300 = 120000 items an iteration, the same count the frame and blit benchmarks report.
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(FillFaceFloor);

void DrawFrame3DFace(benchmark::State& state)
{
    plat::Surface s(kW, kH);
    plat::Dc dc(s);
    rt::Frame3D frame;
    frame.bevelSize = 4;
    frame.borderWidth = 1;
    // The style comes from the benchmark argument, so each Arg below is a separate run named
    // "DrawFrame3DFace/<style>".
    frame.borderStyle = static_cast<int>(state.range(0));
    frame.bevelStyle = rt::kBevelChiseled;
    for (auto _ : state) {
        // Passing the result through DoNotOptimize keeps the call's return value in use, so the
        // call cannot be dropped as unused.
        benchmark::DoNotOptimize(rt::drawFrame3D(dc, {0, 0, kW, kH}, frame));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(DrawFrame3DFace)->Arg(rt::kBorderSingle)->Arg(rt::kBorderRounded);

// Floor: one blit of a bitmap as large as the face.
void BlitFaceFloor(benchmark::State& state)
{
    plat::Surface s(kW, kH);
    plat::Dc dc(s);
    plat::Bitmap big(kW, kH);
    plat::Dc mem = plat::Dc::createCompatible(&dc);
    mem.selectObject(big);
    for (auto _ : state) {
        dc.bitBlt(0, 0, kW, kH, mem, 0, 0, plat::SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BlitFaceFloor);

void ReplicateWallpaper(benchmark::State& state)
{
    plat::Surface s(kW, kH);
    plat::Dc dc(s);
    // A square tile whose side is the argument: 16 or 64 pixels.
    plat::Bitmap tile(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    rt::WallpaperOptions options;
    options.mode = rt::kWallpaperReplicate;
    for (auto _ : state) {
        rt::drawWallpaper(dc, {0, 0, kW - 1, kH - 1}, tile, options);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(ReplicateWallpaper)->Arg(16)->Arg(64);

void TwipsWithContext(benchmark::State& state)
{
    plat::Surface s(1, 1);
    plat::Dc dc(s);
    int t = 0;
    // The argument changes on every iteration, so the call cannot be hoisted out of the loop; the
    // mask keeps it within 0 to 65535.
    for (auto _ : state) benchmark::DoNotOptimize(rt::XTwipsToPixels(t++ & 0xFFFF, &dc));
}
BENCHMARK(TwipsWithContext);

void TwipsOfTheDisplay(benchmark::State& state)
{
    int t = 0;
    // The same conversion as above, but given no context, which is what the pair sets against the
    // one with a context.
    for (auto _ : state) benchmark::DoNotOptimize(rt::XTwipsToPixels(t++ & 0xFFFF, nullptr));
}
BENCHMARK(TwipsOfTheDisplay);

} // namespace

int main(int argc, char** argv)
{
    // Each pair covers the same pixels per iteration, so the ratio of iteration rates compares them.
    const std::string single = "DrawFrame3DFace/" + std::to_string(rt::kBorderSingle);
    // The library names an Arg run "<function>/<argument>", so the names are built from the same
    // constants that were registered.
    const std::string rounded = "DrawFrame3DFace/" + std::to_string(rt::kBorderRounded);
    const bench::Ratio ratios[] = {
        {"frame3d_single_vs_fill", single, "FillFaceFloor"},
        {"frame3d_rounded_vs_fill", rounded, "FillFaceFloor"},
        {"wallpaper16_vs_blit", "ReplicateWallpaper/16", "BlitFaceFloor"},
        {"wallpaper64_vs_blit", "ReplicateWallpaper/64", "BlitFaceFloor"},
        {"twips_with_context_vs_display", "TwipsWithContext", "TwipsOfTheDisplay"},
    };
    // The count of printed ratios is ignored here, so a filtered run still exits 0.
    bench::runWithRatios(argc, argv, ratios);
    return 0;
}
