#pragma once
// Paired rounds for a noisy machine: ours and the peer run back to back (A B A B …), each round with the
// same fixed number of iterations on both sides, and a metric's ratio is the median of the per-round
// ratios. A burst of load from elsewhere then lands on one pair, not on one side of every comparison,
// and the median drops it.

#include "bench/ratio.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// One comparison: two functions doing the same work per iteration.
struct PairedMetric {
    std::string metric;
    std::function<void(benchmark::State&)> ours;
    std::function<void(benchmark::State&)> peer;
};

// Seconds per iteration of each side, the median over the rounds.
struct PairedResult {
    double ratio = 0;      // median of peer time / our time over the rounds (throughput ratio)
    double oursSecs = 0;   // median seconds per iteration, ours
    double peerSecs = 0;   // median seconds per iteration, the peer
};

namespace detail {

// Keeps seconds per iteration of every run by name while the table prints.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    TimingReporter(bool colour, Timing timing) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular), m_timing(timing) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type == Run::RT_Aggregate || r.iterations <= 0) continue;
            const double time = m_timing == Timing::Cpu ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
            m_secs[r.run_name.function_name] = time / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double secs(const std::string& name) const
    {
        const auto it = m_secs.find(name);
        return it == m_secs.end() ? 0.0 : it->second;
    }

private:
    Timing m_timing;
    std::map<std::string, double> m_secs;
};

// "metric/side/round" (built with appends: GCC 12 warns falsely on chained string additions at -O3).
inline std::string runName(const std::string& metric, const char* side, int round = -1)
{
    std::string name = metric;
    name.append("/").append(side);
    if (round >= 0) name.append("/").append(std::to_string(round));
    return name;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace detail

// Calibrates each side once, then runs `rounds` alternating rounds of about `roundSecs` each side.
// Metrics whose name does not contain `filter` (when given) are skipped. Results by metric name.
inline std::map<std::string, PairedResult> runPaired(const std::vector<PairedMetric>& metrics, int rounds, double roundSecs,
                                                     bool colour, const std::string& filter = {}, Timing timing = Timing::Cpu)
{
    std::map<std::string, PairedResult> results;
    detail::TimingReporter reporter(colour, timing);
    std::vector<const PairedMetric*> chosen;
    for (const PairedMetric& m : metrics)
        if (filter.empty() || m.metric.find(filter) != std::string::npos) chosen.push_back(&m);

    // Calibration: how long one iteration of our side takes decides the fixed count of both.
    benchmark::ClearRegisteredBenchmarks();
    for (const PairedMetric* m : chosen) benchmark::RegisterBenchmark(detail::runName(m->metric, "calibrate").c_str(), m->ours)->MinTime(roundSecs / 2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, benchmark::IterationCount> counts;
    for (const PairedMetric* m : chosen) {
        const double per = reporter.secs(detail::runName(m->metric, "calibrate"));
        counts[m->metric] = per > 0 ? std::max<benchmark::IterationCount>(1, static_cast<benchmark::IterationCount>(roundSecs / per)) : 1;
    }

    benchmark::ClearRegisteredBenchmarks();
    for (int r = 0; r < rounds; ++r) {
        for (const PairedMetric* m : chosen) {
            benchmark::RegisterBenchmark(detail::runName(m->metric, "ours", r).c_str(), m->ours)->Iterations(counts[m->metric]);
            benchmark::RegisterBenchmark(detail::runName(m->metric, "peer", r).c_str(), m->peer)->Iterations(counts[m->metric]);
        }
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();

    for (const PairedMetric* m : chosen) {
        std::vector<double> ratios, ours, peer;
        for (int r = 0; r < rounds; ++r) {
            const double a = reporter.secs(detail::runName(m->metric, "ours", r));
            const double b = reporter.secs(detail::runName(m->metric, "peer", r));
            if (a <= 0 || b <= 0) continue;
            ratios.push_back(b / a);
            ours.push_back(a);
            peer.push_back(b);
        }
        if (ratios.empty()) continue;
        results[m->metric] = {detail::median(ratios), detail::median(ours), detail::median(peer)};
    }
    return results;
}

// Prints "RATIO name value" lines, each on a fresh line of its own (the table's colour reset ends the
// line before).
inline void printRatioLines(const std::vector<std::pair<std::string, double>>& lines)
{
    std::fputs("\n", stdout);
    for (const auto& [name, value] : lines) std::printf("RATIO %s %.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

} // namespace bench
