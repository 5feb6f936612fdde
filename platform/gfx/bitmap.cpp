// Bitmaps and the device-independent bitmap formats (1, 4, 8, 16, 24 and 32 bits, rows padded to
// 32 bits, bottom-up or top-down).

#include "platform/gfx/bitmap.h"

#include "platform/gfx/color.h"
#include "platform/gfx/constants.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace plat {

namespace {

// Refuse anything larger: a forged header must not drive a huge allocation.
constexpr long long kMaxPixels = 1LL << 24;
// Each side is capped at 32768 and the total at 2^24 = 16,777,216 pixels, so 4096 × 4096 passes
// and 8192 × 4096 does not.
constexpr int kMaxSide = 1 << 15;

// Little-endian read; the top byte is widened to DWORD before shifting so it never shifts into an
// int's sign bit.
DWORD rd32(const BYTE* p) { return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<DWORD>(p[3]) << 24); }
WORD rd16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
void wr32(std::vector<BYTE>& v, DWORD x)
{
    // Little-endian write, low byte first.
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(x >> (8 * i)));
}
void wr16(std::vector<BYTE>& v, WORD x)
{
    v.push_back(static_cast<BYTE>(x));
    v.push_back(static_cast<BYTE>(x >> 8));
}

// Packs into 0x00RRGGBB; the reserved byte is dropped.
Pixel quadPixel(const RgbQuad& q) { return (static_cast<Pixel>(q.rgbRed) << 16) | (static_cast<Pixel>(q.rgbGreen) << 8) | q.rgbBlue; }

// Extracts a channel with a bit mask and scales it to 8 bits.
BYTE maskChannel(DWORD v, DWORD mask)
{
    if (!mask) return 0;
    // shift is the position of the mask's lowest set bit and bits the count of set bits above it:
    // 0x03E0 gives shift 5 and bits 5. Masks of 8 bits or more keep their top 8.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    DWORD c = (v & mask) >> shift;
    if (bits >= 8) return static_cast<BYTE>(c >> (bits - 8));
    // Replicate the high bits into the low ones so full scale maps to 255.
    DWORD out = 0;
    int have = 0;
    // For a 5-bit channel c = 31: out = (31 << 5) | 31 = 1023 after 10 bits, and shifting right by
    // 2 gives 255; c = 16 gives 528 >> 2 = 132. A one-bit channel repeats 8 times, giving 0 or
    // 255.
    while (have < 8) {
        out = (out << bits) | c;
        have += bits;
    }
    return static_cast<BYTE>(out >> (have - 8));
}

} // namespace

std::string dibValidate(const BitmapInfoHeader& h)
{
    if (h.biSize < 40) return "bitmap header size below 40 bytes";
    // A negative height means top-down rows; the width must be positive.
    if (h.biWidth <= 0 || h.biHeight == 0) return "bitmap width or height is zero or negative";
    if (h.biWidth > kMaxSide || h.biHeight > kMaxSide || h.biHeight < -kMaxSide) return "bitmap dimensions too large";
    // Computed in long long so the product cannot overflow: 32768 × 32768 = 2^30 fails the cap.
    const long long pixels = static_cast<long long>(h.biWidth) * (h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight);
    if (pixels > kMaxPixels) return "bitmap dimensions too large";
    if (h.biPlanes != 1) return "bitmap plane count is not 1";
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return "unsupported bitmap bit count";
    }
    // Bit-field masks are taken only with 16 and 32 bits; every other compression is refused.
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32) return "bit-field masks need 16 or 32 bits";
    } else if (h.biCompression != BI_RGB) {
        return "compressed bitmaps are not supported";
    }
    // A 4-bit header may list at most 16 colours, so biClrUsed 17 is refused.
    if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount)) return "colour table larger than the bit count allows";
    if (h.biBitCount > 8 && h.biClrUsed > 256) return "colour table too large";
    return {};
}

