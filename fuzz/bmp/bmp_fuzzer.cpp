// BMP files and packed bitmaps from arbitrary bytes: a whole image or ImageError, nothing else. A
// decoded image must survive writing and reading again unchanged.

#include "platform/gfx/image_bmp.h"

#include <cstdlib>

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ImageLimits limits{4096, 4 * 1024 * 1024};
    std::span<const std::uint8_t> bytes(data, size);
    for (bool packed : {false, true}) {
        try {
            DecodedImage img = packed ? decodeDib(bytes, limits) : decodeBmp(bytes, limits);
            if (img.surface.width() * img.surface.height() <= 65536) {
                BmpWriteOptions options;
                options.bitsPerPixel = 32;
                options.alpha = img.hasAlpha;
                if (decodeBmp(encodeBmp(img.surface, options)).surface != img.surface) std::abort();
            }
        } catch (const ImageError&) {
        }
    }
    return 0;
}
