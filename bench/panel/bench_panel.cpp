// The two panel controls' paints against the floor of their work: one blit of a bitmap as large as
// the face (every paint composes off-screen and copies once).

#include <benchmark/benchmark.h>

#include "bench/ratio.h"

#include "controls/animate/animate_ctrl.h"
#include "controls/marquee/marquee_ctrl.h"
#include "platform/com/picture_object.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 150;

plat::com::RefPtr<plat::com::IPictureDisp> bitmapPicture(int w, int h)
{
    plat::Bitmap b(w, h);
    plat::Dc dc = plat::Dc::createCompatible(nullptr);
    dc.selectObject(b);
    dc.fillRect({0, 0, w, h}, plat::Brush(plat::RGB(30, 120, 200)));
    return plat::com::createPictureObject(plat::Picture::fromBitmap(b));
}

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
}
BENCHMARK(BlitFaceFloor);

// A run-time paint: frame, a stretched picture and the caption moved one step.
void MarqueePaint(benchmark::State& state)
{
    plat::Surface s(kW, kH);
    plat::Dc dc(s);
    auto m = plat::com::makeRef<kvmarquee::CKvMarqueCtrl>();
    m->initNew();
    m->setText("Quillon controls: a caption scrolling over a picture");
    m->setAutosize(false);
    m->setPicture<0>(bitmapPicture(64, 40));
    for (auto _ : state) {
        m->paint(dc, {0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MarqueePaint);

// A run-time paint of a frame with a caption over it.
void AnimatePaint(benchmark::State& state)
{
    plat::Surface s(kW, kH);
    plat::Dc dc(s);
    auto a = plat::com::makeRef<kvanimate::CKvAnimatCtrl>();
    a->initNew();
    a->setText("frame");
    a->setPicture(0, bitmapPicture(64, 40));
    for (auto _ : state) {
        a->paint(dc, {0, 0, kW, kH});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AnimatePaint);

} // namespace

int main(int argc, char** argv)
{
    // Each side covers the same face per iteration: the ratio says what fraction of a bare blit's
    // rate a whole paint reaches.
    const bench::Ratio ratios[] = {
        {"marquee_paint_vs_blit", "MarqueePaint", "BlitFaceFloor"},
        {"animate_paint_vs_blit", "AnimatePaint", "BlitFaceFloor"},
    };
    bench::runWithRatios(argc, argv, ratios);
    return 0;
}
