// Icon and cursor files.

#include "platform/gfx/image_ico.h"
#include "platform/gfx/image_bmp.h"
#include "platform/gfx/image_bytes.h"
#include "platform/gfx/image_png.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// One directory entry as the decoder keeps it: width and height are 1 to 256 after the
// zero-means-256 rule, and depth comes from entryDepth rather than from the directory.
struct Entry {
    int width = 0;
    int height = 0;
    int depth = 0;
    std::uint16_t field1 = 0; // planes, or the hotspot's x for cursors
    std::uint16_t field2 = 0; // bit count, or the hotspot's y
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// Anything shorter than the eight signature bytes is never taken for PNG.
bool isPng(std::span<const std::uint8_t> data)
{
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data.size() >= 8 && std::memcmp(data.data(), sig, 8) == 0;
}

// The depth an entry really has, read from its image where the directory leaves it out.
int entryDepth(std::span<const std::uint8_t> data, int declared)
{
    if (isPng(data)) return 32;
    // In a packed bitmap with a 40-byte info header, bytes 14 and 15 hold the bit count: the
    // header's size, width and height (4 bytes each) and its plane count (2 bytes) come first.
    if (data.size() >= 16) return data[14] | (data[15] << 8);
    return declared;
}

} // namespace

DecodedImage decodeIco(std::span<const std::uint8_t> bytes, const ImageLimits& limits, Size preferred)
{
    ByteReader r(bytes, "ICO");
    if (r.u16() != 0) r.fail("not an icon file (reserved field is not 0)");
    std::uint16_t type = r.u16();
    if (type != 1 && type != 2) r.fail("not an icon or cursor file");
    std::uint16_t count = r.u16();
    if (count == 0) r.fail("the directory has no entries");
    // Each entry is 16 bytes, so a short directory fails here rather than partway through the
    // loop.
    if (static_cast<std::size_t>(count) * 16 > r.remaining()) r.fail("directory truncated");

    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.width = r.u8();
        e.height = r.u8();
        if (e.width == 0) e.width = 256;
        if (e.height == 0) e.height = 256;
        r.u8(); // colour count
        r.u8(); // reserved
        e.field1 = r.u16();
        e.field2 = r.u16();
        e.size = r.u32();
        e.offset = r.u32();
        // An entry whose data lies outside the file is dropped instead of failing the whole file.
        // size > bytes.size() - offset is written this way so offset + size cannot overflow, and
        // offset < 6 rules out data overlapping the 6-byte file header.
        if (e.offset < 6 || e.size == 0 || e.offset > bytes.size() || e.size > bytes.size() - e.offset) continue;
        // In a cursor, field2 is the hotspot's y, so 0 is passed as the declared depth instead.
        e.depth = entryDepth(bytes.subspan(e.offset, e.size), type == 1 ? e.field2 : 0);
        entries.push_back(e);
    }
    if (entries.empty()) r.fail("no entry lies inside the file");

    auto area = [](const Entry& e) { return static_cast<long>(e.width) * e.height; };
    const Entry* best = nullptr;
    // Example: want 32x32 = 1024, entries 16x16 (256), 48x48 (2304) and 64x64 (4096). Both larger
    // entries beat 16x16, and 2304 < 4096, so 48x48 wins. With want 128x128 none is large enough,
    // so 64x64 wins.
    if (preferred.cx > 0 && preferred.cy > 0) {
        long want = static_cast<long>(preferred.cx) * preferred.cy;
        for (const Entry& e : entries) {
            if (!best) { best = &e; continue; }
            bool eBig = area(e) >= want, bBig = area(*best) >= want;
            // Exactly one of the two is at least the wanted area, and that one wins outright.
            if (eBig != bBig) { if (eBig) best = &e; continue; }
            if (area(e) != area(*best)) {
                // Both large enough: the smaller is nearer; both too small: the larger is.
                if (eBig ? area(e) < area(*best) : area(e) > area(*best)) best = &e;
                continue;
            }
            // Equal areas: the deeper entry wins, and on equal depth the earlier entry stays.
            if (e.depth > best->depth) best = &e;
        }
    } else {
        // With no preference (either side 0 or less), the largest area wins, then the greatest
        // depth; ties keep the earlier entry.
        for (const Entry& e : entries)
            if (!best || area(e) > area(*best) || (area(e) == area(*best) && e.depth > best->depth)) best = &e;
    }

    // best points into entries, which is not changed after the selection loops, so the pointer is
    // still valid here.
    auto data = bytes.subspan(best->offset, best->size);
    DecodedImage img = isPng(data) ? decodePng(data, limits) : decodeIconDib(data, limits);
    // Only cursor files (type 2) carry a hotspot, in field1 and field2 of the chosen entry.
    if (type == 2) img.hotspot = {best->field1, best->field2};
    return img;
}

std::vector<std::uint8_t> encodeIco(const DecodedImage& image)
{
    const Surface& s = image.surface;
    if (s.isNull()) throw ImageError("ICO: empty image");
    if (s.width() > 256 || s.height() > 256) throw ImageError("ICO: icons are at most 256 pixels a side");
    const int w = s.width(), h = s.height();
    // One bit per pixel, with each row padded to 32 bits: w = 48 gives (48 + 31) / 32 = 2 units,
    // so 8 bytes.
    const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    const std::size_t colourBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    const std::size_t maskBytes = maskStride * static_cast<std::size_t>(h);
    // A 40-byte info header with no colour table at 32 bits, then colour rows, then mask rows. For
    // 32x32: 40 + 4096 + 128 = 4264.
    const std::size_t dibSize = 40 + colourBytes + maskBytes;

    ByteWriter out;
    // Reserved 0, type 1 (icon), one entry.
    out.u16(0);
    out.u16(1);
    out.u16(1);
    // A side of 256 does not fit the one-byte field and is stored as 0, the same rule decodeIco
    // reverses.
    out.u8(static_cast<std::uint8_t>(w == 256 ? 0 : w));
    out.u8(static_cast<std::uint8_t>(h == 256 ? 0 : h));
    out.u8(0);
    out.u8(0);
    out.u16(1);
    out.u16(32);
    out.u32(static_cast<std::uint32_t>(dibSize));
    // The image data starts after the 6-byte file header and the single 16-byte entry.
    out.u32(6 + 16);

    out.u32(40);
    out.i32(w);
    // The height covers the colour rows and the mask rows together, the doubled form icon bitmaps
    // use.
    out.i32(2 * h);
    out.u16(1);
    out.u16(32);
    out.u32(BI_RGB);
    out.u32(static_cast<std::uint32_t>(colourBytes + maskBytes));
    out.u32(0);
    out.u32(0);
    out.u32(0);
    out.u32(0);
    // A non-empty mask takes precedence over alpha. It is indexed y * w + x, so it must hold w * h
    // entries.
    auto transparent = [&](int x, int y) {
        if (!image.mask.empty()) return image.mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0;
        return image.hasAlpha && (s.pixel(x, y) >> 24) == 0;
    };
    // A positive height means the rows are stored bottom-up, so the last row goes first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            Pixel p = s.pixel(x, y);
            out.u8(static_cast<std::uint8_t>(p));
            out.u8(static_cast<std::uint8_t>(p >> 8));
            out.u8(static_cast<std::uint8_t>(p >> 16));
            // Bytes are written as B, G, R, then alpha, or 0 when the image has no alpha.
            out.u8(image.hasAlpha ? static_cast<std::uint8_t>(p >> 24) : 0);
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (transparent(x, y)) row[static_cast<std::size_t>(x) >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        out.bytes(row);
    }
    return std::move(out.data());
}

} // namespace plat
