#pragma once
// Colours cross the API as COLORREF (0x00BBGGRR); surfaces store pixels in the device-independent
// byte order blue, green, red, reserved, which reads as the 32-bit value 0xXXRRGGBB.

#include "platform/types.h"

namespace plat {

using Pixel = std::uint32_t;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// COLORREF <-> stored pixel. The reserved byte is 0 for drawn pixels; image decoders may carry
// alpha there for pictures that have it.
constexpr Pixel toPixel(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF fromPixel(Pixel p)
{
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

} // namespace plat
