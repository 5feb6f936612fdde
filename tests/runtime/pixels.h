#pragma once
// A small surface with a device context over it, read back as COLORREFs.

#include "platform/gfx/dc.h"

#include <memory>

namespace rt::test {

inline constexpr plat::COLORREF kBack = plat::RGB(9, 9, 9);

struct Canvas {
    explicit Canvas(int w, int h, plat::COLORREF back = kBack, plat::DcOptions options = {})
        : surface(std::make_unique<plat::Surface>(w, h, plat::toPixel(back)))
        , dc(*surface, options)
    {
    }
    plat::COLORREF at(int x, int y) const { return plat::fromPixel(surface->pixel(x, y)); }

    std::unique_ptr<plat::Surface> surface;
    plat::Dc dc;
};

} // namespace rt::test
