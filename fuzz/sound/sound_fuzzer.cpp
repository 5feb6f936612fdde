// Sound bytes of any kind: a whole sound within the decoder's limits, or SoundError, nothing else.

#include "platform/audio/sound.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const plat::audio::Sound s = plat::audio::decodeBytes({data, size});
        if (s.channels < 1 || s.channels > 8 || s.rate < 1 || s.samples.empty()) std::abort();
        if (s.samples.size() % static_cast<std::size_t>(s.channels) != 0) std::abort();
    } catch (const plat::audio::SoundError&) {
    }
    return 0;
}