std::size_t dibColorCount(const BitmapInfoHeader& h)
{
    // The three masks occupy the colour table slots.
    if (h.biCompression == BI_BITFIELDS) return 3;
    // A zero biClrUsed means a full table: 2, 16 or 256 entries.
    if (h.biBitCount <= 8) return h.biClrUsed ? h.biClrUsed : (std::size_t{1} << h.biBitCount);
    return h.biClrUsed;
}

std::size_t dibImageSize(const BitmapInfoHeader& h)
{
    // An invalid header gives size 0.
    if (!dibValidate(h).empty()) return 0;
    const std::size_t rows = static_cast<std::size_t>(h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight);
    return dibStride(h.biWidth, h.biBitCount) * rows;
}

void dibDecodeRow(const BitmapInfo& info, const BYTE* row, Pixel* out)
{
    const BitmapInfoHeader& h = info.bmiHeader;
    const int width = h.biWidth;
    const auto& colors = info.bmiColors;
    // An index beyond the table gives black instead of reading past it.
    auto indexed = [&](unsigned idx) { return idx < colors.size() ? quadPixel(colors[idx]) : Pixel{0}; };
    switch (h.biBitCount) {
    case 1:
        // The most significant bit is the leftmost pixel: x = 9 reads byte 1 shifted right by 6.
        for (int x = 0; x < width; ++x) out[x] = indexed((row[x >> 3] >> (7 - (x & 7))) & 1u);
        break;
    case 4:
        // The high nibble holds the even pixel.
        for (int x = 0; x < width; ++x) out[x] = indexed((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu);
        break;
    case 8:
        for (int x = 0; x < width; ++x) out[x] = indexed(row[x]);
        break;
    case 16: {
        // Without masks, 16-bit pixels are 5-5-5 with the top bit unused.
        DWORD rm = 0x7C00, gm = 0x03E0, bm = 0x001F;
        if (h.biCompression == BI_BITFIELDS && colors.size() >= 3) {
            // Each mask is stored as four bytes in a colour table slot and is reassembled here
            // little-endian: blue lowest, reserved highest.
            auto q = [](const RgbQuad& c) { return static_cast<DWORD>(c.rgbBlue | (c.rgbGreen << 8) | (c.rgbRed << 16)) | (static_cast<DWORD>(c.rgbReserved) << 24); };
            rm = q(colors[0]); gm = q(colors[1]); bm = q(colors[2]);
        }
        for (int x = 0; x < width; ++x) {
            const DWORD v = rd16(row + 2 * x);
            out[x] = (static_cast<Pixel>(maskChannel(v, rm)) << 16) | (static_cast<Pixel>(maskChannel(v, gm)) << 8) | maskChannel(v, bm);
        }
        break;
    }
    case 24:
        // The bytes are stored blue, green, red.
        for (int x = 0; x < width; ++x) out[x] = row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<Pixel>(row[3 * x + 2]) << 16);
        break;
    case 32:
        if (h.biCompression == BI_BITFIELDS && colors.size() >= 3) {
            auto q = [](const RgbQuad& c) { return static_cast<DWORD>(c.rgbBlue | (c.rgbGreen << 8) | (c.rgbRed << 16)) | (static_cast<DWORD>(c.rgbReserved) << 24); };
            const DWORD rm = q(colors[0]), gm = q(colors[1]), bm = q(colors[2]);
            for (int x = 0; x < width; ++x) {
                const DWORD v = rd32(row + 4 * x);
                out[x] = (static_cast<Pixel>(maskChannel(v, rm)) << 16) | (static_cast<Pixel>(maskChannel(v, gm)) << 8) | maskChannel(v, bm);
            }
        } else {
            // Copied raw, so the fourth stored byte lands in each pixel's top byte.
            std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
        }
        break;
    default: break;
    }
}

