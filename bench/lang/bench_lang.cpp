// The language file control's lookups against gettext on the same strings, and its index build
// against a plain read of the RC file.

#include "bench/ratio.h"
#include "controls/language/lang_file.h"

#include <benchmark/benchmark.h>

#include <libintl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kStrings = 20000;
// The lookup sequence is drawn once and shared by both lookup benchmarks.
constexpr int kLookups = 100000;
std::filesystem::path g_dir;
std::vector<int> g_numbers;
// Entry n - 1 holds the gettext key of string n, for example "s00001" for 1.
std::vector<std::string> g_ids;

std::string textFor(int n) { return "Localized text number " + std::to_string(n) + " for the benchmark"; }

bool makeInputs()
{
    // A string table with CRLF line endings. Each entry is "IDS_BENCH + 00001" followed by the
    // quoted text.
    std::string rc = "// generated\r\n FILEVERSION 1,0,0,1\r\nSTRINGTABLE\r\nBEGIN\r\n";
    // The empty msgid carries the catalogue header declaring UTF-8.
    std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (int n = 1; n <= kStrings; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", n);
        rc += std::string("\tIDS_BENCH + ") + number + "\t\"" + textFor(n) + "\"\r\n";
        po += std::string("msgid \"s") + number + "\"\nmsgstr \"" + textFor(n) + "\"\n\n";
        g_ids.push_back(std::string("s") + number);
    }
    rc += "END\r\n";
    std::ofstream(g_dir / "bench.rc", std::ios::binary) << rc;
    std::ofstream(g_dir / "bench.po", std::ios::binary) << po;
    std::filesystem::create_directories(g_dir / "xx" / "LC_MESSAGES");
    // The path follows bindtextdomain's layout under g_dir, catalogue "xx", domain "qlbench", so
    // setUpGettext finds it.
    std::string mo = (g_dir / "xx" / "LC_MESSAGES" / "qlbench.mo").string();
    std::string in = (g_dir / "bench.po").string();
    std::vector<char*> argv = {const_cast<char*>("msgfmt"), const_cast<char*>("-o"), mo.data(), in.data(), nullptr};
    pid_t pid;
    // msgfmt is looked up on PATH; if it is missing, setup fails and main prints the unavailable
    // line.
    if (posix_spawnp(&pid, "msgfmt", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash or a non-zero exit from msgfmt counts as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;

    // The fixed seed keeps the same sequence every run.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> pick(1, kStrings);
    for (int i = 0; i < kLookups; ++i) g_numbers.push_back(pick(random));
    return true;
}

bool setUpGettext()
{
    // gettext translates only outside the "C" locale; LANGUAGE then selects our catalogue "xx".
    if (!std::setlocale(LC_ALL, "C.UTF-8") && !std::setlocale(LC_ALL, "en_US.UTF-8")) return false;
    ::setenv("LANGUAGE", "xx", 1);
    ::bindtextdomain("qlbench", g_dir.c_str());
    ::bind_textdomain_codeset("qlbench", "UTF-8");
    ::textdomain("qlbench");
    // gettext hands back the key itself when no translation is found, so a catalogue that did not
    // load shows up as a mismatch here.
    return textFor(1) == ::gettext(g_ids[0].c_str()) && textFor(kStrings) == ::gettext(g_ids.back().c_str());
}

void openControl(zblang::CZbLang1Ctrl& control)
{
    // The file is set before the language id.
    control.setLanguageFile((g_dir / "bench.rc").string());
    control.setLanguageId("BENCH");
}

void BM_ZbLangLookup(benchmark::State& state)
{
    auto owner = plat::com::makeRef<zblang::CZbLang1Ctrl>();
    auto& control = *owner;
    openControl(control);
    // Checked once before timing, so a control that cannot read the file is reported instead of
    // timed.
    if (control.rc(1) != textFor(1)) {
        state.SkipWithError("the control does not read the strings");
        return;
    }
    for (auto _ : state) {
        std::size_t total = 0;
        // Summing the sizes keeps each returned string in use.
        for (const int n : g_numbers) total += control.rc(n).size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_GettextLookup(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t total = 0;
        // The same work as RC: a string the caller owns.
        for (const int n : g_numbers) total += std::string(::gettext(g_ids[static_cast<std::size_t>(n - 1)].c_str())).size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_ZbLangIndexBuild(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh control per iteration, so every pass reads and indexes the file again.
        auto control = plat::com::makeRef<zblang::CZbLang1Ctrl>();
        openControl(*control);
        benchmark::DoNotOptimize(control->index().size());
    }
}

void BM_ReadFile(benchmark::State& state)
{
    const std::string path = (g_dir / "bench.rc").string();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file into memory, the floor for any index build over it.
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(BM_ZbLangLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GettextLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZbLangIndexBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/bench_lang-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    g_dir = pattern;
    if (!makeInputs() || !setUpGettext()) {
        std::filesystem::remove_all(g_dir);
        std::printf("RATIO lang_lookup unavailable\n");
        return 1;
    }
    const bench::Ratio ratios[] = {{"lang_lookup", "BM_ZbLangLookup", "BM_GettextLookup"},
                                   {"lang_open", "BM_ZbLangIndexBuild", "BM_ReadFile"}};
    // CPU time suits these runs because all the work happens in this process.
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Cpu);
    std::filesystem::remove_all(g_dir);
    // Success needs both ratios printed.
    return printed == 2 ? 0 : 1;
}
