#pragma once
// PNG files through libpng: any colour type and depth in, 32-bit pixels (with alpha where the file
// has transparency) out; 24- or 32-bit files written.

#include "platform/gfx/image.h"

namespace plat {

struct PngWriteOptions {
    bool alpha = false; // write the pixels' top byte as an alpha channel
};

DecodedImage decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
std::vector<std::uint8_t> encodePng(const Surface& image, const PngWriteOptions& options = {});

} // namespace plat
