/*
 * Times two knob controls against the cheapest work they could be doing. The dial's full paint is
 * compared with a single 200×200 blit of a ready face. The 2D slider's redraw, clipped to the area
 * a button move dirties, is compared with a full 300×300 redraw. The slider is built from
 * solid-colour pictures, so only drawing cost is timed and no image decoding. runWithRatios prints
 * one ratio per pair.
 */
#include <benchmark/benchmark.h>

#include "bench/ratio.h"

#include "controls/dial/dial_ctrl.h"
#include "controls/slider2d/slider_ctrl.h"
#include "platform/com/picture_object.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"

namespace {

using plat::com::makeRef;

constexpr int kDial = 200;

void DialPaint(benchmark::State& state)
{
    auto dial = makeRef<kvdial::CKvDialCtrl>();
    // Ticks and a caption give the paint its full work.
    dial->setTicks(24);
    dial->setText("Volume");
    plat::Surface s(kDial, kDial);
    plat::Dc dc(s);
    for (auto _ : state) {
        dial->paint(dc, plat::Rect{0, 0, kDial, kDial});
        // Keeps the painted pixels from being treated as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DialPaint);

// Floor: the one copy of the face a paint ends with.
void DialBlitFloor(benchmark::State& state)
{
    plat::Surface s(kDial, kDial);
    plat::Dc dc(s);
    plat::Bitmap face(kDial, kDial);
    // The face stays blank; only the copy cost matters.
    plat::Dc mem = plat::Dc::createCompatible(&dc);
    mem.selectObject(face);
    for (auto _ : state) {
        dc.bitBlt(0, 0, kDial, kDial, mem, 0, 0, plat::SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DialBlitFloor);

constexpr int kSlider = 300;

plat::com::RefPtr<plat::com::IPictureDisp> solid(int w, int h, plat::COLORREF colour)
{
    plat::Bitmap b(w, h);
    // With no reference DC, the bitmap is filled through a memory DC and then wrapped as a picture
    // object.
    plat::Dc dc = plat::Dc::createCompatible(nullptr);
    dc.selectObject(b);
    dc.fillRect(plat::Rect{0, 0, w, h}, plat::Brush(colour));
    return plat::com::createPictureObject(plat::Picture::fromBitmap(b));
}

plat::com::RefPtr<zbslider::CZb2DSlideCtrl> slider()
{
    auto s = makeRef<zbslider::CZb2DSlideCtrl>();
    s->setPictureSlide(solid(32, 32, plat::RGB(200, 210, 230)));
    s->setPictureButton(solid(16, 16, plat::RGB(90, 90, 90)));
    s->setPictureMask(solid(16, 16, plat::RGB(0, 0, 0)));
    s->setWallPaper(2);
    return s;
}

// A move of the button by 16 pixels: the old and new places together, painted as the slider does it.
void SliderMoveUnion(benchmark::State& state)
{
    auto s = slider();
    const plat::Rect control{0, 0, kSlider, kSlider};
    // The button is 16 × 16 and moves 16 pixels sideways, so the union of the old and new places
    // is 32 wide and 16 high.
    const plat::Rect dirty{100, 100, 132, 116};
    plat::Surface out(dirty.width(), dirty.height());
    plat::Dc dc(out);
    for (auto _ : state) {
        // Shifting the control rectangle by the dirty corner gives {-100, -100, 200, 200}, so the
        // control's point (100, 100) lands at the output's origin.
        s->draw(dc, plat::Rect{control.left - dirty.left, control.top - dirty.top, control.right - dirty.left, control.bottom - dirty.top});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SliderMoveUnion);

void SliderMoveFull(benchmark::State& state)
{
    auto s = slider();
    plat::Surface out(kSlider, kSlider);
    plat::Dc dc(out);
    for (auto _ : state) {
        s->draw(dc, plat::Rect{0, 0, kSlider, kSlider});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SliderMoveFull);

} // namespace

int main(int argc, char** argv)
{
    // Installed before any benchmark builds a control.
    plat::com::installPictureLoader();
    const bench::Ratio ratios[] = {
        {"dial_paint_vs_blit", "DialPaint", "DialBlitFloor"},
        {"slider_move_vs_full", "SliderMoveUnion", "SliderMoveFull"},
    };
    bench::runWithRatios(argc, argv, ratios);
    return 0;
}
