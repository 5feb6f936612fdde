// The directory control building its list against `ls -1` on the same folders of 2,000 and 20,000
// subdirectories.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "controls/dirlist/dir_ctrl.h"
#include "platform/com/site.h"
#include "platform/sys/clock.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

extern char** environ;

namespace {

using namespace plat::com;

struct Folder {
    std::string path;
    int dirs;
};
Folder g_small{{}, 2000}, g_large{{}, 20000};
RefPtr<kvdir::CKv3dDirCtrl> g_dir;

class RunSite : public Object<IControlSite> {
public:
    bool ambient(DISPID id, Variant& out) override
    {
        if (id != DISPID_AMBIENT_USERMODE && id != DISPID_AMBIENT_MESSAGEREFLECT) return false;
        out = Variant(true);
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

plat::LRESULT containerProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    if (plat::LRESULT r = 0; plat::reflectMessage(h, m, w, l, r)) return r;
    return plat::defWindowProc(h, m, w, l);
}

// Mixed names: upper and lower case, long and short, some with dots.
void makeFolder(const Folder& f)
{
    static const char* stems[] = {"src", "Build", "a", "release-candidate-notes", "x.d", "Zeta", "photos.2024"};
    for (int i = 0; i < f.dirs; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "/%s%d", stems[i % 7], (i * 7919) % 100003);
        ::mkdir((f.path + name).c_str(), 0755);
    }
}

bool runToDevNull(const std::vector<std::string>& args)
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

void buildOn(benchmark::State& state, const Folder& f)
{
    g_dir->setPath(f.path);
    for (auto _ : state) {
        g_dir->refreshList();
        if (g_dir->listCount() < f.dirs) {
            state.SkipWithError("the list came up short");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * f.dirs);
}

void lsOn(benchmark::State& state, const Folder& f)
{
    for (auto _ : state) {
        if (!runToDevNull({"ls", "-1", f.path})) {
            state.SkipWithError("ls failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * f.dirs);
}

void BM_Build2000(benchmark::State& state) { buildOn(state, g_small); }
void BM_Ls2000(benchmark::State& state) { lsOn(state, g_small); }
void BM_Build20000(benchmark::State& state) { buildOn(state, g_large); }
void BM_Ls20000(benchmark::State& state) { lsOn(state, g_large); }

BENCHMARK(BM_Build2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ls2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ls20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QUILLON_BACKEND", "headless", 0);
    plat::sys::Clock::instance().setMode(plat::sys::Clock::Mode::Virtual);
    char base[] = "/tmp/bench_dirlist-XXXXXX";
    if (::mkdtemp(base) == nullptr) return 1;
    g_small.path = std::string(base) + "/small";
    g_large.path = std::string(base) + "/large";
    std::filesystem::create_directories(g_small.path);
    std::filesystem::create_directories(g_large.path);
    makeFolder(g_small);
    makeFolder(g_large);

    plat::WNDCLASS wc;
    wc.lpfnWndProc = &containerProc;
    wc.lpszClassName = "BenchContainer";
    plat::registerClass(wc);
    const plat::HWND form = plat::createWindowEx(0, "BenchContainer", "Bench", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, 0, 0, 640, 480, 0);
    g_dir = makeRef<kvdir::CKv3dDirCtrl>();
    g_dir->setClientSite(makeRef<RunSite>());
    g_dir->initNew();
    if (!g_dir->inPlaceActivate(form, {10, 10, 610, 450}, 1)) return 1;
    // Warm the cache for both sides.
    runToDevNull({"ls", "-1", g_large.path});
    g_dir->setPath(g_large.path);

    const bench::Ratio ratios[] = {
        {"dirlist_build_2000", "BM_Build2000/real_time", "BM_Ls2000/real_time"},
        {"dirlist_build", "BM_Build20000/real_time", "BM_Ls20000/real_time"},
    };
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Real);
    g_dir->inPlaceDeactivate();
    g_dir = nullptr;
    plat::destroyWindow(form);
    std::filesystem::remove_all(base);
    if (printed == 0) {
        std::printf("RATIO dirlist_build unavailable\n");
        return 1;
    }
    return 0;
}
