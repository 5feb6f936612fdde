#pragma once
// Chart files: the whole chart (or its selected segments) written to, and read from, a file the host
// program opened, through its file service. Little-endian throughout:
//
//   "ZBFC\0"  version 10 (32-bit)  count N (32-bit)  caption block size (32-bit, readers ignore it)
//   N × { caption length L (16-bit), L bytes }
//   N × { picture size S (32-bit); when S is not 0: width, height (himetric, 16-bit each), S - 4 bytes
//         of a metafile in the standard disk format }     (only metafile pictures travel; others S = 0)
//   record block size 192 × N (32-bit)   N × 192-byte records   (nothing after a size of 0)
//
// Records hold the segment's fields at fixed offsets (encodeRecord), positions as 16-bit pixels
// relative to the parent, parents and line ends as record numbers in the file.

#include "controls/flowchart/flow_segment.h"

#include "platform/com/site.h"

#include <array>
#include <cstdint>
#include <functional>

namespace zbflow {

constexpr std::size_t kRecordSize = 192;
// Records of later versions may be longer; only the fields this reader knows are taken.
constexpr std::size_t kMaxRecordSize = 222;
constexpr std::uint32_t kChartVersion = 10;
constexpr int kMaxSegments = 32767;

// Errors of chart files (besides the host's own codes).
constexpr int kErrBadVersion = 20006;
constexpr int kErrNotAChart = 20007;
constexpr int kErrNoMemory = -1;
constexpr int kErrNoService = 1;
constexpr int kErrBadValue = 380;

// Transfers of at most 65535 bytes at the file's current position: 0 or a failure code.
class ChartStream {
public:
    virtual ~ChartStream() = default;
    virtual int read(std::uint8_t* buffer, std::uint16_t count) = 0;
    virtual int write(const std::uint8_t* buffer, std::uint16_t count) = 0;
};

// The host's file service as the control reaches it: the service is asked for afresh (through the
// function given) for every transfer; without one a transfer reports 1.
class ServiceStream final : public ChartStream {
public:
    using Lookup = std::function<plat::com::RefPtr<plat::com::IHostFileService>()>;
    ServiceStream(Lookup lookup, std::int16_t fileNumber) : m_lookup(std::move(lookup)), m_file(fileNumber) {}
    int read(std::uint8_t* buffer, std::uint16_t count) override;
    int write(const std::uint8_t* buffer, std::uint16_t count) override;

private:
    Lookup m_lookup;
    std::int16_t m_file;
};

// The first 192 bytes of a segment as the file stores them (the file rectangle from `rect`).
std::array<std::uint8_t, kRecordSize> encodeRecord(const Segment& s);
// Takes `size` bytes (at most 192) into the fields; the 16-bit rectangle becomes the 32-bit one.
void decodeRecord(const std::uint8_t* bytes, std::size_t size, Segment& s);

// Writes the chart, or only its selected segments renumbered 0, 1, 2 … (references to segments not
// written become -1). The segments' file rectangles are updated. Returns 0 or the first failure.
int writeChart(SegmentTable& table, ChartStream& stream, bool selectedOnly);

struct ReadResult {
    int code = 0;
    bool touched = false; // the chart was changed (cleared or appended to)
};
// Reads a chart: replacing the table, or appended after its segments (top-level records hanging under
// `target`, or staying top-level when target is -1). Refusals before the chart is touched: 20007,
// 20006, 380 for counts the table cannot hold, the host's code for a failed read. After that the
// table holds what was read up to a failure.
ReadResult readChart(SegmentTable& table, ChartStream& stream, bool append, int target);

} // namespace zbflow
