// Array blobs of the sound connector from arbitrary bytes: 512 values or a refusal; what is read
// survives writing and reading again.

#include "controls/sound/sound_blob.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto s = zbsnd::readStringBlob(bytes, 512)) {
        if (s->size() != 512 || zbsnd::readStringBlob(zbsnd::writeStringBlob(*s), 512) != s) std::abort();
    }
    for (int width : {2, 4}) {
        if (const auto n = zbsnd::readNumberBlob(bytes, 512, width)) {
            if (n->size() != 512 || zbsnd::readNumberBlob(zbsnd::writeNumberBlob(*n, width), 512, width) != n) std::abort();
        }
    }
    return 0;
}
