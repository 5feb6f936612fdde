#pragma once
// BMP files and packed device-independent bitmaps (the same without the 14-byte file header, as icons
// and clipboards carry them).

#include "platform/gfx/constants.h"
#include "platform/gfx/image.h"

namespace plat {

// Compression codes beyond those in constants.h: four masks, the fourth for alpha.
constexpr DWORD BI_ALPHABITFIELDS = 6;

struct BmpWriteOptions {
    enum class Header { Info, Core }; // Info: the 40-byte header (124 with alpha); Core: the OS/2 12-byte one
    int bitsPerPixel = 24;            // 1, 4, 8, 16, 24 or 32
    Header header = Header::Info;
    bool rle = false;                 // 8 and 4 bits: run-length encoded
    bool bitfields = false;           // 16 bits as 5-6-5 with explicit masks instead of 5-5-5
    bool topDown = false;
    bool alpha = false;               // 32 bits: keep the top byte as alpha
    // Indexed depths: the colours to use. Empty: the image's own colours (an error if there are more
    // than the depth holds); a pixel missing from a given table takes the nearest entry.
    std::vector<Pixel> palette = {};
};

DecodedImage decodeBmp(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
DecodedImage decodeDib(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
std::vector<std::uint8_t> encodeBmp(const Surface& image, const BmpWriteOptions& options = {});
std::vector<std::uint8_t> encodeDib(const Surface& image, const BmpWriteOptions& options = {});

// Icons store a packed bitmap of twice the icon's height: the colour rows, then a 1-bit AND mask.
DecodedImage decodeIconDib(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

} // namespace plat
