// A die loaded from fuzzed persisted properties: any value, flags and pictures load into a die that
// draws and saves again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "controls/dice/dice_ctrl.h"
#include "platform/com/propbag.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::com::MemoryPropertyBag bag;
    if (!bag.deserialize(std::span<const std::uint8_t>(data, size)).ok) return 0;
    auto die = plat::com::makeRef<kvdice::CKvDiceCtrl>();
    if (die->load(bag) != plat::com::S_OK) return 0;
    plat::Surface surface(80, 40);
    plat::Dc dc(surface);
    die->draw(dc, plat::Rect{0, 0, 80, 40});
    die->setAutoSize(!die->autoSize());
    die->draw(dc, plat::Rect{0, 0, 80, 40});
    plat::com::MemoryPropertyBag out;
    die->save(out, true);
    return 0;
}
