// BMP reading and writing: OS/2 and Windows headers, 1 to 32 bits, uncompressed, RLE8, RLE4 and bit
// fields, bottom-up and top-down rows.

#include "platform/gfx/image_bmp.h"
#include "platform/gfx/image_bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace plat {

// The plain 32-bit path copies file bytes B,G,R,A straight into Pixel values read as 0xAARRGGBB,
// which only comes out right on a little-endian host.
static_assert(std::endian::native == std::endian::little, "32-bit rows are copied as little-endian pixels");

namespace {

constexpr const char* kWhat = "BMP";

// One colour field of a bit-field mask, turned into an 8-bit channel value.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // shift is the mask's lowest set bit and bits the width from there up to its highest set bit;
    // 0x07E0 gives shift 5, bits 6. A zero mask leaves bits at 0, so extract yields 0 for that
    // channel.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::bit_width(m >> shift);
        }
    }
    std::uint32_t extract(std::uint32_t v) const
    {
        if (!bits) return 0;
        std::uint32_t x = (v & mask) >> shift;
        // Fields of 8 bits or more keep their top 8 bits. Narrower fields are scaled with rounding
        // so their maximum maps to 255: a 5-bit 31 gives (31*255+15)/31 = 255, and 16 gives
        // (4080+15)/31 = 132.
        if (bits >= 8) return (x >> (bits - 8)) & 0xFF;
        std::uint32_t max = (1u << bits) - 1;
        return (x * 255 + max / 2) / max;
    }
};

// Header fields brought to one shape whichever of the OS/2 or Windows header forms the file used.
struct DibHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // as stored: negative means top-down
    int bpp = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t sizeImage = 0;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    bool haveMasks = false;
    // 3 bytes per colour-table entry for the 12-byte OS/2 header, 4 for every other form.
    int paletteEntrySize = 4;
};

// Reads the fields each header size carries and leaves the rest at their defaults. It then seeks
// to start + size, so the reader sits where the trailing masks or colour table begin, even for
// sizes with fields not read here.
DibHeader readHeader(ByteReader& r)
{
    DibHeader h;
    std::size_t start = r.pos();
    h.size = r.u32();
    switch (h.size) {
    // 12-byte OS/2 core header: unsigned 16-bit sides, so there is no top-down form, and 3-byte
    // palette entries.
    case 12:
        h.width = r.u16();
        h.height = r.u16();
        r.u16(); // planes
        h.bpp = r.u16();
        h.paletteEntrySize = 3;
        break;
    case 16: // OS/2 2.x short form: the rest of the fields are zero
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
        h.width = r.i32();
        h.height = r.i32();
        r.u16(); // planes
        h.bpp = r.u16();
        if (h.size >= 40) {
            h.compression = r.u32();
            h.sizeImage = r.u32();
            r.u32(); // horizontal resolution
            r.u32(); // vertical resolution
            h.colorsUsed = r.u32();
            r.u32(); // important colours
        }
        // The 64-byte OS/2 2.x header gives compression values above RLE4 other meanings, so they
        // are refused. It carries no masks, which is why size 64 is excluded from both mask reads
        // below.
        if (h.size == 64 && h.compression > BI_RLE4) r.fail("unsupported OS/2 compression");
        // The 52- and 56-byte headers and the 108/124-byte headers put the red, green and blue
        // masks right after the 40-byte part; 56 and above add an alpha mask.
        if (h.size >= 52 && h.size != 64) {
            h.masks[0] = r.u32();
            h.masks[1] = r.u32();
            h.masks[2] = r.u32();
            h.haveMasks = true;
        }
        if (h.size >= 56 && h.size != 64) h.masks[3] = r.u32();
        break;
    default:
        r.fail("unsupported header size " + std::to_string(h.size));
    }
    r.seek(start + h.size);
    // With the plain 40-byte header, bit-field masks follow the header as a separate table of
    // three words, or four with BI_ALPHABITFIELDS.
    if (h.size == 40 && (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS)) {
        h.masks[0] = r.u32();
        h.masks[1] = r.u32();
        h.masks[2] = r.u32();
        if (h.compression == BI_ALPHABITFIELDS) h.masks[3] = r.u32();
        h.haveMasks = true;
    }
    return h;
}

