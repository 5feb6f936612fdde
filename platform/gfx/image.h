#pragma once
// Decoded image files. Every reader here takes bytes from outside (files, persisted forms, resources)
// and either returns a whole image or throws ImageError with a message saying what was wrong; it never
// reads past the bytes it was given and checks dimensions before it allocates.

#include "platform/gfx/surface.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bounds checked before any pixel buffer is allocated. The defaults are the platform-wide ceiling;
// callers that hold many images (and the fuzzers) pass tighter ones.
struct ImageLimits {
    int maxSide = 32768;
    std::int64_t maxPixels = 256ll * 1024 * 1024;
};

struct DecodedImage {
    // Pixels as 0xAARRGGBB. Without alpha the top byte is 0, like every drawn pixel; with alpha it is
    // straight (not premultiplied) coverage.
    Surface surface;
    int bitsPerPixel = 32;           // depth of the source (1, 4, 8, 16, 24, 32; PNG: bits per pixel)
    std::vector<Pixel> colorTable;   // the source's palette, where it had one (top byte 0)
    bool hasAlpha = false;
    // Icons: one byte per pixel, row-major, 1 where the AND mask leaves the background showing.
    // Empty when the image has no mask.
    std::vector<std::uint8_t> mask;
    Point hotspot;                   // cursors only

    bool isTransparentAt(int x, int y) const
    {
        if (!mask.empty() && mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width()) + static_cast<std::size_t>(x)])
            return true;
        return hasAlpha && (surface.pixel(x, y) >> 24) == 0;
    }
};

enum class ImageFormat { Unknown, Bmp, Ico, Cur, Png, Wmf };

// Recognises a file by its first bytes (WMF with or without the placeable header).
ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes);

// Decodes BMP, ICO/CUR or PNG by signature; metafiles are not images and are refused here.
DecodedImage decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

// Throws unless width x height is within the limits (and both are positive).
void checkImageSize(std::int64_t width, std::int64_t height, const ImageLimits& limits);

} // namespace plat
