// Sound decoding through libsndfile, from a file or from bytes in memory (a virtual stream).

#include "platform/audio/sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plat::audio {

std::uint64_t Sound::durationMs() const
{
    if (rate <= 0) return 0;
    // Rounds up: one frame at 44100 Hz gives (1000 + 44099) / 44100 = 1 ms, and 44100 frames give
    // exactly 1000.
    return (static_cast<std::uint64_t>(frames()) * 1000 + static_cast<std::uint64_t>(rate) - 1) / static_cast<std::uint64_t>(rate);
}

namespace {

struct Closer {
    SNDFILE* f;
    ~Closer() { if (f) sf_close(f); }
};

Sound readAll(SNDFILE* f, const SF_INFO& info, const std::string& name)
{
    // Closes the handle on every exit from readAll, including each throw.
    Closer closer{f};
    if (info.channels < 1 || info.channels > 8) throw SoundError(SoundError::Kind::NotSound, name + ": unsupported channel count");
    if (info.samplerate < 1 || info.samplerate > 384000) throw SoundError(SoundError::Kind::NotSound, name + ": unsupported sample rate");
    if (info.frames <= 0) throw SoundError(SoundError::Kind::NotSound, name + ": no sound in it");
    if (info.frames > kMaxFrames) throw SoundError(SoundError::Kind::NotSound, name + ": too long");
    Sound s;
    s.channels = info.channels;
    s.rate = info.samplerate;
    // The header's frame count is a promise, not a fact: read in blocks and keep what arrives.
    constexpr sf_count_t kBlock = 8192;
    std::vector<std::int16_t> block(static_cast<std::size_t>(kBlock * info.channels));
    sf_count_t total = 0;
    for (;;) {
        // sf_readf_short converts whatever the file stores to 16-bit samples; got counts frames,
        // each one channels samples wide.
        const sf_count_t got = sf_readf_short(f, block.data(), kBlock);
        if (got <= 0) break;
        total += got;
        // Checked again on what really arrives, since the data may run past the header's count.
        if (total > kMaxFrames) throw SoundError(SoundError::Kind::NotSound, name + ": too long");
        s.samples.insert(s.samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    // A header with frames but no readable data still fails here.
    if (s.samples.empty()) throw SoundError(SoundError::Kind::NotSound, name + ": no sound in it");
    return s;
}

struct Memory {
    std::span<const std::uint8_t> bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end; the result is clamped into
    // 0..size, so the position never leaves the buffer.
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->pos + offset : size + offset;
    m->pos = std::clamp<sf_count_t>(to, 0, size);
    return m->pos;
}
sf_count_t memRead(void* ptr, sf_count_t count, void* user)
{
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
    // Clamped to what remains, so a read at the end returns 0 and no read goes past the buffer.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - m->pos);
    if (n > 0) std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}
// Writes are refused because the stream is opened for reading only.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<Memory*>(user)->pos; }

} // namespace

Sound decodeFile(const std::string& path)
{
    // Opened here, so a file that is not there (or not readable) is told apart from one that is no
    // sound.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SoundError(SoundError::Kind::Missing, path + ": " + std::strerror(errno));
    struct Fd {
        int fd;
        ~Fd() { ::close(fd); }
    } guard{fd};
    SF_INFO info{};
    // SF_FALSE leaves the descriptor open, so the Fd guard alone closes it.
    SNDFILE* f = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    // sf_strerror(nullptr) reports the error of the last failed open.
    if (!f) throw SoundError(SoundError::Kind::NotSound, path + ": " + sf_strerror(nullptr));
    return readAll(f, info, path);
}

Sound decodeBytes(std::span<const std::uint8_t> bytes)
{
    // m stays alive on this frame until readAll has closed the handle, which it does before
    // returning.
    Memory m{bytes};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
    if (!f) throw SoundError(SoundError::Kind::NotSound, std::string("sound bytes: ") + sf_strerror(nullptr));
    return readAll(f, info, "sound bytes");
}

} // namespace plat::audio