// Refuses depths and compressions the decoders do not handle, and pairs them: RLE8 only at 8 bits,
// RLE4 only at 4, bit fields only at 16 or 32.
void validate(const DibHeader& h, ByteReader& r, const ImageLimits& limits)
{
    switch (h.bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: r.fail("unsupported bit depth " + std::to_string(h.bpp));
    }
    switch (h.compression) {
    case BI_RGB: break;
    case BI_RLE8: if (h.bpp != 8) r.fail("RLE8 needs 8 bits per pixel"); break;
    case BI_RLE4: if (h.bpp != 4) r.fail("RLE4 needs 4 bits per pixel"); break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS: if (h.bpp != 16 && h.bpp != 32) r.fail("bit fields need 16 or 32 bits per pixel"); break;
    default: r.fail("unsupported compression " + std::to_string(h.compression));
    }
    // Run-length bitmaps are defined only bottom-up, so a negative height with RLE is refused
    // rather than guessed at.
    if (h.height < 0 && (h.compression == BI_RLE8 || h.compression == BI_RLE4)) r.fail("compressed bitmaps cannot be top-down");
    if (h.width <= 0 || h.height == 0) r.fail("empty or negative size");
    // The height is passed as its magnitude. A limit failure is rethrown through r.fail, like
    // every other error in this reader.
    try {
        checkImageSize(h.width, h.height < 0 ? -h.height : h.height, limits);
    } catch (const ImageError& e) {
        r.fail(e.what());
    }
}

// At 8 bits or fewer a table is read: colorsUsed 0 means all 2^bpp entries, and a larger count is
// refused. Example: 4 bpp with colorsUsed 0 reads 16 entries; with colorsUsed 6 it reads six.
std::vector<Pixel> readPalette(ByteReader& r, const DibHeader& h)
{
    std::vector<Pixel> palette;
    std::size_t count = 0;
    if (h.bpp <= 8) {
        std::size_t full = std::size_t{1} << h.bpp;
        count = h.colorsUsed ? h.colorsUsed : full;
        if (count > full) r.fail("colour table larger than the bit depth allows");
    } else {
        // Deeper bitmaps may carry a table as a display hint; it is skipped, but it must be there.
        r.skip(static_cast<std::size_t>(h.colorsUsed) * static_cast<std::size_t>(h.paletteEntrySize));
        return palette;
    }
    palette.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are stored blue, green, red (plus a reserved byte in 4-byte entries) and become
        // 0x00RRGGBB.
        std::uint8_t b = r.u8(), g = r.u8(), red = r.u8();
        if (h.paletteEntrySize == 4) r.u8();
        palette.push_back((static_cast<Pixel>(red) << 16) | (static_cast<Pixel>(g) << 8) | b);
    }
    return palette;
}

// State shared by the two pixel decoders: the header, the palette and the surface being filled,
// plus the size already narrowed to int and the row order.
struct Decoder {
    const DibHeader& h;
    const std::vector<Pixel>& palette;
    Surface& out;
    int width;
    int height;
    bool topDown;

    // An index past the end of the palette (a short table, or any index when there is no table)
    // gives black instead of reading out of bounds.
    Pixel color(std::uint32_t index) const { return index < palette.size() ? palette[index] : 0; }
    // Bottom-up files store the image's last row first. With height 10, file row 2 lands at y = 7.
    int rowY(int fileRow) const { return topDown ? fileRow : height - 1 - fileRow; }
};

