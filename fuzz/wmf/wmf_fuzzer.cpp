// Feeds arbitrary bytes to the metafile reader; whatever it accepts is played into a small surface
// and written back, which must read again.

#include "platform/gfx/metafile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::Metafile mf;
    try {
        mf = plat::Metafile::fromBytes(std::span<const plat::BYTE>(data, size));
    } catch (const plat::MetafileError&) {
        return 0;
    }
    plat::Surface surface(64, 64, 0xFFFFFF);
    plat::Dc dc(surface);
    mf.play(dc);
    try {
        (void)plat::Metafile::fromBytes(mf.toBytes(true));
    } catch (const plat::MetafileError&) {
        std::abort(); // what we write we must be able to read
    }
    return 0;
}
