// PNG files from arbitrary bytes: a whole image or ImageError, nothing else. A decoded image must
// survive writing and reading again unchanged.

#include "platform/gfx/image_png.h"

#include <cstdlib>

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ImageLimits limits{4096, 4 * 1024 * 1024};
    try {
        DecodedImage img = decodePng(std::span<const std::uint8_t>(data, size), limits);
        if (img.surface.width() * img.surface.height() <= 65536) {
            if (decodePng(encodePng(img.surface, {.alpha = img.hasAlpha})).surface != img.surface) std::abort();
        }
    } catch (const ImageError&) {
    }
    return 0;
}
