// Open + save of a large RC project against msgfmt compiling the same strings. Both sides read their
// text from disk and write their result to disk; both are timed as wall time per round.
#include <benchmark/benchmark.h>

#include "bench/ratio.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "editor/model/escape_table.h"
#include "editor/model/rc_project.h"

extern char** environ;

namespace {

constexpr int kStrings = 100000;
const std::vector<std::string> kLanguages = {"DEFAULT", "FRENCH", "GERMAN"};

std::filesystem::path g_dir;

std::string textFor(int language, int n) {
    static const char* words[] = {"Open", "the", "file", "Save", "changes", "before", "closing?", "Cancel",
                                  "Name:", "\"quoted\"", "tab\there", "line\nbreak", "path\\name", "value"};
    std::string text = std::to_string(language) + ":";
    for (int k = 0; k < 6; ++k) {
        text += words[(n * 7 + k * 3 + language) % 14];
        text += ' ';
    }
    text += std::to_string(n);
    return text;
}

// msgfmt's C-string escapes for .po files.
std::string poQuote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

void makeInputs() {
    std::string rc;
    for (std::size_t l = 0; l < kLanguages.size(); ++l) {
        rc += "STRINGTABLE\r\nLANGUAGE CTRY_" + kLanguages[l] + ", 0\r\nBEGIN\r\n";
        std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        for (int n = 0; n < kStrings; ++n) {  // 00000 to 99999: every number the field holds
            std::string text = textFor(static_cast<int>(l), n);
            char number[16];  // room for any int: the compiler cannot see that n stays below 100000
            std::snprintf(number, sizeof number, "%05d", n);
            rc += "\tIDS_" + kLanguages[l] + " + " + number + "\t\"" + tramlex::EscapeTable::escape(text) + "\"\r\n";
            po += std::string("msgid \"s") + number + "\"\nmsgstr " + poQuote(text) + "\n\n";
        }
        rc += "END\r\n";
        std::ofstream(g_dir / (kLanguages[l] + ".po"), std::ios::binary) << po;
    }
    std::ofstream(g_dir / "input.rc", std::ios::binary) << rc;
}

void BM_TramlexOpenSave(benchmark::State& state) {
    const std::string in = (g_dir / "input.rc").string();
    const std::string out = (g_dir / "output.rc").string();
    for (auto _ : state) {
        tramlex::RcProject project;
        project.open(in);
        project.save(out);
        benchmark::DoNotOptimize(project.tables().size());
    }
    state.SetItemsProcessed(state.iterations() * kStrings * static_cast<int64_t>(kLanguages.size()));
}

void BM_MsgfmtCompile(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& language : kLanguages) {
            std::string po = (g_dir / (language + ".po")).string();
            std::string mo = (g_dir / (language + ".mo")).string();
            std::vector<char*> argv = {const_cast<char*>("msgfmt"), const_cast<char*>("-o"), mo.data(), po.data(),
                                       nullptr};
            pid_t pid;
            if (posix_spawnp(&pid, "msgfmt", nullptr, nullptr, argv.data(), environ) != 0) {
                state.SkipWithError("msgfmt cannot be started");
                return;
            }
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                state.SkipWithError("msgfmt failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kStrings * static_cast<int64_t>(kLanguages.size()));
}

BENCHMARK(BM_TramlexOpenSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_MsgfmtCompile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/bench_rc-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    g_dir = pattern;
    makeInputs();
    // Same strings on both sides, so the throughput ratio is the inverse ratio of the wall times (the
    // peer is another process).
    const bench::Ratio ratios[] = {{"rc_open_save", "BM_TramlexOpenSave", "BM_MsgfmtCompile"}};
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Real);
    std::filesystem::remove_all(g_dir);
    if (printed == 0) {
        std::printf("RATIO rc_open_save unavailable\n");
        return 1;
    }
    return 0;
}