std::string dibDecode(const BitmapInfo& info, std::span<const BYTE> bits, Surface& out)
{
    const BitmapInfoHeader& h = info.bmiHeader;
    if (auto err = dibValidate(h); !err.empty()) return err;
    const std::size_t stride = dibStride(h.biWidth, h.biBitCount);
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Dividing instead of multiplying stride by rows avoids overflow; with stride 8 and 3 rows, 24
    // bytes pass and 23 fail. Extra bytes are ignored.
    if (bits.size() / stride < static_cast<std::size_t>(rows)) return "bitmap data shorter than its header says";
    if (h.biBitCount <= 8 && info.bmiColors.empty()) return "indexed bitmap without a colour table";
    out = Surface(h.biWidth, rows);
    for (int i = 0; i < rows; ++i) {
        // A positive height is bottom-up: the first stored row goes to y = rows - 1.
        const int y = h.biHeight > 0 ? rows - 1 - i : i;
        dibDecodeRow(info, bits.data() + stride * static_cast<std::size_t>(i), out.row(y));
    }
    return {};
}

void dibEncodeRow(const Pixel* row, int width, int bitCount, std::span<const RgbQuad> colors, BYTE* out)
{
    // Nearest colour table entry, with a one-entry cache: runs of one colour are the common case.
    Pixel lastPixel = 0;
    unsigned lastIndex = 0;
    bool haveLast = false;
    auto index = [&](Pixel p) -> unsigned {
        p &= 0xFFFFFF;
        if (haveLast && p == lastPixel) return lastIndex;
        unsigned best = 0;
        long bestDist = -1;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const long dr = static_cast<long>(colors[i].rgbRed) - static_cast<long>((p >> 16) & 0xFF);
            const long dg = static_cast<long>(colors[i].rgbGreen) - static_cast<long>((p >> 8) & 0xFF);
            const long db = static_cast<long>(colors[i].rgbBlue) - static_cast<long>(p & 0xFF);
            // Squared RGB distance, so black against a table entry of (3, 4, 0) scores 9 + 16 =
            // 25.
            const long d = dr * dr + dg * dg + db * db;
            // Ties keep the lower index because the test is strict, and an exact match stops the
            // search; with an empty table every pixel gets 0.
            if (bestDist < 0 || d < bestDist) {
                bestDist = d;
                best = static_cast<unsigned>(i);
                if (d == 0) break;
            }
        }
        lastPixel = p;
        lastIndex = best;
        haveLast = true;
        return best;
    };
    const std::size_t stride = dibStride(width, bitCount);
    // Clearing the row lets the indexed cases OR their bits in and leaves the padding bytes zero.
    std::memset(out, 0, stride);
    switch (bitCount) {
    case 1:
        for (int x = 0; x < width; ++x)
            if (index(row[x]) & 1u) out[x >> 3] = static_cast<BYTE>(out[x >> 3] | (0x80 >> (x & 7)));
        break;
    case 4:
        for (int x = 0; x < width; ++x) out[x >> 1] = static_cast<BYTE>(out[x >> 1] | ((index(row[x]) & 0xFu) << ((x & 1) ? 0 : 4)));
        break;
    case 8:
        for (int x = 0; x < width; ++x) out[x] = static_cast<BYTE>(index(row[x]));
        break;
    case 16:
        for (int x = 0; x < width; ++x) {
            const Pixel p = row[x];
            // Keeps the top 5 bits of each channel: 0xFF8040 gives 31, 16 and 8 and packs to (31
            // << 10) | (16 << 5) | 8 = 0x7E08.
            const WORD v = static_cast<WORD>((((p >> 19) & 0x1F) << 10) | (((p >> 11) & 0x1F) << 5) | ((p >> 3) & 0x1F));
            out[2 * x] = static_cast<BYTE>(v);
            out[2 * x + 1] = static_cast<BYTE>(v >> 8);
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<BYTE>(row[x]);
            out[3 * x + 1] = static_cast<BYTE>(row[x] >> 8);
            out[3 * x + 2] = static_cast<BYTE>(row[x] >> 16);
        }
        break;
    // Raw copy, top byte included.
    case 32: std::memcpy(out, row, static_cast<std::size_t>(width) * 4); break;
    default: break;
    }
}

