#pragma once
// Small helpers for the drawing tests: a surface with a context, and pixel pictures as text.

#include "platform/gfx/dc.h"

#include <string>
#include <vector>

namespace plat::test {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

struct Canvas {
    Surface surface;
    Dc dc;
    explicit Canvas(int w, int h, COLORREF fill = kWhite, DcOptions options = {})
        : surface(w, h, toPixel(fill)), dc(surface, options)
    {
    }
    COLORREF at(int x, int y) const { return fromPixel(surface.pixel(x, y) & 0xFFFFFF); }
    // One character per pixel: '#' for `ink`, '.' for the background, '?' for anything else.
    std::string picture(COLORREF ink = kBlack, COLORREF paper = kWhite) const
    {
        std::string s;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const COLORREF c = at(x, y);
                s += c == ink ? '#' : c == paper ? '.' : '?';
            }
            s += '\n';
        }
        return s;
    }
    int count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) n += at(x, y) == c;
        return n;
    }
};

inline std::string rows(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

} // namespace plat::test
