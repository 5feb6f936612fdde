// The file list's refill against `ls -l` on the same folders of 2,040 and 20,000 files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/control_bench.h"
#include "bench/ratio.h"
#include "controls/filelist/filelist_ctrl.h"
#include "platform/sys/clock.h"
#include "platform/ui/window.h"

namespace {

using namespace plat::com;

struct Folder {
    std::string path;
    int files;
};
// files is both the number of files created and the smallest list count refillOn accepts.
Folder g_small{{}, 2040}, g_large{{}, 20000};
RefPtr<kvfilelist::CKvFileListCtrl> g_list;

using bench::RunSite;
using bench::runToDevNull;

// Mixed names (upper and lower case, long and short, with and without extensions), sizes and modes.
void makeFolder(const Folder& f)
{
    static const char* exts[] = {".txt", ".DAT", ".cpp", "", ".tar.gz", ".h", ".Jpeg"};
    static const char* stems[] = {"report", "Image", "a", "build-output-log", "x", "Zeta", "notes"};
    for (int i = 0; i < f.files; ++i) {
        char name[128];
        // For i = 3 this gives stem "build-output-log", number 3 × 7919 = 23757 and no extension:
        // "/build-output-log23757"; i = 4 gives "/x31676.tar.gz".
        std::snprintf(name, sizeof name, "/%s%d%s", stems[(i * 7) % 7 == 0 ? i % 7 : (i / 3) % 7], (i * 7919) % 100003,
                      exts[i % 7]);
        // Every eleventh file (i % 11 == 0) is created read-only, so the modes are mixed.
        const int fd = ::open((f.path + name).c_str(), O_WRONLY | O_CREAT, (i % 11) ? 0644 : 0444);
        if (fd >= 0) {
            // Body sizes run from 0 to 300 bytes: i = 0 is empty and i = 9 gives 333 % 301 = 32.
            const std::string body(static_cast<std::size_t>((i * 37) % 301), 'x');
            if (::write(fd, body.data(), body.size()) < 0) std::perror("write");
            ::close(fd);
        }
    }
}

void refillOn(benchmark::State& state, const Folder& f)
{
    g_list->setPath(f.path);
    for (auto _ : state) {
        // A nonzero return from refill, or fewer entries than files, ends the run with an error.
        if (g_list->refill() != 0 || g_list->listCount() < f.files) {
            state.SkipWithError("the refill came up short");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * f.files);
}

void lsOn(benchmark::State& state, const Folder& f) { bench::runPeer(state, {"ls", "-l", f.path}, f.files); }

void BM_Refill2040(benchmark::State& state) { refillOn(state, g_small); }
void BM_Ls2040(benchmark::State& state) { lsOn(state, g_small); }
void BM_Refill20000(benchmark::State& state) { refillOn(state, g_large); }
void BM_Ls20000(benchmark::State& state) { lsOn(state, g_large); }

BENCHMARK(BM_Refill2040)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ls2040)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Refill20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ls20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QUILLON_BACKEND", "headless", 0);
    plat::sys::Clock::instance().setMode(plat::sys::Clock::Mode::Virtual);
    const bench::ScratchFolders scratch("bench_filelist");
    if (!scratch.ok) return 1;
    g_small.path = scratch.small;
    g_large.path = scratch.large;
    makeFolder(g_small);
    makeFolder(g_large);

    const plat::HWND form = bench::makeForm();
    g_list = makeRef<kvfilelist::CKvFileListCtrl>();
    g_list->setClientSite(makeRef<RunSite>());
    g_list->initNew();
    // A path is set before activation; the large folder is set afterwards to warm its cache.
    g_list->setPath(g_small.path);
    if (!g_list->inPlaceActivate(form, {10, 10, 610, 450}, 1)) return 1;
    g_list->setSorted(2);
    // Warm the cache for both sides.
    runToDevNull({"ls", "-l", g_large.path});
    g_list->setPath(g_large.path);

    const bench::Ratio ratios[] = {
        {"filelist_refill_2040", "BM_Refill2040/real_time", "BM_Ls2040/real_time"},
        {"filelist_refill", "BM_Refill20000/real_time", "BM_Ls20000/real_time"},
    };
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Real);
    // Deactivated and released before the form is destroyed, and scratch removes the folders after
    // that.
    g_list->inPlaceDeactivate();
    g_list = nullptr;
    plat::destroyWindow(form);
    if (printed == 0) {
        std::printf("RATIO filelist_refill unavailable\n");
        return 1;
    }
    return 0;
}
