// Open + save of a large RC project against msgfmt compiling the same strings. Both sides read their
// text from disk and write their result to disk; both are timed as wall time per round.
// Decoding a code page 1252 file to UTF-8 against glibc's iconv doing the same conversion in memory.
#include <benchmark/benchmark.h>

#include "bench/ratio.h"
#include <iconv.h>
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
#include "platform/sys/rc_text.h"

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

// About 8 MB of resource text with an accented letter or a curly quote in most strings, one byte each.
const std::string& cp1252Text() {
    static const std::string text = [] {
        std::string out;
        for (int n = 0; out.size() < 8'000'000; ++n) {
            out += "\tIDS_FRENCH + " + std::to_string(n) + "\t\"\x93" "Caf\xE9\x94 ou th\xE9 \x80 " + textFor(1, n) + "\"\r\n";
        }
        return out;
    }();
    return text;
}

void BM_DecodeCp1252(benchmark::State& state) {
    const std::string& in = cp1252Text();
    for (auto _ : state) {
        plat::sys::RcText out = plat::sys::decodeRcText(in);
        benchmark::DoNotOptimize(out.utf8.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_IconvCp1252(benchmark::State& state) {
    const std::string& in = cp1252Text();
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv has no CP1252");
        return;
    }
    std::string out;
    for (auto _ : state) {
        // Same contract as ours: a fresh output string sized for the worst case (three bytes a byte).
        out.assign(in.size() * 3, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv failed");
            break;
        }
        out.resize(out.size() - dstLeft);
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

BENCHMARK(BM_DecodeCp1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvCp1252)->Unit(benchmark::kMillisecond);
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
    // A ratio names the runs as the library reports them, options included.
    const bench::Ratio ratios[] = {{"rc_open_save", "BM_TramlexOpenSave/min_time:2.000/real_time",
                                    "BM_MsgfmtCompile/min_time:2.000/real_time"},
                                   {"rc_decode_1252", "BM_DecodeCp1252", "BM_IconvCp1252"}};
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Real);
    std::filesystem::remove_all(g_dir);
    if (printed == 0) {
        std::printf("RATIO rc_open_save unavailable\n");  // msgfmt missing, or a filter left a side out
        return 1;
    }
    return 0;
}
