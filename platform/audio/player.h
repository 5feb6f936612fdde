#pragma once
// Plays decoded sounds one after another. Where they go is chosen by QUILLON_AUDIO:
//   alsa[:DEVICE]  ALSA output on a worker thread ("default" reaches PipeWire or PulseAudio through
//                  ALSA's plugins); a device that cannot be opened drops the sound, with one message
//                  on stderr per process
//   null[:FILE]    silent: each sound lasts its length on the process clock (virtual time when
//                  headless); FILE gets "play N" when sound N starts and "stop N" when stop() cuts it
// Unset or empty means alsa:default.

#include "platform/audio/sound.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat::audio {

struct OutputConfig {
    enum class Kind { Alsa, Null } kind = Kind::Alsa;
    std::string device = "default"; // ALSA device name
    std::string logFile;            // null sink: where events go ("" for none)
};
// Reads a QUILLON_AUDIO value; nullopt for one that names no known sink.
std::optional<OutputConfig> parseOutput(std::string_view text);
// The process's choice: QUILLON_AUDIO, or alsa:default when unset. An unknown value is told once on
// stderr and taken as null (silent rather than surprising).
OutputConfig outputConfig();

class Player {
public:
    Player();
    explicit Player(OutputConfig config);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts `sound` as number `index` when nothing plays, else queues it behind what plays.
    void play(int index, Sound sound);
    // Cuts the sound that plays and forgets the queue.
    void stop();
    // The number of the sound that plays, -1 when idle.
    int playing();
    // Null sink: when the sound that plays ends, on the process clock (milliseconds), so a caller can
    // set a timer for it; nullopt when idle or for ALSA.
    std::optional<std::uint64_t> currentEndMs();

    class Sink;

private:
    std::unique_ptr<Sink> m_sink;
};

} // namespace plat::audio
