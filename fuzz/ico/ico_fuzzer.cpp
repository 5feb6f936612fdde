// Icon and cursor files from arbitrary bytes: a whole image or ImageError, nothing else.

#include "platform/gfx/image_ico.h"

#include <cstdlib>

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ImageLimits limits{4096, 4 * 1024 * 1024};
    std::span<const std::uint8_t> bytes(data, size);
    // Decodes twice: once with an empty preferred size and once with 32x32.
    for (Size preferred : {Size{}, Size{32, 32}}) {
        try {
            DecodedImage img = decodeIco(bytes, limits, preferred);
            // A mask, when present, must have exactly one entry per pixel.
            if (!img.mask.empty() && img.mask.size() != static_cast<std::size_t>(img.surface.width()) * static_cast<std::size_t>(img.surface.height()))
                std::abort();
            // Only images up to 256x256 are re-encoded. They are decoded again with default
            // limits, and only the size is compared.
            if (img.surface.width() <= 256 && img.surface.height() <= 256) {
                DecodedImage back = decodeIco(encodeIco(img));
                if (back.surface.size() != img.surface.size()) std::abort();
            }
        } catch (const ImageError&) {
        }
    }
    return 0;
}
