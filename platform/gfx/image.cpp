// Recognising image files by their first bytes and decoding whichever kind they are.

#include "platform/gfx/image.h"
#include "platform/gfx/image_bmp.h"
#include "platform/gfx/image_ico.h"
#include "platform/gfx/image_png.h"

namespace plat {

// Signatures are tested in a fixed order: PNG's eight bytes, then "BM", then the icon/cursor
// directory header, then the two metafile forms. Each test checks the span is long enough for
// every byte it reads, so input that is too short returns Unknown.
ImageFormat detectImageFormat(std::span<const std::uint8_t> b)
{
    // Little-endian 16-bit word at a byte offset; it is only called after a size check that covers
    // at + 1.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); };
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G' && b[4] == 0x0D && b[5] == 0x0A &&
        b[6] == 0x1A && b[7] == 0x0A)
        return ImageFormat::Png;
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return ImageFormat::Bmp;
    // Icon directory: reserved word 0, type at offset 2 (1 icon, 2 cursor) and a nonzero image
    // count at offset 4. For example, bytes 00 00 01 00 02 00 give Ico with two images.
    if (b.size() >= 6 && u16(0) == 0 && u16(4) > 0) {
        if (u16(2) == 1) return ImageFormat::Ico;
        if (u16(2) == 2) return ImageFormat::Cur;
    }
    if (b.size() >= 4 && b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) return ImageFormat::Wmf;
    // A metafile without the placeable header: type (memory 1 or disk 2), header size 9 words, version.
    if (b.size() >= 6 && (u16(0) == 1 || u16(0) == 2) && u16(2) == 9 && (u16(4) == 0x0100 || u16(4) == 0x0300))
        return ImageFormat::Wmf;
    return ImageFormat::Unknown;
}

DecodedImage decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    // ICO and CUR share one reader. WMF is recognised only so it can be refused with its own
    // message instead of "unknown".
    switch (detectImageFormat(bytes)) {
    case ImageFormat::Png: return decodePng(bytes, limits);
    case ImageFormat::Bmp: return decodeBmp(bytes, limits);
    case ImageFormat::Ico:
    case ImageFormat::Cur: return decodeIco(bytes, limits);
    case ImageFormat::Wmf: throw ImageError("image: a metafile is not a raster image");
    case ImageFormat::Unknown: break;
    }
    throw ImageError("image: unknown file format");
}

} // namespace plat
