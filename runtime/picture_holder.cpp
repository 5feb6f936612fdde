#include "runtime/picture_holder.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"

#include "runtime/units.h"
#include "runtime/wallpaper.h"

#include <algorithm>

namespace rt {

namespace {

// Restores the context's state (clip above all) when drawing ends.
class SavedDc {
public:
    explicit SavedDc(plat::Dc& dc) : m_dc(dc), m_level(dc.saveDC()) {}
    ~SavedDc()
    {
        if (m_level) m_dc.restoreDC(m_level);
    }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    plat::Dc& m_dc;
    int m_level;
};

// A memory context holding a 32-bit bitmap of `size`, filled with `fill`.
struct OffScreen {
    OffScreen(const plat::Dc& like, plat::Size size, plat::COLORREF fill)
        : bitmap(std::max(size.cx, 1), std::max(size.cy, 1))
        , dc(plat::Dc::createCompatible(&like))
    {
        dc.selectObject(bitmap);
        dc.fillRect({0, 0, bitmap.width(), bitmap.height()}, plat::Brush(fill));
    }
    plat::Bitmap bitmap;
    plat::Dc dc;
};

// Pictures larger than this many pixels on a side are not rendered off-screen: the size comes from
// the picture's own header and must not drive an allocation.
constexpr int kMaxOffScreenSide = 16384;

} // namespace

std::int16_t CKvPictureHolder::type() const
{
    return m_picture ? m_picture->pictureType() : plat::com::PICTYPE_UNINITIALIZED;
}

bool isBlankPicture(const plat::com::IPictureDisp* picture)
{
    if (!picture) return true;
    const auto t = picture->pictureType();
    return t == plat::com::PICTYPE_UNINITIALIZED || t == plat::com::PICTYPE_NONE;
}

plat::Size CKvPictureHolder::pixelSize(const plat::Dc* dc) const
{
    if (isBlank()) return {};
    return {XHimetricToPixels(m_picture->width(), dc), YHimetricToPixels(m_picture->height(), dc)};
}

void CKvPictureHolder::drawOnce(plat::Dc& dc, const plat::Rect& dest, plat::DWORD rop) const
{
    const plat::Rect source{0, 0, m_picture->width(), m_picture->height()};
    if (rop == plat::SRCCOPY) {
        // Straight onto the target, so icons keep their transparent parts.
        m_picture->render(dc, dest, source);
        return;
    }
    if (dest.width() > kMaxOffScreenSide || dest.height() > kMaxOffScreenSide) return;
    OffScreen off(dc, dest.size(), 0);
    m_picture->render(off.dc, {0, 0, dest.width(), dest.height()}, source);
    dc.bitBlt(dest.left, dest.top, dest.width(), dest.height(), off.dc, 0, 0, rop);
}

bool CKvPictureHolder::Render(plat::Dc& dc, const plat::Rect& rect, int wallpaper, int hAlign, int vAlign,
                              plat::OLE_COLOR background, plat::DWORD rop, const plat::Rect* clip) const
{
    if (rect.isEmpty()) return false;
    SavedDc saved(dc);
    if (clip) dc.intersectClipRect(*clip);
    dc.intersectClipRect(rect);
    if (background != 0) dc.fillRect(rect, plat::Brush(plat::translateColor(background)));
    if (isBlank()) return false;

    const plat::Size natural = pixelSize(&dc);
    switch (wallpaper) {
    case kWallpaperBitBlt: {
        const int x = hAlign == kAlignRight    ? rect.right - natural.cx
                      : hAlign == kAlignHCenter ? rect.left + (rect.width() - natural.cx) / 2
                                                : rect.left;
        const int y = vAlign == kAlignBottom    ? rect.bottom - natural.cy
                      : vAlign == kAlignVCenter ? rect.top + (rect.height() - natural.cy) / 2
                                                : rect.top;
        drawOnce(dc, plat::Rect::fromSize({x, y}, natural), rop);
        break;
    }
    case kWallpaperReplicate: {
        if (natural.cx <= 0 || natural.cy <= 0) return false;
        // Only the tiles that can show: the clip box bounds the work for tiny pictures on big faces.
        plat::Rect visible;
        dc.getClipBox(visible);
        visible = visible.intersected(rect);
        if (visible.isEmpty()) return true;
        const int firstCol = (visible.left - rect.left) / natural.cx;
        const int firstRow = (visible.top - rect.top) / natural.cy;
        for (int y = rect.top + firstRow * natural.cy; y < visible.bottom; y += natural.cy)
            for (int x = rect.left + firstCol * natural.cx; x < visible.right; x += natural.cx)
                drawOnce(dc, plat::Rect::fromSize({x, y}, natural), rop);
        break;
    }
    default:
        drawOnce(dc, rect, rop);
        break;
    }
    return true;
}

bool CKvPictureHolder::Mask(plat::Dc& dc, const plat::Rect& rect, plat::OLE_COLOR transparent, const plat::Rect* clip) const
{
    if (rect.isEmpty() || isBlank()) return false;
    if (rect.width() > kMaxOffScreenSide || rect.height() > kMaxOffScreenSide) return false;
    const plat::COLORREF key = plat::translateColor(transparent);

    // The picture on a ground of the transparent colour, so the transparent parts of icons drop out
    // with it.
    OffScreen image(dc, rect.size(), key);
    m_picture->render(image.dc, {0, 0, rect.width(), rect.height()}, {0, 0, m_picture->width(), m_picture->height()});

    // mask: white where the target shows through, black where the picture covers it; the image
    // turns black where it is transparent, so AND then OR lays it over the target.
    OffScreen mask(dc, rect.size(), 0);
    const plat::Pixel keyPixel = plat::toPixel(key);
    plat::Surface& pixels = image.bitmap.surface();
    plat::Surface& maskPixels = mask.bitmap.surface();
    for (int y = 0; y < pixels.height(); ++y) {
        plat::Pixel* row = pixels.row(y);
        plat::Pixel* maskRow = maskPixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == keyPixel) {
                row[x] = 0;
                maskRow[x] = 0xFFFFFF;
            } else {
                maskRow[x] = 0;
            }
        }
    }

    SavedDc saved(dc);
    if (clip) dc.intersectClipRect(*clip);
    dc.bitBlt(rect.left, rect.top, rect.width(), rect.height(), mask.dc, 0, 0, plat::SRCAND);
    dc.bitBlt(rect.left, rect.top, rect.width(), rect.height(), image.dc, 0, 0, plat::SRCPAINT);
    return true;
}

} // namespace rt
