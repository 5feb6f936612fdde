// Sound decoding (formats, refusals), the sink choice, the null sink's timing and log on a virtual
// clock, and the ALSA sink on ALSA's null device.

#include "platform/audio/player.h"
#include "platform/audio/sound.h"
#include "platform/sys/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace plat::audio;

namespace {

// Writes the low byte first, so the value is little-endian as WAV needs: 0x1234 goes out as 0x34
// then 0x12.
void put16(std::vector<std::uint8_t>& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
// Two 16-bit halves, low half first, which keeps the whole 32-bit value little-endian.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) { put16(b, v & 0xFFFF); put16(b, v >> 16); }

// A PCM WAV file of `frames` frames; sample i of the data is `i * 7` (truncated to the sample width).
std::vector<std::uint8_t> wav(int channels, int rate, int bits, int frames)
{
    // Size of the sample data in bytes, e.g. 2 channels × 16 bits × 3 frames = 12 bytes.
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * bits / 8);
    std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after this field: "WAVE" (4) + fmt chunk header and body (8
    // + 16) + data chunk header (8) = 36, plus the data.
    put32(b, 36 + data);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    // A 16-byte fmt body with format tag 1, plain PCM.
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<unsigned>(channels));
    put32(b, static_cast<std::uint32_t>(rate));
    // Byte rate and block align follow from the layout, e.g. 44100 Hz stereo 16-bit gives 176400
    // bytes a second and 4 bytes a frame.
    put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(b, static_cast<unsigned>(channels * bits / 8));
    put16(b, static_cast<unsigned>(bits));
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    put32(b, data);
    // Sample i counts across channels, so in stereo samples[1] is the second channel of frame 0;
    // 16-bit values are masked and 8-bit ones truncated by the cast.
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 16) put16(b, static_cast<unsigned>(i * 7) & 0xFFFF);
        else b.push_back(static_cast<std::uint8_t>(i * 7));
    }
    return b;
}

