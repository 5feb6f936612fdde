// Sound output: the null sink (timing on the process clock, an event log for tests) and the ALSA sink
// (a worker thread writing to the device, cut at once by stop()).

#include "platform/audio/player.h"

#include "platform/sys/clock.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace plat::audio {

// An empty string or "alsa" gives the defaults, "alsa:hw:1" gives device "hw:1" and "alsa:" falls
// back to "default". "null" and "null:" log nowhere and "null:ev.log" logs to ev.log; anything
// else, such as "nullx", is unknown.
std::optional<OutputConfig> parseOutput(std::string_view text)
{
    OutputConfig c;
    if (text.empty() || text == "alsa") return c;
    if (text.starts_with("alsa:")) {
        c.device = std::string(text.substr(5));
        if (c.device.empty()) c.device = "default";
        return c;
    }
    if (text == "null" || text.starts_with("null:")) {
        c.kind = OutputConfig::Kind::Null;
        c.device.clear();
        if (text.size() > 5) c.logFile = std::string(text.substr(5));
        return c;
    }
    return std::nullopt;
}

OutputConfig outputConfig()
{
    const char* env = std::getenv("QUILLON_AUDIO");
    if (auto c = parseOutput(env ? env : "")) return *c;
    static std::once_flag told;
    // env cannot be null here, because a null variable parses as the empty string and returned
    // above.
    std::call_once(told, [&] { std::fprintf(stderr, "audio: QUILLON_AUDIO=%s names no sink (alsa[:DEVICE], null[:FILE]); sounds are silent\n", env); });
    OutputConfig silent;
    silent.kind = OutputConfig::Kind::Null;
    silent.device.clear();
    return silent;
}

class Player::Sink {
public:
    virtual ~Sink() = default;
    virtual void play(int index, Sound sound) = 0;
    virtual void stop() = 0;
    virtual int playing() = 0;
    // Only the null sink keeps end times; the ALSA sink leaves this at nullopt.
    virtual std::optional<std::uint64_t> currentEndMs() { return std::nullopt; }
};

namespace {

// ---------------------------------------------------------------------------------------------------
// Null sink
// ---------------------------------------------------------------------------------------------------

// Every player of the process writes to the one log of its file, a line at a time, flushed at once.
void logEvent(const std::string& file, const char* what, int index)
{
    if (file.empty()) return;
    static std::mutex lock;
    std::lock_guard guard(lock);
    if (std::FILE* f = std::fopen(file.c_str(), "a")) {
        std::fprintf(f, "%s %d\n", what, index);
        std::fclose(f);
    }
}

class NullSink final : public Player::Sink {
public:
    explicit NullSink(std::string log) : m_log(std::move(log)) {}

    void play(int index, Sound sound) override
    {
        // Every entry point advances the virtual timeline first, so decisions see sounds that
        // ended meanwhile.
        update();
        if (m_current < 0) {
            start(index, sound.durationMs(), sys::Clock::instance().now());
        } else {
            m_queue.push_back({index, sound.durationMs()});
        }
    }
    void stop() override
    {
        update();
        // Runs after update(), so a sound that already ran out is not logged as stopped.
        if (m_current >= 0) logEvent(m_log, "stop", m_current);
        m_current = -1;
        m_queue.clear();
    }
    int playing() override
    {
        update();
        return m_current;
    }
    std::optional<std::uint64_t> currentEndMs() override
    {
        update();
        if (m_current < 0) return std::nullopt;
        return m_end;
    }

private:
    struct Queued {
        int index;
        std::uint64_t length;
    };
    void start(int index, std::uint64_t length, std::uint64_t at)
    {
        m_current = index;
        m_end = at + length;
        logEvent(m_log, "play", index);
    }
    // Sounds follow each other without a gap: each queued one starts when the one before ended.
    void update()
    {
        const std::uint64_t now = sys::Clock::instance().now();
        while (m_current >= 0 && now >= m_end) {
            if (m_queue.empty()) {
                m_current = -1;
                break;
            }
            const Queued next = m_queue.front();
            m_queue.pop_front();
            // The next sound starts at the previous end, not at now, so late calls don't stretch
            // the timeline. E.g. A (100 ms) starts at 0 with B (50 ms) queued, and update runs at
            // 170: B starts at 100 and ends at 150, the sink goes idle, and both play lines are
            // logged.
            start(next.index, next.length, m_end);
        }
    }