std::vector<RgbQuad> dibDefaultColors(int bitCount)
{
    auto q = [](int r, int g, int b) { return RgbQuad{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0}; };
    std::vector<RgbQuad> out;
    if (bitCount == 1) return {q(0, 0, 0), q(255, 255, 255)};
    static const int vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    if (bitCount == 4) {
        for (auto& c : vga) out.push_back(q(c[0], c[1], c[2]));
        return out;
    }
    if (bitCount == 8) {
        // 6 × 6 × 6 = 216 colours in steps of 51 from 0 to 255, then 40 greys for 256 entries; the
        // greys run (i + 1) · 255 / 41 from 6 to 248, leaving out black and white, which the cube
        // already has.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) out.push_back(q(r * 51, g * 51, b * 51));
        for (int i = 0; i < 40; ++i) {
            const int v = (i + 1) * 255 / 41;
            out.push_back(q(v, v, v));
        }
        return out;
    }
    // Other bit counts get no table.
    return out;
}

std::vector<BYTE> dibPack(const BitmapInfo& info, std::span<const BYTE> bits)
{
    const BitmapInfoHeader& h = info.bmiHeader;
    std::vector<BYTE> v;
    v.reserve(40 + info.bmiColors.size() * 4 + bits.size());
    // The header size is always written as 40 whatever biSize holds, so the output is the 40-byte
    // form with its fields little-endian in the order dibUnpack reads them back.
    wr32(v, 40);
    wr32(v, static_cast<DWORD>(h.biWidth));
    wr32(v, static_cast<DWORD>(h.biHeight));
    wr16(v, h.biPlanes);
    wr16(v, h.biBitCount);
    wr32(v, h.biCompression);
    wr32(v, h.biSizeImage);
    wr32(v, static_cast<DWORD>(h.biXPelsPerMeter));
    wr32(v, static_cast<DWORD>(h.biYPelsPerMeter));
    wr32(v, h.biClrUsed);
    wr32(v, h.biClrImportant);
    for (const RgbQuad& c : info.bmiColors) {
        v.push_back(c.rgbBlue);
        v.push_back(c.rgbGreen);
        v.push_back(c.rgbRed);
        v.push_back(c.rgbReserved);
    }
    // The bits are appended as given and are not checked against the header.
    v.insert(v.end(), bits.begin(), bits.end());
    return v;
}

std::string dibUnpack(std::span<const BYTE> packed, BitmapInfo& info, std::span<const BYTE>& bits)
{
    // Forty bytes are needed before any field is read.
    if (packed.size() < 40) return "bitmap header truncated";
    const BYTE* p = packed.data();
    BitmapInfoHeader h;
    h.biSize = rd32(p);
    // The cast to a signed value restores the negative height of a top-down bitmap.
    h.biWidth = static_cast<LONG>(rd32(p + 4));
    h.biHeight = static_cast<LONG>(rd32(p + 8));
    h.biPlanes = rd16(p + 12);
    h.biBitCount = rd16(p + 14);
    h.biCompression = rd32(p + 16);
    h.biSizeImage = rd32(p + 20);
    h.biXPelsPerMeter = static_cast<LONG>(rd32(p + 24));
    h.biYPelsPerMeter = static_cast<LONG>(rd32(p + 28));
    h.biClrUsed = rd32(p + 32);
    h.biClrImportant = rd32(p + 36);
    // A longer header is accepted and its extra fields are skipped, since the colour table is read
    // from offset biSize.
    if (h.biSize > packed.size()) return "bitmap header size runs past the data";
    if (auto err = dibValidate(h); !err.empty()) return err;
    const std::size_t colors = dibColorCount(h);
    const std::size_t colorBytes = colors * 4;
    // The subtraction cannot wrap because biSize ≤ size was checked above.
    if (packed.size() - h.biSize < colorBytes) return "bitmap colour table runs past the data";
    info.bmiHeader = h;
    // Only the 40-byte fields are kept, so biSize is set to match them.
    info.bmiHeader.biSize = 40;
    info.bmiColors.clear();
    const BYTE* c = p + h.biSize;
    for (std::size_t i = 0; i < colors; ++i) info.bmiColors.push_back({c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3]});
    const std::size_t offset = h.biSize + colorBytes;
    const std::size_t need = dibImageSize(h);
    if (packed.size() - offset < need) return "bitmap bits run past the data";
    // bits is a view into packed and is valid only as long as that storage; bytes past the image
    // are ignored.
    bits = packed.subspan(offset, need);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Bitmap