// Rows are padded to a multiple of 4 bytes, but the last row only needs its unpadded bytes, so a
// file cut off inside the final padding is still accepted. Example: width 5 at 24 bpp is 15 bytes
// per row with stride 16; height 3 then needs 16*2 + 15 = 47 bytes.
void decodeUncompressed(ByteReader& r, Decoder& d, std::span<const std::uint8_t>& alphaBytesOut, bool iconAlpha)
{
    const DibHeader& h = d.h;
    std::uint64_t stride = ((static_cast<std::uint64_t>(d.width) * static_cast<std::uint64_t>(h.bpp) + 31) / 32) * 4;
    std::uint64_t lastRow = (static_cast<std::uint64_t>(d.width) * static_cast<std::uint64_t>(h.bpp) + 7) / 8;
    std::uint64_t needed = stride * static_cast<std::uint64_t>(d.height - 1) + lastRow;
    if (needed > r.remaining()) r.fail("pixel data truncated");
    // Takes the full stride * height bytes if present, otherwise everything left, which the check
    // above guarantees covers every pixel read. The same span goes back to the caller through
    // alphaBytesOut.
    std::span<const std::uint8_t> bits = r.bytes(static_cast<std::size_t>(std::min<std::uint64_t>(stride * static_cast<std::uint64_t>(d.height), r.remaining())));
    alphaBytesOut = bits;

    std::array<Channel, 4> ch;
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8. The top byte counts as
    // alpha only in icon bitmaps.
    if (h.bpp == 16 || h.bpp == 32) {
        if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
            for (int i = 0; i < 4; ++i) ch[static_cast<std::size_t>(i)] = Channel(h.masks[static_cast<std::size_t>(i)]);
        } else if (h.bpp == 16) {
            ch = {Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel(0)};
        } else {
            ch = {Channel(0xFF0000), Channel(0xFF00), Channel(0xFF), Channel(iconAlpha ? 0xFF000000u : 0)};
        }
    }
    // Plain 32-bit rows are already our pixel layout: copy them whole.
    const bool plain32 = h.bpp == 32 && h.compression == BI_RGB;
    // Outside icons the fourth byte of a plain 32-bit pixel is cleared, so the pixel keeps the
    // no-alpha convention of a zero top byte.
    const Pixel keep = iconAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int fileRow = 0; fileRow < d.height; ++fileRow) {
        const std::uint8_t* src = bits.data() + stride * static_cast<std::uint64_t>(fileRow);
        Pixel* dst = d.out.row(d.rowY(fileRow));
        if (plain32) {
            std::memcpy(dst, src, static_cast<std::size_t>(d.width) * 4);
            for (int x = 0; x < d.width; ++x) dst[x] &= keep;
            continue;
        }
        for (int x = 0; x < d.width; ++x) {
            switch (h.bpp) {
            // Packed pixels are read most significant bits first: at 1 bpp pixel x is bit 7-(x%8)
            // of byte x/8, and at 4 bpp an even x takes the high nibble.
            case 1: dst[x] = d.color((src[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: dst[x] = d.color((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: dst[x] = d.color(src[x]); break;
            case 24: {
                const std::uint8_t* p = src + 3 * x;
                dst[x] = (static_cast<Pixel>(p[2]) << 16) | (static_cast<Pixel>(p[1]) << 8) | p[0];
                break;
            }
            default: {
                // 16- and 32-bit pixels are assembled little-endian and each channel is pulled out
                // through its mask. Alpha goes to the top byte and is 0 when the alpha channel has
                // no mask.
                std::uint32_t v = h.bpp == 16 ? static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))
                                              : static_cast<std::uint32_t>(src[4 * x]) | (static_cast<std::uint32_t>(src[4 * x + 1]) << 8) |
                                                    (static_cast<std::uint32_t>(src[4 * x + 2]) << 16) | (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
                dst[x] = (ch[3].extract(v) << 24) | (ch[0].extract(v) << 16) | (ch[1].extract(v) << 8) | ch[2].extract(v);
            }
            }
        }
    }
}

// Run-length data: a count and a colour, or an escape (end of line, end of bitmap, move, literal run).
// Pixels the data never reaches keep colour 0 of the table.
void decodeRle(ByteReader& r, Decoder& d, bool four)
{
    // A nonzero sizeImage smaller than the input bounds the run-length stream; 0 or a larger value
    // falls back to all remaining bytes. r.bytes moves r past whatever is taken.
    std::size_t available = r.remaining();
    if (d.h.sizeImage && d.h.sizeImage < available) available = d.h.sizeImage;
    ByteReader data(r.bytes(available), "BMP run-length data");
    std::int64_t x = 0, fileRow = 0;
    // Pixels outside the bitmap are dropped but x still advances, so runs past the row end and
    // deltas past an edge are clipped instead of wrapping or failing.
    auto put = [&](std::uint32_t index) {
        if (x < d.width && fileRow < d.height) d.out.row(d.rowY(static_cast<int>(fileRow)))[x] = d.color(index);
        ++x;
    };
    // Decoding stops when fewer than two bytes remain, when the end-of-bitmap escape arrives, or
    // once fileRow moves past the last row. Rows the data never reached keep the prefilled colour.
    while (data.remaining() >= 2 && fileRow < d.height) {
        std::uint8_t count = data.u8();
        std::uint8_t value = data.u8();
        if (count) {
            // In RLE4 the value byte holds two colours used in turn, high nibble first: count 5
            // with 0x12 draws 1,2,1,2,1.
            for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++fileRow;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // Delta escape: moves the pen right by one unsigned byte and forward by another in
            // file rows, drawing nothing.
            x += data.u8();
            fileRow += data.u8();
        } else {
            // Absolute run of value pixels, whose bytes are padded to an even count. RLE4 with
            // value 5 reads 3 bytes and skips 1; RLE8 with value 3 reads 3 and skips 1.
            std::size_t bytes = four ? (value + 1u) / 2 : value;
            auto run = data.bytes(bytes);
            for (int k = 0; k < value; ++k) put(four ? ((k & 1) ? run[static_cast<std::size_t>(k / 2)] & 0xF : run[static_cast<std::size_t>(k / 2)] >> 4) : run[static_cast<std::size_t>(k)]);
            if (bytes & 1) data.skip(1);
        }
    }
}

// The order is fixed: header, icon height adjustment, validation, palette, then the seek to the
// pixel offset when a file header supplied one. The surface is prefilled with palette entry 0 (or
// 0 without a table), which is what RLE gaps show.
DecodedImage decodeDibAt(ByteReader& r, std::optional<std::size_t> bitsOffset, const ImageLimits& limits, bool icon)
{
    DibHeader h = readHeader(r);
    if (icon) {
        // Colour rows and mask rows share the stored height.
        if (h.height < 0) r.fail("icon bitmaps cannot be top-down");
        if (h.height % 2) r.fail("icon bitmap height is not even");
        // A stored height of 64 becomes 32 rows of colour followed by 32 rows of mask.
        h.height /= 2;
        if (h.compression != BI_RGB && h.compression != BI_BITFIELDS) r.fail("compressed icon bitmaps are not supported");
    }
    validate(h, r, limits);
    DecodedImage img;
    img.colorTable = readPalette(r, h);
    img.bitsPerPixel = h.bpp;
    // Without a file header the pixels start right where the colour table ended.
    if (bitsOffset) r.seek(*bitsOffset);

    int width = static_cast<int>(h.width);
    int height = static_cast<int>(h.height < 0 ? -h.height : h.height);
    img.surface = Surface(width, height, img.colorTable.empty() ? 0 : img.colorTable[0]);
    Decoder d{h, img.colorTable, img.surface, width, height, h.height < 0};
    std::span<const std::uint8_t> bits;
    bool iconAlpha = icon && h.bpp == 32;
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        decodeRle(r, d, h.compression == BI_RLE4);
    } else {
        decodeUncompressed(r, d, bits, iconAlpha);
    }

    // An alpha channel counts for 32-bit icons and for bit-field images whose alpha mask is
    // nonzero.
    bool alphaChannel = iconAlpha || ((h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) && h.masks[3] != 0);
    if (alphaChannel) {
        // An alpha channel that is zero everywhere was never meant as one: the pixels are opaque.
        bool any = false;
        for (Pixel p : img.surface.pixels()) any = any || (p >> 24) != 0;
        img.hasAlpha = any;
        if (!any)
            for (Pixel& p : img.surface.pixels()) p &= 0x00FFFFFF;
    }

    if (icon) {
        // Mask rows are 1 bit per pixel, padded to 4 bytes and always bottom-up. Width 20 gives a
        // 4-byte stride, so 32 rows need 128 bytes.
        std::uint64_t maskStride = ((static_cast<std::uint64_t>(width) + 31) / 32) * 4;
        std::uint64_t maskBytes = maskStride * static_cast<std::uint64_t>(height);
        if (r.remaining() == 0 && img.hasAlpha) return img; // alpha icons may leave the mask out
        if (maskBytes > r.remaining()) r.fail("icon mask truncated");
        auto mask = r.bytes(static_cast<std::size_t>(maskBytes));
        img.mask.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        for (int row = 0; row < height; ++row) {
            const std::uint8_t* src = mask.data() + maskStride * static_cast<std::uint64_t>(row);
            int y = height - 1 - row;
            for (int x = 0; x < width; ++x) {
                // Same bit order as 1-bpp colour rows; each bit is stored as its own byte to match
                // DecodedImage::mask.
                std::uint8_t bit = (src[x >> 3] >> (7 - (x & 7))) & 1;
                img.mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = bit;
            }
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------------

std::vector<Pixel> buildPalette(const Surface& image, const BmpWriteOptions& o)
{
    // 2^bitsPerPixel entries; writeDib only calls this for depths 1, 4 and 8.
    std::size_t capacity = std::size_t{1} << o.bitsPerPixel;
    // A caller's palette is used as given, top byte cleared. Image colours missing from it are
    // matched to the nearest entry later.
    if (!o.palette.empty()) {
        if (o.palette.size() > capacity) throw ImageError("BMP: palette larger than the bit depth holds");
        std::vector<Pixel> p;
        for (Pixel c : o.palette) p.push_back(c & 0x00FFFFFF);
        return p;
    }
    // Otherwise the image's distinct colours become the palette in first-seen order. Having more
    // colours than capacity is an error, not a reason to quantise. The map only records
    // membership.
    std::vector<Pixel> p;
    std::unordered_map<Pixel, int> seen;
    for (Pixel c : image.pixels()) {
        c &= 0x00FFFFFF;
        if (seen.emplace(c, 0).second) {
            if (p.size() == capacity) throw ImageError("BMP: the image has more colours than " + std::to_string(o.bitsPerPixel) + " bits hold");
            p.push_back(c);
        }
    }
    // Keeps at least one entry so index 0 always has a colour.
    if (p.empty()) p.push_back(0);
    return p;
}

// Picks the entry with the smallest squared RGB distance, the first one on ties, and memoises the
// answer per colour. Example: 0x102030 against 0x000000 (distance 3584) and 0x202020 (distance
// 512) picks the second.
std::uint8_t nearestIndex(const std::vector<Pixel>& palette, Pixel c, std::unordered_map<Pixel, std::uint8_t>& memo)
{
    c &= 0x00FFFFFF;
    auto it = memo.find(c);
    if (it != memo.end()) return it->second;
    int best = 0;
    long bestDist = LONG_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        long dr = static_cast<long>((c >> 16) & 0xFF) - static_cast<long>((palette[i] >> 16) & 0xFF);
        long dg = static_cast<long>((c >> 8) & 0xFF) - static_cast<long>((palette[i] >> 8) & 0xFF);
        long db = static_cast<long>(c & 0xFF) - static_cast<long>(palette[i] & 0xFF);
        long dist = dr * dr + dg * dg + db * db;
        if (dist < bestDist) { bestDist = dist; best = static_cast<int>(i); }
    }
    memo.emplace(c, static_cast<std::uint8_t>(best));
    return static_cast<std::uint8_t>(best);
}

// Writes only encoded runs of up to 255 equal indices, never absolute runs, and ends each row with
// the end-of-line escape. At 4 bits both nibbles carry the same index. Example: 8-bit indices
// 3,3,3,7 give 03 03 01 07 00 00.
void encodeRleRow(ByteWriter& w, const std::vector<std::uint8_t>& idx, bool four)
{
    std::size_t x = 0;
    while (x < idx.size()) {
        std::size_t run = 1;
        while (x + run < idx.size() && run < 255 && idx[x + run] == idx[x]) ++run;
        w.u8(static_cast<std::uint8_t>(run));
        w.u8(four ? static_cast<std::uint8_t>((idx[x] << 4) | idx[x]) : idx[x]);
        x += run;
    }
    w.u8(0);
    w.u8(0);
}

// Checks the option combinations before writing anything, then writes header, colour table and
// rows. It returns the DIB without a file header and reports the header-plus-table length for the
// file header's pixel offset.
std::vector<std::uint8_t> writeDib(const Surface& image, const BmpWriteOptions& o, std::size_t* headerAndPaletteSize)
{
    const int bpp = o.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) throw ImageError("BMP: unsupported bit depth");
    if (image.isNull()) throw ImageError("BMP: empty image");
    const bool core = o.header == BmpWriteOptions::Header::Core;
    if (core && (bpp == 16 || bpp == 32)) throw ImageError("BMP: the OS/2 header has no 16- or 32-bit form");
    const bool rle = o.rle && (bpp == 4 || bpp == 8);
    if (o.rle && !rle) throw ImageError("BMP: run-length encoding needs 4 or 8 bits");
    if (rle && (o.topDown || core)) throw ImageError("BMP: run-length bitmaps are bottom-up with the Windows header");
    // Alpha is written only at 32 bits. Both alpha output and 16-bit 5-6-5 output use
    // BI_BITFIELDS.
    const bool alpha = bpp == 32 && o.alpha;
    const bool masks16 = bpp == 16 && o.bitfields;
    const int w = image.width(), h = image.height();
    // The core header stores the sides in 16 bits.
    if (core && (w > 0xFFFF || h > 0xFFFF)) throw ImageError("BMP: too large for the OS/2 header");

    std::vector<Pixel> palette;
    if (bpp <= 8) palette = buildPalette(image, o);
    // The OS/2 header has no colour count: its table always has every entry the depth can index.
    if (core && bpp <= 8) palette.resize(std::size_t{1} << bpp, 0);

    ByteWriter out;
    std::uint32_t compression = rle ? (bpp == 8 ? BI_RLE8 : BI_RLE4) : (alpha || masks16) ? BI_BITFIELDS : BI_RGB;
    if (core) {
        out.u32(12);
        out.u16(static_cast<std::uint16_t>(w));
        out.u16(static_cast<std::uint16_t>(h));
        out.u16(1);
        out.u16(static_cast<std::uint16_t>(bpp));
    } else {
        // With alpha a 124-byte header is written so its masks, including alpha, sit inside the
        // header. Otherwise the 40-byte header is used, followed by three separate mask words for
        // 5-6-5 output.
        std::uint32_t size = alpha ? 124 : 40;
        out.u32(size);
        out.i32(w);
        out.i32(o.topDown ? -h : h);
        out.u16(1);
        out.u16(static_cast<std::uint16_t>(bpp));
        out.u32(compression);
        out.u32(0); // image size, patched below
        out.u32(3780); // 96 dpi in pixels per metre
        out.u32(3780);
        // The colour count is the real table size at 8 bits or fewer, and 0 above that.
        out.u32(bpp <= 8 ? static_cast<std::uint32_t>(palette.size()) : 0);
        out.u32(0);
        if (alpha) {
            out.u32(0x00FF0000);
            out.u32(0x0000FF00);
            out.u32(0x000000FF);
            out.u32(0xFF000000);
            out.u32(0x73524742); // 'sRGB' colour space
            for (int i = 0; i < 12; ++i) out.u32(0); // end points and gamma
            out.u32(4);          // perceptual rendering intent
            out.u32(0);
            out.u32(0);
            out.u32(0);
        } else if (masks16) {
            out.u32(0xF800);
            out.u32(0x07E0);
            out.u32(0x001F);
        }
    }
    // Entries go out blue, green, red, with a reserved zero byte only in the Windows form,
    // mirroring readPalette.
    for (Pixel c : palette) {
        out.u8(static_cast<std::uint8_t>(c));
        out.u8(static_cast<std::uint8_t>(c >> 8));
        out.u8(static_cast<std::uint8_t>(c >> 16));
        if (!core) out.u8(0);
    }
    std::size_t bitsStart = out.data().size();
    if (headerAndPaletteSize) *headerAndPaletteSize = bitsStart;

    std::unordered_map<Pixel, std::uint8_t> memo;
    const std::size_t stride = ((static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp) + 31) / 32) * 4;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w));
    for (int fileRow = 0; fileRow < h; ++fileRow) {
        // Bottom-up output writes the image's last row first.
        const Pixel* src = image.row(o.topDown ? fileRow : h - 1 - fileRow);
        if (bpp <= 8)
            for (int x = 0; x < w; ++x) indices[static_cast<std::size_t>(x)] = nearestIndex(palette, src[x], memo);
        if (rle) {
            encodeRleRow(out, indices, bpp == 4);
            continue;
        }
        // Each row starts zeroed, so the packed depths can OR bits in and the padding stays zero.
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            Pixel p = src[x];
            auto ux = static_cast<std::size_t>(x);
            switch (bpp) {
            case 1: row[ux >> 3] |= static_cast<std::uint8_t>((indices[ux] & 1) << (7 - (x & 7))); break;
            case 4: row[ux >> 1] |= static_cast<std::uint8_t>((indices[ux] & 0xF) << ((x & 1) ? 0 : 4)); break;
            case 8: row[ux] = indices[ux]; break;
            case 16: {
                std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // 5-6-5 when masks16 is set, otherwise 5-5-5, the layout readers assume without
                // masks. Each channel keeps its top bits: 0xFF8040 becomes 0xF800 | 0x400 | 0x8 =
                // 0xFC08 in 5-6-5.
                std::uint32_t v = masks16 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3) : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                row[2 * ux] = static_cast<std::uint8_t>(v);
                row[2 * ux + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            case 24:
                row[3 * ux] = static_cast<std::uint8_t>(p);
                row[3 * ux + 1] = static_cast<std::uint8_t>(p >> 8);
                row[3 * ux + 2] = static_cast<std::uint8_t>(p >> 16);
                break;
            default:
                row[4 * ux] = static_cast<std::uint8_t>(p);
                row[4 * ux + 1] = static_cast<std::uint8_t>(p >> 8);
                row[4 * ux + 2] = static_cast<std::uint8_t>(p >> 16);
                // The fourth byte carries the pixel's top byte only when alpha is written;
                // otherwise it is 0.
                row[4 * ux + 3] = alpha ? static_cast<std::uint8_t>(p >> 24) : 0;
            }
        }
        out.bytes(row);
    }
    // The end-of-bitmap escape comes after the last row's end-of-line.
    if (rle) {
        out.u8(0);
        out.u8(1);
    }
    // Offset 20 is the image-size field of the Windows headers (4+4+4+2+2+4 bytes before it); the
    // core header has no such field.
    if (!core) out.patch32(20, static_cast<std::uint32_t>(out.data().size() - bitsStart));
    return std::move(out.data());
}

} // namespace

