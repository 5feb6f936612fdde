// A clock loaded from fuzzed persisted properties: loading repairs what the setters would refuse,
// drawing copes with any boxes, and the result saves again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "controls/clock/clock_ctrl.h"
#include "platform/com/propbag.h"
#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

namespace {

using namespace plat::com;

// Answers only the user-mode ambient, as true, so the clock behaves as at run time. Every other
// ambient is reported unknown, and the remaining callbacks do nothing.
class RunSite : public Object<IControlSite> {
public:
    bool ambient(DISPID id, Variant& out) override
    {
        if (id != DISPID_AMBIENT_USERMODE) return false;
        out = Variant(true);
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryPropertyBag bag;
    if (!bag.deserialize(std::span<const std::uint8_t>(data, size)).ok) return 0;
    auto site = makeRef<RunSite>();
    auto clock = makeRef<kvclock::CKvClockCtrl>();
    // The site is attached before loading, so any ambient query made during load sees run mode.
    clock->setClientSite(RefPtr<IControlSite>(site.get()));
    if (clock->load(bag) != S_OK) return 0;
    plat::Surface surface(64, 48);
    plat::Dc dc(surface);
    // The clock draws into a surface of fixed size, whatever sizes the bag gave it.
    clock->draw(dc, plat::Rect{0, 0, 64, 48});
    MemoryPropertyBag out;
    clock->save(out, true);
    // The site is detached before both references go out of scope.
    clock->setClientSite(nullptr);
    return 0;
}