// ---------------------------------------------------------------------------------------------

Bitmap::Bitmap(int width, int height) : Bitmap(create(width, height, 32)) {}

Bitmap Bitmap::create(int width, int height, int bitsPerPixel)
{
    Bitmap b;
    // An invalid size yields a Bitmap with no data, which the accessors below handle.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) return b;
    b.m_data = std::make_shared<Data>();
    b.m_data->surface = Surface(width, height, 0);
    // Only 1 and 32 are kept; any other request becomes 32.
    b.m_data->bitCount = bitsPerPixel == 1 ? 1 : 32;
    return b;
}

Bitmap Bitmap::createDIBSection(const BitmapInfo& info)
{
    Bitmap b;
    const BitmapInfoHeader& h = info.bmiHeader;
    if (!dibValidate(h).empty()) return b;
    b.m_data = std::make_shared<Data>();
    b.m_data->surface = Surface(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, 0);
    b.m_data->bitCount = h.biBitCount;
    b.m_data->dib = true;
    b.m_data->colors = info.bmiColors;
    // An indexed DIB without a table gets the default one for its bit count.
    if (h.biBitCount <= 8 && b.m_data->colors.empty()) b.m_data->colors = dibDefaultColors(h.biBitCount);
    return b;
}

Bitmap Bitmap::fromDib(const BitmapInfo& info, std::span<const BYTE> bits)
{
    Surface s;
    if (!dibDecode(info, bits, s).empty()) return {};
    const auto& c = info.bmiColors;
    // Monochrome only when the table starts exactly with black then white; any other 1-bit table,
    // or any other bit count, gives a 32-bit bitmap.
    const bool mono = info.bmiHeader.biBitCount == 1 && c.size() >= 2 && c[0] == RgbQuad{0, 0, 0, 0} && c[1] == RgbQuad{255, 255, 255, 0};
    Bitmap b;
    b.m_data = std::make_shared<Data>();
    b.m_data->surface = std::move(s);
    b.m_data->bitCount = mono ? 1 : 32;
    if (!mono)
        for (Pixel& p : b.m_data->surface.pixels()) p &= 0xFFFFFF;
    return b;
}

const std::vector<RgbQuad>& Bitmap::colorTable() const
{
    // A static empty table keeps the returned reference valid for a bitmap without data.
    static const std::vector<RgbQuad> none;
    return m_data ? m_data->colors : none;
}

void Bitmap::setColorTable(std::vector<RgbQuad> colors)
{
    if (m_data) m_data->colors = std::move(colors);
}

Surface& Bitmap::surface()
{
    // A per-thread scratch surface, reset on each call, so a bitmap without data hands out an
    // empty surface and writes through an earlier reference do not carry over.
    static thread_local Surface empty;
    if (!m_data) {
        empty = Surface();
        return empty;
    }
    return m_data->surface;
}

const Surface& Bitmap::surface() const
{
    static const Surface empty;
    return m_data ? m_data->surface : empty;
}

} // namespace plat
