// Folder enumeration with attributes, sizes and times against `ls -l` on the same 10,000 files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "bench/spawn.h"
#include "platform/fs/find.h"

namespace {

constexpr int kFiles = 10000;
std::string g_dir;
std::string g_self;

void makeFolder()
{
    // Names run from file00000 to file09999. An index divisible by 3 gets .dat and the rest get
    // .txt. One divisible by 7 is created read-only. Example: i = 21 gives file00021.dat, mode
    // 0444, 21 bytes; i = 100 gives file00100.txt, mode 0644, 3 bytes.
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/file%05d.%s", i, (i % 3) ? "txt" : "dat");
        // The mode governs only later opens, so the write-only descriptor of a newly created
        // read-only file still writes. A file that fails to open is skipped, which leaves the
        // folder short and makes the benchmarks report an error.
        const int fd = ::open((g_dir + name).c_str(), O_WRONLY | O_CREAT, (i % 7) ? 0644 : 0444);
        if (fd >= 0) {
            // Sizes cycle from 0 to 96 bytes (i % 97), so the listing carries varied sizes.
            const std::string body(static_cast<std::size_t>(i % 97), 'x');
            if (::write(fd, body.data(), body.size()) < 0) std::perror("write");
            ::close(fd);
        }
    }
}

// The enumeration the file list control makes; returns the number of entries.
long enumerate(const std::string& dir, FILE* out)
{
    plat::fs::_finddata_t d;
    const auto h = plat::fs::_findfirst(dir + "/*.*", &d);
    // A failed first call counts as an empty folder.
    if (h == -1) return 0;
    long n = 0;
    do {
        ++n;
        if (out) {
            // Six dashes plus the terminator. At most five letters are written, so the string
            // stays terminated. Set bits fill from the left in a fixed order, so bits 0x20 and
            // 0x01 give "ar----".
            char attrib[7] = "------";
            int k = 0;
            if (d.attrib & 0x20) attrib[k++] = 'a';
            if (d.attrib & 0x10) attrib[k++] = 'd';
            if (d.attrib & 0x04) attrib[k++] = 's';
            if (d.attrib & 0x02) attrib[k++] = 'h';
            if (d.attrib & 0x01) attrib[k++] = 'r';
            std::fprintf(out, "%s %s %lld %lld\n", attrib, d.name.c_str(), static_cast<long long>(d.size),
                         static_cast<long long>(d.time_write));
        }
        // Keeps the size read alive when nothing is printed, so the counting-only pass still
        // touches each entry's data.
        benchmark::DoNotOptimize(d.size);
    } while (plat::fs::_findnext(h, &d) == 0);
    plat::fs::_findclose(h);
    return n;
}

using bench::runToDevNull;

void BM_FindFirstNext(benchmark::State& state)
{
    for (auto _ : state) {
        // Fewer than kFiles entries means the folder or the enumeration is incomplete, and the
        // time would not compare with ls.
        if (enumerate(g_dir, nullptr) < kFiles) state.SkipWithError("enumeration came up short");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_FindFirstNextProcess(benchmark::State& state)
{
    for (auto _ : state) {
        // Runs this same binary in its --enumerate mode, so process start-up is paid just as ls
        // pays it. Real time is used because the work happens in the child.
        if (!runToDevNull({g_self, "--enumerate", g_dir}, {})) {
            state.SkipWithError("enumeration process failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_LsLong(benchmark::State& state)
{
    for (auto _ : state) {
        // LC_ALL=C gives ls byte-order collation, and the +%s style prints times as raw seconds,
        // as enumerate prints them.
        if (!runToDevNull({"ls", "-l", "--time-style=+%s", g_dir}, {"LC_ALL=C"})) {
            state.SkipWithError("ls failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_FindFirstNext)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindFirstNextProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LsLong)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Child mode for BM_FindFirstNextProcess: it prints the listing and exits before any folder is
    // made, with status 1 when nothing was found.
    if (argc == 3 && std::strcmp(argv[1], "--enumerate") == 0) {
        FILE* out = stdout;
        return enumerate(argv[2], out) > 0 ? 0 : 1;
    }
    // Resolved once so every child spawn runs this exact binary.
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    char pattern[] = "/tmp/bench_fs-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    g_dir = pattern;
    makeFolder();
    enumerate(g_dir, nullptr); // warm the cache for both sides
    // Same folder on both sides, so the throughput ratio is the inverse ratio of the wall times.
    const bench::Ratio ratios[] = {
        {"fs_enumerate", "BM_FindFirstNext/real_time", "BM_LsLong/real_time"},
        {"fs_enumerate_process", "BM_FindFirstNextProcess/real_time", "BM_LsLong/real_time"},
    };
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Real);
    // The folder is removed before the result is checked, so it goes in both outcomes.
    std::filesystem::remove_all(g_dir);
    if (printed == 0) {
        std::printf("RATIO fs_enumerate unavailable\n");
        return 1;
    }
    return 0;
}
