// The odd picture's painting: what lies behind the control copied off screen, the mask ANDed and
// the picture XORed over it (1:1 or stretched from the picture's size), the caption in 3-D text,
// the result copied back; and the outline its window takes.

#include "controls/oddpicture/oddpic_ctrl.h"

#include "frame/control_size.h"
#include "frame/font_shortcuts.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/text.h"
#include "platform/ui/window.h"
#include "runtime/frame3d.h"
#include "runtime/text3d.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kvoddp {

using namespace plat;

namespace {

// Characters, not bytes: a caption of one accented letter is still one character.
std::size_t characters(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A bitmap of `size` filled with `color`.
Bitmap filled(Size size, COLORREF color)
{
    Bitmap b = Bitmap::create(size.cx, size.cy, 32);
    Surface& s = b.surface();
    const Pixel px = toPixel(color);
    for (int y = 0; y < s.height(); ++y) std::fill(s.row(y), s.row(y) + s.width(), px);
    return b;
}

// What the 3-D looks add around the text's own box (the furthest copy lies 2 pixels off).
constexpr int kTextLookMargin = 2;

} // namespace

// ---------------------------------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------------------------------

Bitmap pictureBitmap(const rt::CKvPictureHolder& holder, COLORREF under)
{
    if (holder.isBlank()) return {};
    const Size size = holder.pixelSize(nullptr);
    if (size.cx <= 0 || size.cy <= 0) return {};
    // Bitmaps come across as they are; icons and metafiles are drawn onto `under` first.
    Bitmap image = filled(size, under);
    Dc mem = Dc::createCompatible(nullptr);
    auto guard = mem.select(image);
    holder.Render(mem, Rect{0, 0, size.cx, size.cy}, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, nullptr);
    return image;
}

Region blackRegion(const Bitmap& image)
{
    std::vector<Region::Span> spans;
    const Surface& s = image.surface();
    for (int y = 0; y < s.height(); ++y) {
        const Pixel* row = s.row(y);
        int x = 0;
        while (x < s.width()) {
            while (x < s.width() && (fromPixel(row[x]) & 0xFFFFFF) != 0) ++x;
            const int start = x;
            while (x < s.width() && (fromPixel(row[x]) & 0xFFFFFF) == 0) ++x;
            if (x > start) spans.push_back({y, start, x});
        }
    }
    return Region::fromSpans(spans);
}

const Bitmap& CKvOddPicCtrl::pictureImage()
{
    if (m_imagesStale) {
        // The picture XORs: black outside its shape leaves the background alone. The mask ANDs:
        // anything it does not cover counts as white.
        m_pictureImage = pictureBitmap(m_picture, RGB(0, 0, 0));
        m_maskImage = pictureBitmap(m_mask, RGB(255, 255, 255));
        m_imagesStale = false;
    }
    return m_pictureImage;
}

const Bitmap& CKvOddPicCtrl::maskImage()
{
    pictureImage();
    return m_maskImage;
}

// The mask is read only inside itself and only as far as the picture reaches: a mask smaller than
// the picture leaves white beyond its edges, a larger one is cut to the picture.
Bitmap CKvOddPicCtrl::maskAt(Size size, Size pictureSize)
{
    const Bitmap& mask = maskImage();
    Bitmap fitted = filled(pictureSize, RGB(255, 255, 255));
    Dc screen = Dc::createCompatible(nullptr);
    {
        Dc to = Dc::createCompatible(&screen);
        Dc from = Dc::createCompatible(&screen);
        auto g1 = to.select(fitted);
        auto g2 = from.select(mask);
        to.bitBlt(0, 0, std::min(mask.width(), pictureSize.cx), std::min(mask.height(), pictureSize.cy), from, 0, 0, SRCCOPY);
    }
    Bitmap out = filled(size, RGB(255, 255, 255));
    Dc to = Dc::createCompatible(&screen);
    Dc from = Dc::createCompatible(&screen);
    auto g1 = to.select(out);
    auto g2 = from.select(fitted);
    if (m_autosize || m_useBitBlt) {
        to.bitBlt(0, 0, std::min(size.cx, pictureSize.cx), std::min(size.cy, pictureSize.cy), from, 0, 0, SRCCOPY);
    } else {
        to.setStretchBltMode(COLORONCOLOR);
        to.stretchBlt(0, 0, size.cx, size.cy, from, 0, 0, pictureSize.cx, pictureSize.cy, SRCCOPY);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Caption
// ---------------------------------------------------------------------------------------------------

std::string CKvOddPicCtrl::captionText()
{
    std::string text = this->text();
    if (text.empty() && designMode()) text = ambientDisplayName();
    return text;
}

Rect CKvOddPicCtrl::captionBox(Size size)
{
    const std::string text = captionText();
    if (characters(text) < 2 || size.cx <= 0 || size.cy <= 0) return {};
    Dc mem = Dc::createCompatible(nullptr);
    const Font font = frame::drawingFont(fontDesc());
    auto guard = mem.select(font);
    Rect extent{0, 0, size.cx, size.cy};
    mem.drawText(text, extent, DT_SINGLELINE | DT_CALCRECT);
    const int left = (size.cx - extent.width()) / 2;
    const int top = (size.cy - extent.height()) / 2;
    return Rect{left, top, left + extent.width(), top + extent.height()}.intersected(Rect{0, 0, size.cx, size.cy});
}

void CKvOddPicCtrl::drawCaption(Dc& dc, const Rect& area)
{
    const std::string text = captionText();
    if (characters(text) < 2) return;
    const Font font = frame::drawingFont(fontDesc());
    auto guard = dc.select(font);
    if (!m_fontTransparent) {
        // Opaque text sits on the container's back colour, over the text's own box.
        Rect box = captionBox(area.size());
        if (!box.isEmpty()) dc.fillRect(box.offset(area.left, area.top), Brush(rt::TranslateColor3D(ambientBackColor())));
    }
    const int oldMode = dc.setBkMode(TRANSPARENT);
    Rect r = area;
    rt::drawText3D(dc, text, r, kCaptionFormat, m_fontStyle, rt::Text3DColors{m_textColor, m_lightColor, m_shadowColor});
    dc.setBkMode(oldMode);
}

// ---------------------------------------------------------------------------------------------------
// Outline
// ---------------------------------------------------------------------------------------------------

std::optional<Region> CKvOddPicCtrl::shapeFor(Size size)
{
    const Bitmap& picture = pictureImage();
    if (picture.isNull() || maskImage().isNull() || size.cx <= 0 || size.cy <= 0) return std::nullopt;
    Region shape = blackRegion(maskAt(size, picture.size()));
    Rect box = captionBox(size);
    if (!box.isEmpty()) {
        box = Rect{box.left - kTextLookMargin, box.top - kTextLookMargin, box.right + kTextLookMargin, box.bottom + kTextLookMargin};
        shape = shape.united(Region(box.intersected(Rect{0, 0, size.cx, size.cy})));
    }
    return shape;
}

// ---------------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------------

void CKvOddPicCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    Size size = bounds.size();
    if (size.cx <= 0 || size.cy <= 0) return;
    const Bitmap& picture = pictureImage();
    const int oldMode = dc.setStretchBltMode(COLORONCOLOR);
    if (!picture.isNull()) {
        const Size own = picture.size();
        if (m_autosize && !m_sizing && (std::abs(size.cx - own.cx) > kAutosizeSlack || std::abs(size.cy - own.cy) > kAutosizeSlack)) {
            m_sizing = true;
            frame::requestControlSize(*this, own);
            m_sizing = false;
            size = own;
            // The grown part is painted next (an invalidation while painting stays pending).
            invalidateControl();
        }
        const Dc screen = Dc::createCompatible(nullptr);
        Dc off = Dc::createCompatible(&screen);
        const Bitmap image = Bitmap::create(size.cx, size.cy, 32);
        auto offGuard = off.select(image);
        off.setStretchBltMode(COLORONCOLOR);
        // What lies behind the control (the parent painted it just before: the window is transparent).
        off.bitBlt(0, 0, size.cx, size.cy, dc, bounds.left, bounds.top, SRCCOPY);
        Dc src = Dc::createCompatible(&screen);
        const bool oneToOne = m_autosize || m_useBitBlt;
        if (!maskImage().isNull()) {
            const Bitmap mask = maskAt(size, own);
            auto g = src.select(mask);
            off.bitBlt(0, 0, size.cx, size.cy, src, 0, 0, SRCAND);
        }
        {
            auto g = src.select(picture);
            if (oneToOne) off.bitBlt(0, 0, std::min(size.cx, own.cx), std::min(size.cy, own.cy), src, 0, 0, SRCINVERT);
            else off.stretchBlt(0, 0, size.cx, size.cy, src, 0, 0, own.cx, own.cy, SRCINVERT);
        }
        drawCaption(off, Rect{0, 0, size.cx, size.cy});
        dc.bitBlt(bounds.left, bounds.top, size.cx, size.cy, off, 0, 0, SRCCOPY);
    } else {
        drawCaption(dc, bounds);
    }
    dc.setStretchBltMode(oldMode);
    if (designMode()) dc.drawFocusRect(bounds);
}

} // namespace kvoddp
