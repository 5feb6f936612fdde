/*
 * Lays a bitmap over a face by selecting it into a memory context compatible with the destination.
 * It then stretches, copies or tiles the bitmap from there. windowResizer builds the callback that
 * auto-size uses, so in stretch mode the face can first be replaced by the client area of the
 * resized window.
 */
#include "runtime/wallpaper.h"

#include "platform/gfx/dc.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace rt {

ClientResizer windowResizer(plat::HWND window)
{
    if (!window) return {};
    // The window handle is captured by value, so the resizer can be called long after
    // windowResizer returns.
    return [window](plat::Size size) {
        plat::Rect outer;
        plat::Rect client;
        // If either query fails, nothing is resized and the client rectangle is returned as the
        // failed queries left it.
        if (!plat::getWindowRect(window, outer) || !plat::getClientRect(window, client)) return client;
        // Only the frame's extra width is carried over. For example, an outer width of 320, a
        // client width of 300 and a wanted width of 200 give 320 + 200 - 300 = 220.
        const int width = outer.width() + size.cx - client.width();
        const int height = outer.height() + size.cy - client.height();
        plat::setWindowPos(window, 0, 0, 0, width, height, plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        // The client area is read again, so the caller gets the size the window now has rather
        // than the requested size.
        plat::getClientRect(window, client);
        return client;
    };
}

void drawWallpaper(plat::Dc& dc, plat::Rect inclusive, const plat::Bitmap& bitmap, const WallpaperOptions& options)
{
    if (bitmap.isNull()) return;
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    if (bw <= 0 || bh <= 0) return;

    // The rectangle is inclusive, so left 0 and right 99 give a width of 100.
    int w = inclusive.right - inclusive.left + 1;
    int h = inclusive.bottom - inclusive.top + 1;
    const bool stretch = options.mode != kWallpaperBitBlt && options.mode != kWallpaperReplicate;

    // The tolerance is 3 pixels per side. A 100×100 face with a 103×100 bitmap is left alone,
    // while a 104×100 bitmap triggers the resize.
    if (stretch && options.autoSize && options.resize && (std::abs(w - bw) > 3 || std::abs(h - bh) > 3)) {
        const plat::Rect client = options.resize({bw, bh});
        // The resizer returns an exclusive rectangle, so 1 is taken off right and bottom to get
        // back to inclusive.
        inclusive = {client.left, client.top, client.right - 1, client.bottom - 1};
        w = inclusive.right - inclusive.left + 1;
        h = inclusive.bottom - inclusive.top + 1;
    }
    // This check runs after any resize, so a resizer that returns an empty client area also draws
    // nothing.
    if (w <= 0 || h <= 0) return;

    plat::Dc mem = plat::Dc::createCompatible(&dc);
    // The guard is held to the end of the function, so the bitmap stays selected through every
    // blit below.
    auto bitmapGuard = mem.select(bitmap);
    std::optional<plat::Palette> oldPalette;
    if (options.palette) {
        oldPalette = mem.selectPalette(*options.palette, false);
        mem.realizePalette();
    }

    const int x0 = inclusive.left;
    const int y0 = inclusive.top;
    switch (options.mode) {
    case kWallpaperBitBlt: {
        const plat::Rect face{x0, y0, x0 + w, y0 + h};
        // The background brush both fills and frames the exclusive face. It covers whatever the
        // smaller bitmap leaves bare.
        dc.fillRect(face, options.background);
        dc.frameRect(face, options.background);
        dc.bitBlt(x0, y0, std::min(bw, w), std::min(bh, h), mem, 0, 0, plat::SRCCOPY);
        break;
    }
    case kWallpaperReplicate: {
        // The extra column and row cover any remainder. With w 100 and bw 30 there are 4 columns
        // at 0, 30, 60 and 90, and the last is cut to 10 wide. With w 90, the fourth tile gets
        // width 0 and the loop breaks.
        const int cols = w / bw + 1;
        const int rows = h / bh + 1;
        for (int row = 0; row < rows; ++row) {
            const int y = y0 + row * bh;
            const int th = std::min(bh, y0 + h - y);
            if (th <= 0) break;
            for (int col = 0; col < cols; ++col) {
                const int x = x0 + col * bw;
                const int tw = std::min(bw, x0 + w - x);
                if (tw <= 0) break;
                dc.bitBlt(x, y, tw, th, mem, 0, 0, plat::SRCCOPY);
            }
        }
        break;
    }
    default: {
        // The stretch mode in force before the call is kept, so it can be put back after the blit.
        const int oldMode = dc.setStretchBltMode(plat::COLORONCOLOR);
        dc.stretchBlt(x0, y0, w, h, mem, 0, 0, bw, bh, plat::SRCCOPY);
        dc.setStretchBltMode(oldMode);
        break;
    }
    }
    // The earlier palette goes back into the memory context before that context goes out of scope.
    if (oldPalette) mem.selectPalette(*oldPalette, false);
}

} // namespace rt
