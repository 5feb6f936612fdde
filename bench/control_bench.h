#pragma once
// What a benchmark of a control needs around it: a client site that says "run mode" and reflects
// notifications, a form window that hands them back, scratch folders for it to list, and the peer
// command run with its output discarded.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/site.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

extern char** environ;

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

// Runs a command in the C locale with its standard output sent to /dev/null; true when it exits 0.
inline bool runToDevNull(const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) envp.push_back(*e);
    }
    std::string cLocale = "LC_ALL=C";
    envp.push_back(cLocale.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
