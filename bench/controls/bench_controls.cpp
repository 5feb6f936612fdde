// The dice and check box paints measured against the copy or fill of the same pixels.

#include "bench/ratio.h"
#include "controls/check3d/check3d_ctrl.h"
#include "controls/dice/dice_ctrl.h"
#include "platform/com/picture_object.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/surface.h"

#include <string>

namespace {

using namespace plat;

com::RefPtr<com::IPictureDisp> face(int n)
{
    // Loads the bitmap numbered 200 + n from the source tree on every call (n = 1 gives
    // bitmap201.bmp) and wraps it as a picture object.
    return com::createPictureObject(
        Picture::loadFile(std::string(QUILLON_SOURCE_DIR) + "/controls/dice/res/bitmap" + std::to_string(200 + n) + ".bmp"));
}

void DicePaint(benchmark::State& state)
{
    // The face source is set for this run only and cleared at the end, so the next benchmark
    // starts without it.
    kvdice::setFaceSource(&face);
    auto die = com::makeRef<kvdice::CKvDiceCtrl>();
    die->setColor<kvdice::CKvDiceCtrl::kTop>(RGB(255, 0, 0));
    Surface target(64, 64);
    Dc dc(target);
    // The value never changes here, unlike DiceRoll, so each paint draws the same face.
    for (auto _ : state) {
        die->draw(dc, Rect{0, 0, 64, 64});
        benchmark::ClobberMemory();
    }
    // Items are pixels: 64 × 64 = 4,096 per paint, the same unit the blit floor reports.
    state.SetItemsProcessed(state.iterations() * 64 * 64);
    kvdice::setFaceSource({});
}
BENCHMARK(DicePaint);

// A new value each time: the face composed and recoloured on every paint.
void DiceRoll(benchmark::State& state)
{
    kvdice::setFaceSource(&face);
    auto die = com::makeRef<kvdice::CKvDiceCtrl>();
    die->setColor<kvdice::CKvDiceCtrl::kTop>(RGB(255, 0, 0));
    Surface target(64, 64);
    Dc dc(target);
    std::int16_t value = 0;
    for (auto _ : state) {
        // Cycles the value through 1..6: value++ % 6 + 1 turns 0 into 1, 5 into 6 and 6 into 1
        // again.
        die->setValue(static_cast<std::int16_t>(value++ % 6 + 1));
        die->draw(dc, Rect{0, 0, 64, 64});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
    kvdice::setFaceSource({});
}
BENCHMARK(DiceRoll);

void FaceBlitFloor(benchmark::State& state)
{
    const Picture source = Picture::loadFile(std::string(QUILLON_SOURCE_DIR) + "/controls/dice/res/bitmap201.bmp");
    Dc mem = Dc::createCompatible(nullptr);
    // The guard keeps the face bitmap selected into mem for the whole loop, so each iteration is
    // only the copy.
    auto guard = mem.select(source.bitmap());
    Surface target(64, 64);
    Dc dc(target);
    for (auto _ : state) {
        dc.bitBlt(0, 0, 64, 64, mem, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(FaceBlitFloor);

// 160 × 32 = 5,120 pixels per item, for both the check box paint and its fill floor.
constexpr int kItemW = 160, kItemH = 32;

void CheckItemPaint(benchmark::State& state)
{
    auto box = com::makeRef<kvchk::CKv3dCheckCtrl>();
    // Checked, with a bevel of 2 and border style 1, so the paint includes more than a flat face.
    box->setValue(1);
    box->setShortValue<kvchk::CKv3dCheckCtrl::kBevelSize>(2);
    box->setShortValue<kvchk::CKv3dCheckCtrl::kBorderStyle>(1);
    Surface target(kItemW, kItemH);
    Dc dc(target);
    for (auto _ : state) {
        box->paintItem(dc, Rect{0, 0, kItemW, kItemH}, kvchk::ItemPaint{});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItemW * kItemH);
}
BENCHMARK(CheckItemPaint);

void ItemFillFloor(benchmark::State& state)
{
    Surface target(kItemW, kItemH);
    Dc dc(target);
    const Brush face(RGB(192, 192, 192));
    for (auto _ : state) {
        // The floor is one solid fill of the item rectangle with a grey brush and nothing else.
        dc.fillRect(Rect{0, 0, kItemW, kItemH}, face);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItemW * kItemH);
}
BENCHMARK(ItemFillFloor);

} // namespace

int main(int argc, char** argv)
{
    const bench::Ratio ratios[] = {
        {"dice_paint_vs_blit", "DicePaint", "FaceBlitFloor"},
        {"dice_roll_vs_blit", "DiceRoll", "FaceBlitFloor"},
        {"check3d_item_vs_fill", "CheckItemPaint", "ItemFillFloor"},
    };
    bench::runWithRatios(argc, argv, ratios);
    return 0;
}
