// A dial loaded from fuzzed persisted properties: loading repairs what the setters would refuse, the
// dial draws, turns under a press, a drag and the keys, and saves again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "controls/dial/dial_ctrl.h"
#include "platform/com/picture_object.h"
#include "platform/com/propbag.h"
#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

using namespace plat::com;

// Reports run mode for the user-mode ambient and nothing else; the other callbacks do nothing.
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

// The parent uses only default handling and reflects nothing back to the dial.
plat::LRESULT parentProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) { return plat::defWindowProc(h, m, w, l); }

plat::HWND parentWindow()
{
    // The window class and parent are made once per process and reused for every input.
    static const plat::HWND parent = [] {
        plat::WNDCLASS wc;
        wc.lpfnWndProc = &parentProc;
        wc.lpszClassName = "DialFuzzParent";
        plat::registerClass(wc);
        return plat::createWindowEx(0, "DialFuzzParent", "", plat::WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, 0, 0, nullptr);
    }();
    return parent;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The loader is installed before the bag is read, so picture properties in the input can be
    // decoded during load.
    installPictureLoader();
    MemoryPropertyBag bag;
    if (!bag.deserialize(std::span<const std::uint8_t>(data, size)).ok) return 0;
    auto site = makeRef<RunSite>();
    auto dial = makeRef<kvdial::CKvDialCtrl>();
    dial->setClientSite(RefPtr<IControlSite>(site.get()));
    if (dial->load(bag) != S_OK) return 0;
    plat::Surface surface(64, 48);
    plat::Dc dc(surface);
    dial->draw(dc, plat::Rect{0, 0, 64, 48});
    // The input steps run only when activation gives a window; a null handle skips straight to
    // saving.
    if (const plat::HWND w = dial->inPlaceActivate(parentWindow(), plat::Rect{0, 0, 64, 48})) {
        // The press lands at the top centre of the 64x48 area, the drag moves toward the left
        // middle, and the release comes at the bottom-right corner.
        plat::sendMessage(w, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MAKELPARAM(32, 4));
        plat::sendMessage(w, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::MAKELPARAM(5, 24));
        plat::sendMessage(w, plat::WM_LBUTTONUP, 0, plat::MAKELPARAM(63, 47));
        // Eight consecutive key codes are sent, each as a key-down with no matching key-up.
        for (plat::WPARAM key : {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}) plat::sendMessage(w, plat::WM_KEYDOWN, key, 0);
        // The dial is deactivated before saving, so the save runs without a window.
        dial->inPlaceDeactivate();
    }
    MemoryPropertyBag out;
    dial->save(out, true);
    dial->setClientSite(nullptr);
    return 0;
}
