#pragma once
// What every benchmark program ends with: one plain "RATIO <metric> <ours / peer>" line per pair of
// benchmarks, after the table, each on a line of its own. Readers anchor on "^RATIO", so no terminal
// code may precede one: the console table's colour codes (on when standard output is a terminal, or
// when --benchmark_color asks) end with a reset written after the table's last line break, so the
// ratios start on a fresh line of their own.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A metric: the throughput of `ours` divided by that of `peer` (same work per iteration on both sides).
struct Ratio {
    std::string metric;
    std::string ours;
    std::string peer;
};

enum class Timing { Cpu, Real };

// Keeps each benchmark's throughput (iterations per second) while the console table prints. With
// repetitions the median speaks for a benchmark; a single run speaks for itself.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(bool colour, Timing timing)
        : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular), m_timing(timing) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const double time = m_timing == Timing::Cpu ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
            const double secs = time * benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (secs <= 0) continue;
            // A ratio names a benchmark as registered; the run's full name adds settings such as
            // "/min_time:2.000/real_time", so both are kept.
            for (const std::string& name : {r.run_name.str(), r.run_name.function_name}) {
                if (r.run_type == Run::RT_Aggregate) {
                    if (r.aggregate_name == "median") m_throughput[name] = 1.0 / secs;
                } else if (!m_throughput.count(name)) {
                    m_throughput[name] = 1.0 / secs;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the ratios whose two benchmarks both ran; returns how many it printed.
    int printRatios(std::span<const Ratio> ratios)
    {
        std::ostream& out = GetOutputStream();
        out << '\n';
        int printed = 0;
        for (const Ratio& r : ratios) {
            const auto a = m_throughput.find(r.ours), b = m_throughput.find(r.peer);
            if (a == m_throughput.end() || b == m_throughput.end()) continue;
            char value[32];
            std::snprintf(value, sizeof value, "%.3f", a->second / b->second);
            out << "RATIO " << r.metric << ' ' << value << '\n';
            ++printed;
        }
        out.flush();
        return printed;
    }

private:
    Timing m_timing;
    std::map<std::string, double> m_throughput;
};

// Colour for the table as the benchmark library would choose it: --benchmark_color=true/false, else
// only when standard output is a terminal.
inline bool wantColour(int argc, char** argv)
{
    constexpr std::string_view flag = "--benchmark_color=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.substr(0, flag.size()) != flag) continue;
        const std::string_view v = a.substr(flag.size());
        if (v == "true" || v == "yes" || v == "1") return true;
        if (v == "false" || v == "no" || v == "0") return false;
    }
    return isatty(STDOUT_FILENO) != 0;
}

// Runs the benchmarks selected on the command line and prints the ratios; returns how many it printed.
inline int runWithRatios(int argc, char** argv, std::span<const Ratio> ratios, Timing timing = Timing::Cpu)
{
    const bool colour = wantColour(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(colour, timing);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int printed = reporter.printRatios(ratios);
    benchmark::Shutdown();
    return printed;
}

} // namespace bench
