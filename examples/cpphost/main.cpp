// cpphost: a C++ program of its own hosting a control. It asks the component model for the clock by
// its programmatic identifier (registering the installed modules the first time), puts it on a form
// window of its own and runs the message loop. With --headless it draws into memory, lets the clock
// run a moment, prints the time the clock shows and exits.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"
#include "platform/com/site.h"
#include "platform/res/module.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

using namespace plat;
using namespace plat::com;

namespace {

constexpr std::string_view kClock = "KVCL200.KvClockCtrl.1";

// The least a container offers: run-time mode and a name; no extender, no container object.
class Site final : public Object<IControlSite> {
public:
    bool ambient(DISPID id, Variant& out) override {
        if (id == DISPID_AMBIENT_USERMODE) { out = Variant(true); return true; }
        if (id == DISPID_AMBIENT_DISPLAYNAME) { out = Variant(std::string("Clock1")); return true; }
        return false;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

LRESULT formProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) postQuitMessage(0);
    return defWindowProc(h, m, w, l);
}

// Registers every module of QUILLON_MODULE_PATH (colon-separated) and of the installed module folder.
void registerModules() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("QUILLON_MODULE_PATH")) {
        std::string_view rest = env;
        for (auto colon = rest.find(':');; colon = rest.find(':')) {
            if (colon != 0) dirs.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    dirs.push_back(plat::res::installedModuleDir());
    for (const auto& dir : dirs) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".so") continue;
            const auto module = plat::res::loadLibrary(entry.path().string());
            if (!module) continue;
            if (auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllRegisterServer"))) reg();
        }
    }
}

int toInt(const Variant& v) {
    Variant i;
    return SUCCEEDED(v.tryChangeType(VT_I4, i)) ? i.i4() : -1;
}

} // namespace

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::string_view(argv[1]) == "--headless";
    if (headless) setenv("QUILLON_BACKEND", "headless", 1);

    RefPtr<IDispatch> clock;
    if (FAILED(createObject(kClock, clock))) {
        registerModules();
        if (HRESULT h = createObject(kClock, clock); FAILED(h)) {
            std::fprintf(stderr, "cpphost: cannot create %.*s (error 0x%08X)\n", static_cast<int>(kClock.size()), kClock.data(),
                         static_cast<unsigned>(h));
            return 1;
        }
    }
    RefPtr<IControlObject> control = queryInterface<IControlObject>(clock);
    if (!control) {
        std::fprintf(stderr, "cpphost: the clock is not a control\n");
        return 1;
    }

    WNDCLASS wc;
    wc.lpfnWndProc = &formProc;
    wc.hbrBackground = ClassBackground::solid(0xC0C0C0);
    wc.lpszClassName = "CppHostForm";
    registerClass(wc);
    HWND form = createWindowEx(0, "CppHostForm", "C++ host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 240, 200, 0);
    if (!form) {
        std::fprintf(stderr, "cpphost: cannot create the form window\n");
        return 1;
    }
    auto site = makeRef<Site>();
    control->setClientSite(RefPtr<IControlSite>(site.get()));
    control->initNew();
    if (!control->inPlaceActivate(form, Rect{20, 20, 200, 160})) {
        std::fprintf(stderr, "cpphost: the clock has no window\n");
        return 1;
    }

    int status = 0;
    if (headless) {
        processPendingMessages();
        std::printf("%.*s shows %02d:%02d:%02d\n", static_cast<int>(kClock.size()), kClock.data(), toInt(dispGet(*clock, "Hour")),
                    toInt(dispGet(*clock, "Minute")), toInt(dispGet(*clock, "Second")));
    } else {
        status = runMessageLoop();
    }
    control->inPlaceDeactivate();
    control->setClientSite(nullptr);
    if (isWindow(form)) destroyWindow(form);
    return status;
}
