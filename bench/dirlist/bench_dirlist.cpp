// The directory control building its list against `ls -1` on the same folders of 2,000 and 20,000
// subdirectories.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/control_bench.h"
#include "bench/ratio.h"
#include "controls/dirlist/dir_ctrl.h"
#include "platform/sys/clock.h"
#include "platform/ui/window.h"

namespace {

using namespace plat::com;

struct Folder {
    std::string path;
    int dirs;
};
// dirs is both the number of folders created and the smallest list count buildOn accepts.
Folder g_small{{}, 2000}, g_large{{}, 20000};
// Shared by all four benchmarks; created, activated and released in main.
RefPtr<kvdir::CKv3dDirCtrl> g_dir;

using bench::RunSite;
using bench::runToDevNull;

// Mixed names: upper and lower case, long and short, some with dots.
void makeFolder(const Folder& f)
{
    static const char* stems[] = {"src", "Build", "a", "release-candidate-notes", "x.d", "Zeta", "photos.2024"};
    for (int i = 0; i < f.dirs; ++i) {
        char name[128];
        // The name is a stem plus (i × 7919) % 100003, so i = 0 gives "/src0" and i = 1 gives
        // "/Build7919"; mkdir failures are ignored.
        std::snprintf(name, sizeof name, "/%s%d", stems[i % 7], (i * 7919) % 100003);
        ::mkdir((f.path + name).c_str(), 0755);
    }
}

void buildOn(benchmark::State& state, const Folder& f)
{
    // The path is set once, and each iteration rebuilds the list for that same folder.
    g_dir->setPath(f.path);
    for (auto _ : state) {
        g_dir->refreshList();
        // A count below the folder count stops the benchmark with an error; a larger count is
        // accepted.
        if (g_dir->listCount() < f.dirs) {
            state.SkipWithError("the list came up short");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * f.dirs);
}

void lsOn(benchmark::State& state, const Folder& f) { bench::runPeer(state, {"ls", "-1", f.path}, f.dirs); }

void BM_Build2000(benchmark::State& state) { buildOn(state, g_small); }
void BM_Ls2000(benchmark::State& state) { lsOn(state, g_small); }
void BM_Build20000(benchmark::State& state) { buildOn(state, g_large); }
void BM_Ls20000(benchmark::State& state) { lsOn(state, g_large); }

// Wall time, so the work in the ls child process counts; it also adds the "/real_time" suffix the
// ratio names use.
BENCHMARK(BM_Build2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ls2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Build20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ls20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QUILLON_BACKEND", "headless", 0);
    plat::sys::Clock::instance().setMode(plat::sys::Clock::Mode::Virtual);
    // The guard removes both folders on every way out of main, including the early returns.
    const bench::ScratchFolders scratch("bench_dirlist");
    if (!scratch.ok) return 1;
    g_small.path = scratch.small;
    g_large.path = scratch.large;
    makeFolder(g_small);
    makeFolder(g_large);

    const plat::HWND form = bench::makeForm();
    g_dir = makeRef<kvdir::CKv3dDirCtrl>();
    // The site answers the user-mode and message-reflect ambients with true and is in place before
    // initNew.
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
    // The control is deactivated and released before its form window is destroyed.
    g_dir->inPlaceDeactivate();
    g_dir = nullptr;
    plat::destroyWindow(form);
    if (printed == 0) {
        std::printf("RATIO dirlist_build unavailable\n");
        return 1;
    }
    return 0;
}