    std::string m_log;
    int m_current = -1;
    std::uint64_t m_end = 0;
    std::deque<Queued> m_queue;
};

// ---------------------------------------------------------------------------------------------------
// ALSA sink
// ---------------------------------------------------------------------------------------------------

// ALSA's own diagnostics would print on every failed open; the sink tells the user once itself.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaSink final : public Player::Sink {
public:
    // m_worker is declared last, so every other member exists before run() starts on the new
    // thread.
    explicit AlsaSink(std::string device) : m_device(std::move(device)), m_worker([this] { run(); })
    {
        static std::once_flag quiet;
        // The handler is library-wide, so it is installed once per process.
        std::call_once(quiet, [] { snd_lib_error_set_handler(&quietAlsa); });
    }
    ~AlsaSink() override
    {
        {
            std::lock_guard guard(m_lock);
            m_quit = true;
            // Bumping the generation cuts a sound that output() is playing, so the join doesn't
            // wait for it to end.
            ++m_generation;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    void play(int index, Sound sound) override
    {
        {
            std::lock_guard guard(m_lock);
            // Set here as well, so playing() reports the sound before the worker has picked it up.
            if (m_current < 0 && m_queue.empty()) m_current = index;
            m_queue.push_back({index, std::move(sound)});
        }
        m_wake.notify_all();
    }
    void stop() override
    {
        std::lock_guard guard(m_lock);
        m_queue.clear();
        m_current = -1;
        // No notify is needed: output() polls the generation, and an empty queue gives the worker
        // nothing to wake for.
        ++m_generation;
    }
    // Read without the lock, which the atomic allows.
    int playing() override { return m_current.load(); }

private:
    struct Queued {
        int index;
        Sound sound;
    };

    void run()
    {
        std::unique_lock guard(m_lock);
        for (;;) {
            m_wake.wait(guard, [&] { return m_quit || !m_queue.empty(); });
            if (m_quit) return;
            Queued next = std::move(m_queue.front());
            m_queue.pop_front();
            m_current = next.index;
            // The generation at the start tells later whether stop() ran while this sound played.
            const std::uint64_t generation = m_generation;
            // Unlocked while the device plays, so play() and stop() don't wait for the sound to
            // end.
            guard.unlock();
            output(next.sound, generation);
            guard.lock();
            // If stop() ran, m_current is left as stop() and any later play() set it.
            if (m_generation == generation) m_current = m_queue.empty() ? -1 : m_queue.front().index;
        }
    }

    bool cut(std::uint64_t generation) const { return m_generation.load() != generation; }

    void output(const Sound& sound, std::uint64_t generation)
    {
        snd_pcm_t* pcm = nullptr;
        int err = snd_pcm_open(&pcm, m_device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
        if (err >= 0) {
            // Frames are signed 16-bit and interleaved; the last two arguments allow resampling
            // and ask for 100 ms of latency, given in microseconds.
            err = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(sound.channels),
                                     static_cast<unsigned>(sound.rate), 1, 100000);
        }
        if (err < 0) {
            if (pcm) snd_pcm_close(pcm);
            // Static in a member function, so there is one message per process across all sinks.
            static std::once_flag told;
            std::call_once(told, [&] {
                std::fprintf(stderr, "audio: cannot play on ALSA device \"%s\" (%s); sounds are dropped\n", m_device.c_str(), snd_strerror(err));
            });
            return;
        }
        // Short blocks, so a stop cuts the sound within a few milliseconds.
        constexpr snd_pcm_uframes_t kBlock = 512;
        const std::size_t frames = sound.frames();
        std::size_t done = 0;
        while (done < frames && !cut(generation)) {
            const auto n = static_cast<snd_pcm_uframes_t>(std::min<std::size_t>(kBlock, frames - done));
            // done counts frames, so the sample offset multiplies it by the channel count.
            snd_pcm_sframes_t wrote = snd_pcm_writei(pcm, sound.samples.data() + done * static_cast<std::size_t>(sound.channels), n);
            // snd_pcm_recover handles an underrun or a suspend; a failure it cannot recover ends
            // the writing.
            if (wrote < 0) wrote = snd_pcm_recover(pcm, static_cast<int>(wrote), 1);
            if (wrote < 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        // Let the device play what it holds, unless stopped meanwhile.
        while (!cut(generation)) {
            snd_pcm_sframes_t delay = 0;
            // Waits in 5 ms steps until the device has no frames left queued, or until a delay
            // query fails.
            if (snd_pcm_delay(pcm, &delay) < 0 || delay <= 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The drop discards anything still queued, which matters only after a cut.
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
    }

    std::string m_device;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    std::atomic<int> m_current{-1};
    std::atomic<std::uint64_t> m_generation{0};
    bool m_quit = false;
    std::thread m_worker;
};

std::unique_ptr<Player::Sink> makeSink(const OutputConfig& c)
{
    if (c.kind == OutputConfig::Kind::Null) return std::make_unique<NullSink>(c.logFile);
    return std::make_unique<AlsaSink>(c.device);
}

} // namespace

// The environment is read again at each default construction.
Player::Player() : Player(outputConfig()) {}
Player::Player(OutputConfig config) : m_sink(makeSink(config)) {}
Player::~Player() = default;

void Player::play(int index, Sound sound) { m_sink->play(index, std::move(sound)); }
void Player::stop() { m_sink->stop(); }
int Player::playing() { return m_sink->playing(); }
std::optional<std::uint64_t> Player::currentEndMs() { return m_sink->currentEndMs(); }

} // namespace plat::audio
