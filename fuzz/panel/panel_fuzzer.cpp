// A marquee and an animate control loaded from the same fuzzed persisted properties: loading brings
// stored values into range (frame count, playing range, insets of any size), drawing and ticking cope
// with whatever came in, and the result saves again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "controls/animate/animate_ctrl.h"
#include "controls/marquee/marquee_ctrl.h"
#include "platform/com/propbag.h"
#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

namespace {

using namespace plat::com;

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

template <class Ctrl>
void exercise(MemoryPropertyBag& bag, RunSite& site)
{
    auto ctl = makeRef<Ctrl>();
    ctl->setClientSite(RefPtr<IControlSite>(&site));
    if (ctl->load(bag) == S_OK) {
        plat::Surface surface(64, 48);
        plat::Dc dc(surface);
        for (int i = 0; i < 3; ++i) {
            ctl->onTick();
            ctl->draw(dc, plat::Rect{0, 0, 64, 48});
        }
        MemoryPropertyBag out;
        ctl->save(out, true);
    }
    ctl->setClientSite(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryPropertyBag bag;
    if (!bag.deserialize(std::span<const std::uint8_t>(data, size)).ok) return 0;
    auto site = makeRef<RunSite>();
    exercise<kvmarquee::CKvMarqueCtrl>(bag, *site);
    exercise<kvanimate::CKvAnimatCtrl>(bag, *site);
    return 0;
}