// The product is taken in 64 bits. Example: 20000 x 20000 passes the default side limit of 32768,
// but 400000000 pixels exceeds the default 268435456 and is refused.
void checkImageSize(std::int64_t width, std::int64_t height, const ImageLimits& limits)
{
    if (width <= 0 || height <= 0) throw ImageError("image has no pixels");
    if (width > limits.maxSide || height > limits.maxSide)
        throw ImageError("image side exceeds " + std::to_string(limits.maxSide) + " pixels");
    if (width * height > limits.maxPixels) throw ImageError("image exceeds " + std::to_string(limits.maxPixels) + " pixels");
}

// Reads the 14-byte file header; only the signature and the pixel offset are used.
DecodedImage decodeBmp(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    ByteReader r(bytes, kWhat);
    if (r.u8() != 'B' || r.u8() != 'M') r.fail("not a BMP file (no BM signature)");
    r.u32(); // file size: often wrong in the wild, so not trusted
    r.u32(); // reserved
    std::uint32_t offBits = r.u32();
    // 26 is the 14-byte file header plus the smallest 12-byte DIB header; an offset below it or
    // past the end cannot hold pixel data.
    if (offBits < 14 + 12 || offBits > bytes.size()) r.fail("pixel data offset outside the file");
    return decodeDibAt(r, offBits, limits, false);
}

// A DIB without the file header: its pixels follow the colour table directly.
DecodedImage decodeDib(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    ByteReader r(bytes, kWhat);
    return decodeDibAt(r, std::nullopt, limits, false);
}

// An icon DIB: doubled stored height, uncompressed, with an AND mask after the colour rows.
DecodedImage decodeIconDib(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    ByteReader r(bytes, "icon bitmap");
    return decodeDibAt(r, std::nullopt, limits, true);
}

std::vector<std::uint8_t> encodeDib(const Surface& image, const BmpWriteOptions& options)
{
    return writeDib(image, options, nullptr);
}

// Prepends the 14-byte file header. The file size and the pixel offset both add 14 to the DIB's
// total length and to its header-plus-table length.
std::vector<std::uint8_t> encodeBmp(const Surface& image, const BmpWriteOptions& options)
{
    std::size_t headerSize = 0;
    std::vector<std::uint8_t> dib = writeDib(image, options, &headerSize);
    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(static_cast<std::uint32_t>(14 + dib.size()));
    out.u32(0);
    out.u32(static_cast<std::uint32_t>(14 + headerSize));
    out.bytes(dib);
    return std::move(out.data());
}

} // namespace plat
