#pragma once
// What a benchmark of a control needs around it: a client site that says "run mode" and reflects
// notifications, a form window that hands them back, scratch folders for it to list, and the peer
// command run with its output discarded.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "platform/com/site.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace bench {

class RunSite : public plat::com::Object<plat::com::IControlSite> {
public:
    bool ambient(plat::com::DISPID id, plat::com::Variant& out) override
    {
        if (id != plat::com::DISPID_AMBIENT_USERMODE && id != plat::com::DISPID_AMBIENT_MESSAGEREFLECT) return false;
        out = plat::com::Variant(true);
        return true;
    }
    plat::com::RefPtr<plat::com::IDispatch> extender() override { return nullptr; }
    plat::com::RefPtr<plat::com::IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

inline plat::LRESULT reflectingProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    if (plat::LRESULT r = 0; plat::reflectMessage(h, m, w, l, r)) return r;
    return plat::defWindowProc(h, m, w, l);
}

// A visible 640×480 form whose procedure reflects notifications to the controls on it.
inline plat::HWND makeForm()
{
    plat::WNDCLASS wc;
    wc.lpfnWndProc = &reflectingProc;
    wc.lpszClassName = "BenchContainer";
    plat::registerClass(wc);
    return plat::createWindowEx(0, "BenchContainer", "Bench", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, 0, 0, 640, 480, 0);
}

// Times the peer command: `items` entries' worth of work per run.
inline void runPeer(benchmark::State& state, const std::vector<std::string>& args, int items)
{
    for (auto _ : state) {
        if (!runToDevNull(args)) {
            state.SkipWithError("the peer command failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * items);
}

// A fresh folder under /tmp holding two empty folders, "small" and "large", for the benchmark to fill;
// removed with everything in it when the guard goes. `ok` is false when it could not be made.
struct ScratchFolders {
    std::string base, small, large;
    bool ok = false;

    explicit ScratchFolders(const std::string& name)
    {
        std::string pattern = "/tmp/" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        base = pattern;
        small = base + "/small";
        large = base + "/large";
        std::error_code ec;
        ok = std::filesystem::create_directory(small, ec) && std::filesystem::create_directory(large, ec);
    }
    ~ScratchFolders()
    {
        std::error_code ec;
        if (!base.empty()) std::filesystem::remove_all(base, ec);
    }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;
};

} // namespace bench
