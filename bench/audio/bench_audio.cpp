// Sound decoding against reading the same bytes, and against real time.

#include "bench/ratio.h"
#include "platform/audio/sound.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 44,100 frames a second, two channels, ten seconds of sound; kSeconds is also the wall time that
// BM_RealTime reports per iteration.
constexpr int kRate = 44100, kChannels = 2, kSeconds = 10;
std::string g_path;

void put(std::ofstream& out, std::uint32_t v, int bytes)
{
    // Writes the low `bytes` bytes of v, least significant first, and drops any higher bytes:
    // put(out, 0x0102, 2) writes 0x02 and then 0x01.
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void makeWav()
{
    // frames = 44100 × 10 = 441,000, and data = 441,000 × 2 channels × 2 bytes = 1,764,000 bytes
    // of samples.
    const std::uint32_t frames = kRate * kSeconds, data = frames * kChannels * 2;
    std::ofstream out(g_path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the 8-byte fmt header
    // with its 16-byte body, and the 8-byte data header, which adds up to 36, plus the samples.
    put(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, kChannels, 2);
    put(out, kRate, 4);
    // Byte rate 44100 × 2 × 2 = 176,400, then block align 4 and 16 bits per sample.
    put(out, kRate * kChannels * 2, 4);
    put(out, kChannels * 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, data, 4);
    // A fixed seed and a linear congruential step give the same noise on every run; the top 16
    // bits of each state become one sample.
    std::uint32_t x = 1;
    for (std::uint32_t i = 0; i < frames * kChannels; ++i) {
        x = x * 1664525u + 1013904223u;
        put(out, x >> 16, 2);
    }
}

void BM_Decode(benchmark::State& state)
{
    for (auto _ : state) {
        const auto sound = plat::audio::decodeFile(g_path);
        benchmark::DoNotOptimize(sound.samples.data());
    }
}
// Wall time, which also gives the "/real_time" suffix that the ratio names in main match.
BENCHMARK(BM_Decode)->UseRealTime();

// The limit: the file's bytes into memory, nothing decoded.
void BM_Read(benchmark::State& state)
{
    for (auto _ : state) {
        std::FILE* f = std::fopen(g_path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the sound");
            break;
        }
        std::fseek(f, 0, SEEK_END);
        // The size comes from seeking to the end and calling ftell, so the whole file is read with
        // a single fread.
        std::vector<char> bytes(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Read)->UseRealTime();

// One iteration per sound's length of wall time: real time's throughput, for the ratio.
void BM_RealTime(benchmark::State& state)
{
    // Reports exactly ten seconds for its single manual-time iteration, which is the length of the
    // sound, so pairing decode against it compares decoding with playback time.
    for (auto _ : state) state.SetIterationTime(kSeconds);
}
BENCHMARK(BM_RealTime)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/bench_audio-XXXXXX.wav";
    // The suffix length of 4 keeps ".wav" and replaces only the XXXXXX; the descriptor is closed
    // because makeWav reopens the file by its path.
    const int fd = ::mkstemps(pattern, 4);
    if (fd < 0) return 1;
    ::close(fd);
    g_path = pattern;
    makeWav();
    const bench::Ratio ratios[] = {
        {"audio_decode_vs_read", "BM_Decode/real_time", "BM_Read/real_time"},
        {"audio_decode_realtime", "BM_Decode/real_time", "BM_RealTime/iterations:1/manual_time"},
    };
    const int printed = bench::runWithRatios(argc, argv, ratios, bench::Timing::Real);
    // The file is removed whether or not the run succeeded.
    std::remove(g_path.c_str());
    if (printed == 0) {
        std::printf("RATIO audio_decode_vs_read unavailable\n");
        return 1;
    }
    return 0;
}
