// The list box's sorted insertion and prefix search against standard containers doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/window.h"

namespace {

constexpr int kWords = 10000;
constexpr int kSearches = 1000;
std::vector<std::string> g_words;
// Both lists are filled by makeWords in main before any benchmark runs.
std::vector<std::string> g_prefixes;

unsigned char fold(unsigned char c)
{
    // Only ASCII capitals are folded: 'Q' (81) becomes 'q' (113); any other byte stays as it is.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

struct FoldLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        // Orders words without regard to ASCII case, so "Apple" and "apple" compare equal.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y)); });
    }
};

bool startsFolded(const std::string& text, const std::string& prefix)
{
    // A prefix longer than the text never matches; an empty prefix always does.
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (fold(static_cast<unsigned char>(text[i])) != fold(static_cast<unsigned char>(prefix[i]))) return false;
    return true;
}

void makeWords()
{
    // A fixed seed, so every run sorts and searches the same words.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> len(3, 14);
    std::uniform_int_distribution<int> letter(0, 51);
    for (int i = 0; i < kWords; ++i) {
        std::string w;
        for (int n = len(rng); n > 0; --n) {
            const int l = letter(rng);
            // Values 0 to 25 give lowercase letters and 26 to 51 give capitals: 30 gives 'A' + 4 =
            // 'E'.
            w += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
        }
        g_words.push_back(w);
    }
    // Three-letter prefixes of every seventh word; i * 7 reaches at most 6993, and each word has
    // at least 3 letters.
    for (int i = 0; i < kSearches; ++i) g_prefixes.push_back(g_words[static_cast<std::size_t>(i * 7 % kWords)].substr(0, 3));
}

plat::HWND makeList()
{
    return plat::createWindowEx(0, "LISTBOX", "", plat::WS_POPUP | plat::LBS_SORT | plat::LBS_HASSTRINGS, 0, 0, 200, 300, 0);
}

void fill(plat::HWND lb)
{
    // Redraw is switched off before the adds, so the fill times insertion without repainting.
    plat::sendMessage(lb, plat::WM_SETREDRAW, plat::FALSE);
    for (const std::string& w : g_words) plat::sendMessage(lb, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(w.c_str()));
}

void BM_ListBoxSortedFill(benchmark::State& state)
{
    const plat::HWND lb = makeList();
    for (auto _ : state) {
        fill(lb);
        benchmark::DoNotOptimize(plat::sendMessage(lb, plat::LB_GETCOUNT));
        // Emptied after each pass, so every fill starts from an empty list.
        plat::sendMessage(lb, plat::LB_RESETCONTENT);
    }
    plat::destroyWindow(lb);
}

void BM_MultisetFill(benchmark::State& state)
{
    for (auto _ : state) {
        // A multiset rather than a set, so words that fold to the same key are all kept, as the
        // list box keeps them.
        std::multiset<std::string, FoldLess> set;
        for (const std::string& w : g_words) set.insert(w);
        benchmark::DoNotOptimize(set.size());
    }
}

void BM_ListBoxFindPrefix(benchmark::State& state)
{
    const plat::HWND lb = makeList();
    // Filled once before the loop, so only the searches are timed.
    fill(lb);
    for (auto _ : state)
        for (const std::string& p : g_prefixes)
            benchmark::DoNotOptimize(plat::sendMessage(lb, plat::LB_FINDSTRING, static_cast<plat::WPARAM>(-1),
                                                       reinterpret_cast<plat::LPARAM>(p.c_str())));
    plat::destroyWindow(lb);
}

void BM_VectorFindPrefix(benchmark::State& state)
{
    std::vector<std::string> sorted(g_words);
    // Sorted once outside the timing; find_if then scans from the start and stops at the first
    // match in folded order.
    std::stable_sort(sorted.begin(), sorted.end(), FoldLess());
    for (auto _ : state)
        for (const std::string& p : g_prefixes) {
            auto it = std::find_if(sorted.begin(), sorted.end(), [&](const std::string& w) { return startsFolded(w, p); });
            benchmark::DoNotOptimize(it);
        }
}

BENCHMARK(BM_ListBoxSortedFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultisetFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBoxFindPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorFindPrefix)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps any QUILLON_BACKEND the caller already set.
    setenv("QUILLON_BACKEND", "headless", 0);
    makeWords();
    const bench::Ratio ratios[] = {
        {"listbox_sorted_fill", "BM_ListBoxSortedFill", "BM_MultisetFill"},
        {"listbox_find_prefix", "BM_ListBoxFindPrefix", "BM_VectorFindPrefix"},
    };
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Cpu);
    // Zero printed means neither pair had both of its runs, for example when a filter left one
    // side out.
    if (printed == 0) {
        std::printf("RATIO listbox_sorted_fill unavailable\n");
        return 1;
    }
    return 0;
}
