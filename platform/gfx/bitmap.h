#pragma once
// Bitmaps and device-independent bitmap descriptions.
//
// A Bitmap is a cheap shared handle to pixel storage; copies share the pixels, which is what lets a
// memory device context keep the bitmap it draws into alive. Device-dependent bitmaps are 32-bit or
// monochrome (1 bit, stored as black and white pixels so that blits can apply the monochrome
// conversion rules). Device-independent bitmaps (DIB sections) keep their declared bit count and
// colour table for getDIBits, and hold their pixels as 32-bit colour.

#include "platform/gfx/surface.h"
#include "platform/types.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {

struct BitmapInfoHeader {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0; // positive: rows stored bottom-up; negative: top-down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0; // BI_RGB (BI_BITFIELDS accepted for 16 and 32 bits)
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct RgbQuad {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
    bool operator==(const RgbQuad&) const = default;
};

struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    // The colour table for 1, 4 and 8 bits; for BI_BITFIELDS the three masks (red, green, blue)
    // stored as quads in file order.
    std::vector<RgbQuad> bmiColors;
};

// Bytes per row of a DIB: rows are padded to 32 bits.
constexpr std::size_t dibStride(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}
// Size of the pixel array of a DIB with this header (0 when the header is unusable).
std::size_t dibImageSize(const BitmapInfoHeader& h);
// Number of colour table entries a header implies.
std::size_t dibColorCount(const BitmapInfoHeader& h);
// Checks a header for shapes this layer can decode; returns an empty string or the reason.
std::string dibValidate(const BitmapInfoHeader& h);

// Decodes a whole DIB into `out` (resized to width × |height|, top row first). Returns an empty
// string or the reason for refusing (bad header, too few bytes).
std::string dibDecode(const BitmapInfo& info, std::span<const BYTE> bits, Surface& out);
// Decodes one stored row (dibStride bytes) into `width` pixels; the header must have passed
// dibValidate.
void dibDecodeRow(const BitmapInfo& info, const BYTE* row, Pixel* out);
// Encodes one top-down row of pixels in a DIB format with an optional colour table.
void dibEncodeRow(const Pixel* row, int width, int bitCount, std::span<const RgbQuad> colors, BYTE* out);
// The table this layer reports for 1, 4 and 8 bits when the caller gives none.
std::vector<RgbQuad> dibDefaultColors(int bitCount);

// A packed DIB: header, colour table and bits in one buffer, as clipboards and metafiles carry them.
std::vector<BYTE> dibPack(const BitmapInfo& info, std::span<const BYTE> bits);
// Splits a packed DIB; returns an empty string or the reason (sizes that run past the data, …).
std::string dibUnpack(std::span<const BYTE> packed, BitmapInfo& info, std::span<const BYTE>& bits);

class Bitmap {
public:
    Bitmap() = default; // the null bitmap
    // A device-dependent 32-bit bitmap, filled with black.
    Bitmap(int width, int height);
    // bitsPerPixel 1 makes a monochrome bitmap (filled with black), anything else a 32-bit one.
    static Bitmap create(int width, int height, int bitsPerPixel);
    // A DIB section: keeps the header's bit count and colour table; pixels start black.
    static Bitmap createDIBSection(const BitmapInfo& info);
    // A bitmap initialised from DIB bits (monochrome DIBs with a black/white table stay monochrome).
    // Returns the null bitmap when the description or the data is unusable.
    static Bitmap fromDib(const BitmapInfo& info, std::span<const BYTE> bits);

    bool isNull() const { return !m_data; }
    int width() const { return m_data ? m_data->surface.width() : 0; }
    int height() const { return m_data ? m_data->surface.height() : 0; }
    Size size() const { return {width(), height()}; }
    int bitCount() const { return m_data ? m_data->bitCount : 0; }
    bool isMonochrome() const { return m_data && m_data->bitCount == 1 && !m_data->dib; }
    bool isDibSection() const { return m_data && m_data->dib; }
    const std::vector<RgbQuad>& colorTable() const;
    void setColorTable(std::vector<RgbQuad> colors);

    // The pixels (32-bit; monochrome bitmaps hold only 0x000000 and 0xFFFFFF). Null bitmaps have an
    // empty surface.
    Surface& surface();
    const Surface& surface() const;

    bool sameObject(const Bitmap& o) const { return m_data == o.m_data; }
    const void* id() const { return m_data.get(); }

private:
    struct Data {
        Surface surface;
        int bitCount = 32;
        bool dib = false;
        std::vector<RgbQuad> colors;
    };
    std::shared_ptr<Data> m_data;
};

} // namespace plat
