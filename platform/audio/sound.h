#pragma once
// A decoded sound: interleaved 16-bit samples with their channel count and rate. Decoding reads any
// format libsndfile knows (WAV, AIFF, FLAC, Ogg…); what it cannot read is refused with a reason.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat::audio {

class SoundError : public std::runtime_error {
public:
    enum class Kind { Missing, NotSound };
    SoundError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

struct Sound {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples; // frames × channels, interleaved

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // Length in milliseconds, rounded up so a sound of a few samples still lasts.
    std::uint64_t durationMs() const;
};

// Longest sound decoded (frames): an hour at 48 kHz. A header promising more is refused rather than
// allocated.
inline constexpr std::int64_t kMaxFrames = 48000LL * 3600;

// Throws SoundError: Missing when the file does not exist or cannot be opened, NotSound when it is
// no sound, has no frames, more than 8 channels, a rate outside 1 Hz…384 kHz or more than kMaxFrames.
Sound decodeFile(const std::string& path);
Sound decodeBytes(std::span<const std::uint8_t> bytes);

} // namespace plat::audio
