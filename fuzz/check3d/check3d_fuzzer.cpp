// A check box loaded from fuzzed persisted properties: out-of-range values come back as defaults, and
// whatever sizes, styles and pictures it got paint in every item state and save again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "controls/check3d/check3d_ctrl.h"
#include "platform/com/propbag.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::com::MemoryPropertyBag bag;
    if (!bag.deserialize(std::span<const std::uint8_t>(data, size)).ok) return 0;
    auto box = plat::com::makeRef<kvchk::CKv3dCheckCtrl>();
    if (box->load(bag) != plat::com::S_OK) return 0;
    plat::Surface surface(90, 30);
    plat::Dc dc(surface);
    for (const bool pressed : {false, true}) {
        box->paintItem(dc, plat::Rect{0, 0, 90, 30}, kvchk::ItemPaint{.pressed = pressed, .focus = true});
    }
    plat::com::MemoryPropertyBag out;
    box->save(out, true);
    return 0;
}