// A folder per process, named by its pid, so parallel runs do not share files; an empty name
// returns the folder itself.
std::string scratch(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("quillon_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = scratch(name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Reads the whole file; a missing file gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mono at 1000 Hz makes each sample one millisecond, so `ms` zero samples last exactly `ms`.
Sound silence(int ms) { return Sound{1, 1000, std::vector<std::int16_t>(static_cast<std::size_t>(ms), 0)}; }

} // namespace

TEST(SoundDecode, ReadsPcmLayouts)
{
    struct Case { int channels, rate, bits, frames; std::int16_t second; };
    // libsndfile widens 8-bit (unsigned, centred on 128) to 16 bits: byte 7 reads as (7 - 128) << 8.
    const Case cases[] = {{1, 8000, 16, 100, 7}, {2, 44100, 16, 3, 7}, {2, 11025, 8, 50, (7 - 128) * 256}};
    for (const Case& c : cases) {
        // Every case reuses "layout.wav"; each write replaces the previous file.
        const Sound s = decodeFile(write("layout.wav", wav(c.channels, c.rate, c.bits, c.frames)));
        EXPECT_EQ(s.channels, c.channels);
        EXPECT_EQ(s.rate, c.rate);
        EXPECT_EQ(s.frames(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(s.samples[1], c.second) << c.bits << " bits";
        const Sound m = decodeBytes(wav(c.channels, c.rate, c.bits, c.frames));
        EXPECT_EQ(m.samples, s.samples) << "bytes and file decode alike";
    }
    EXPECT_EQ(silence(1500).durationMs(), 1500u);
    // 3 samples at 8000 Hz are 0.375 ms, yet the expected duration is 1, so the duration rounds up
    // rather than down.
    EXPECT_EQ((Sound{1, 8000, std::vector<std::int16_t>(3)}).durationMs(), 1u) << "a few samples still last";
}

TEST(SoundDecode, RefusesWithTheReason)
{
    // Runs `fn` and returns the SoundError kind as an int, or -1 if nothing was thrown; other
    // exception types pass through.
    auto kindOf = [](auto&& fn) {
        try {
            fn();
        } catch (const SoundError& e) {
            return static_cast<int>(e.kind());
        }
        return -1;
    };
    constexpr int missing = static_cast<int>(SoundError::Kind::Missing), notSound = static_cast<int>(SoundError::Kind::NotSound);
    EXPECT_EQ(kindOf([] { decodeFile(scratch("nowhere.wav")); }), missing);
    EXPECT_EQ(kindOf([] { decodeFile(scratch("")); }), notSound) << "a folder is no sound";
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    auto header = wav(1, 8000, 16, 10);
    // Cut to 30 bytes, inside the fmt chunk, which ends at byte 36.
    header.resize(30);
    // Zero frames: a well-formed header with an empty data chunk, still refused.
    auto empty = wav(1, 8000, 16, 0);
    auto manyChannels = wav(9, 8000, 16, 4);
    // Each bad input is checked through both the file and the in-memory decoder.
    for (const auto& bytes : {text, header, empty, manyChannels}) {
        EXPECT_EQ(kindOf([&] { decodeFile(write("bad.wav", bytes)); }), notSound);
        EXPECT_EQ(kindOf([&] { decodeBytes(bytes); }), notSound);
    }
}

TEST(AudioOutput, ParsesTheSinkChoice)
{
    struct Case { const char* text; bool ok; OutputConfig::Kind kind; const char* device; const char* log; };
    // Only the text before the first colon picks the sink, and the rest is kept whole, colons
    // included; "nullish" is refused, so the name must match exactly, and empty text means ALSA on
    // "default".
    const Case cases[] = {
        {"", true, OutputConfig::Kind::Alsa, "default", ""},
        {"alsa", true, OutputConfig::Kind::Alsa, "default", ""},
        {"alsa:hw:0,0", true, OutputConfig::Kind::Alsa, "hw:0,0", ""},
        {"null", true, OutputConfig::Kind::Null, "", ""},
        {"null:/tmp/x:y.log", true, OutputConfig::Kind::Null, "", "/tmp/x:y.log"},
        {"pulse", false, OutputConfig::Kind::Alsa, "", ""},
        {"nullish", false, OutputConfig::Kind::Alsa, "", ""},
    };
    for (const Case& c : cases) {
        const auto got = parseOutput(c.text);
        ASSERT_EQ(got.has_value(), c.ok) << c.text;
        // For refused texts only the absence of a value is checked.
        if (!got) continue;
        EXPECT_EQ(got->kind, c.kind) << c.text;
        EXPECT_EQ(got->device, c.device) << c.text;
        EXPECT_EQ(got->logFile, c.log) << c.text;
    }
}

TEST(AudioOutput, NullSinkTimesQueueOnTheClockAndLogs)
{
    auto& clock = plat::sys::Clock::instance();
    clock.setMode(plat::sys::Clock::Mode::Virtual);
    const std::string log = scratch("events.log");
    // Start without a log so the final comparison sees only this test's lines.
    std::remove(log.c_str());
    {
        // The player lives in this block so it is gone before the log is read at the end.
        Player p(*parseOutput("null:" + log));
        EXPECT_EQ(p.playing(), -1);
        p.play(3, silence(100));
        p.play(5, silence(50));
        EXPECT_EQ(p.playing(), 3);
        EXPECT_EQ(slurp(log), "play 3\n") << "a queued sound is not started yet";
        // Sound 3 lasts 100 ms: still playing after 99, and 5 takes over at exactly 100.
        clock.advance(99);
        EXPECT_EQ(p.playing(), 3);
        clock.advance(1);
        EXPECT_EQ(p.playing(), 5) << "the queued sound follows without a gap";
        clock.advance(49);
        EXPECT_EQ(p.playing(), 5);
        clock.advance(1);
        EXPECT_EQ(p.playing(), -1);
        // Several sounds may end within one step: each still starts, in order.
        p.play(1, silence(10));
        p.play(2, silence(10));
        p.play(4, silence(10));
        // Sound 1 ends at 10 ms and 2 at 20; 4 starts at 20 and ends at 30, so after 25 it has 5
        // ms left.
        clock.advance(25);
        EXPECT_EQ(p.playing(), 4);
        EXPECT_EQ(*p.currentEndMs(), clock.now() + 5);
        p.play(6, silence(10));
        // Sound 6 is queued behind 4; stop drops both, and the log names only 4, the one playing.
        p.stop();
        EXPECT_EQ(p.playing(), -1);
        clock.advance(100);
        EXPECT_EQ(p.playing(), -1) << "stop forgets the queue";
        p.stop();
    }
    EXPECT_EQ(slurp(log), "play 3\nplay 5\nplay 1\nplay 2\nplay 4\nstop 4\n") << "stopping while idle logs nothing";
    clock.setMode(plat::sys::Clock::Mode::Real);
}

TEST(AudioOutput, AlsaSinkPlaysQueuesAndCutsOnTheNullDevice)
{
    // ALSA's null device accepts audio without hardware; playback takes real time, so this test
    // polls instead of using the virtual clock.
    Player p(*parseOutput("alsa:null"));
    // Polls every 2 ms until the player is idle or `ms` pass, and reports whether it became idle.
    auto waitIdle = [&](int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (p.playing() != -1 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return p.playing() == -1;
    };
    p.play(7, silence(30));
    p.play(8, silence(30));
    EXPECT_EQ(p.playing(), 7);
    EXPECT_TRUE(waitIdle(3000)) << "both sounds end";
    // A long sound is cut at once, with what was queued behind it.
    p.play(1, Sound{1, 8000, std::vector<std::int16_t>(8000 * 20)});
    p.play(2, silence(30));
    p.stop();
    EXPECT_EQ(p.playing(), -1);
    // Gives anything still queued time to start before checking that nothing did.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(p.playing(), -1) << "nothing queued starts after a stop";
    // A device that does not exist drops the sound; the player stays usable.
    Player none(*parseOutput("alsa:no_such_device_here"));
    none.play(1, silence(10));
    // Allows up to 3 s for the failed device to drop the sound.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (none.playing() != -1 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(none.playing(), -1);
}
