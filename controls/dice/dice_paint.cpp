// The dice control's drawing: the face composed off screen, recoloured by border fills, then copied
// 1:1 (AutoSize) or stretched to the control.

#include "controls/dice/dice_ctrl.h"

#include "frame/control_size.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "runtime/frame3d.h"

namespace kvdice {

using namespace plat;

void recolorFace(Dc& dc, const FaceColors& colors)
{
    auto flood = [&](Point seed, COLORREF color) {
        auto guard = dc.select(Brush(color));
        dc.floodFill(seed.x, seed.y, RGB(0, 0, 0));
    };
    if (colors.top) flood(kTopSeed, colors.top);
    if (colors.left) flood(kLeftSeed, colors.left);
    if (colors.right) flood(kRightSeed, colors.right);
    for (const Point seed : kGroundSeeds) flood(seed, colors.ground);
}

COLORREF CKvDiceCtrl::groundColor() const
{
    const std::uint32_t fill = m_colors[kFill];
    return rt::TranslateColor3D(fill != 0 ? fill : ambientBackColor());
}

//   face held                 drawn                                            recoloured
//   empty                     the built-in face, stretched over the square     yes
//   built-in (FloodOk set)    stretched over the square                        yes
//   a host bitmap, AutoSize   on FillColor at its own size from the top left   no
//   a host bitmap, no AutoSize stretched over the square                       no
void CKvDiceCtrl::composeImage(Dc& dc)
{
    const Rect square{0, 0, kImageSize, kImageSize};
    const auto i = static_cast<std::size_t>(m_value - 1);
    const rt::CKvPictureHolder& holder = m_pictures[i];
    bool recolor = true;
    if (holder.isBlank()) {
        rt::CKvPictureHolder builtIn;
        builtIn.setPicture(builtInFace(m_value));
        builtIn.Render(dc, square, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, nullptr);
    } else if (m_floodOk[i]) {
        holder.Render(dc, square, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, nullptr);
    } else {
        recolor = false;
        if (m_autoSize) {
            dc.fillRect(square, Brush(rt::TranslateColor3D(m_colors[kFill])));
            const Size own = holder.pixelSize(&dc);
            holder.Render(dc, Rect{0, 0, own.cx, own.cy}, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, &square);
        } else {
            holder.Render(dc, square, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, nullptr);
        }
    }
    // Host pictures are shown as they are: filling their colours would spoil them.
    if (recolor) {
        recolorFace(dc, FaceColors{rt::TranslateColor3D(m_colors[kTop]), rt::TranslateColor3D(m_colors[kLeft]),
                                   rt::TranslateColor3D(m_colors[kRight]), groundColor()});
    }
}

void CKvDiceCtrl::requestImageSize()
{
    m_sizing = true;
    frame::requestControlSize(*this, Size{kImageSize, kImageSize});
    m_sizing = false;
    setModifiedFlag();
}

void CKvDiceCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    // Every paint draws the die. Under AutoSize a control of another size is first brought back to
    // 64 x 64; that change repaints it once more, which finds the size right and only draws.
    if (m_autoSize && !m_sizing) {
        const Size size = controlSize(bounds);
        if (size.cx != kImageSize || size.cy != kImageSize) requestImageSize();
    }

    // A memory context of the display's kind (a fresh memory context holds a one-bit bitmap, so the
    // image is made at the display's depth rather than compatible with it).
    const Dc screen = Dc::createCompatible(nullptr);
    Dc mem = Dc::createCompatible(&screen);
    if (m_image.isNull()) m_image = Bitmap::create(kImageSize, kImageSize, 32);
    auto guard = mem.select(m_image);
    if (m_imageStale) {
        composeImage(mem);
        m_imageStale = false;
    }

    if (m_autoSize) {
        // Anything of the control beyond the die (a container that keeps its own size) is ground.
        const Brush ground(groundColor());
        if (bounds.width() > kImageSize) dc.fillRect(Rect{bounds.left + kImageSize, bounds.top, bounds.right, bounds.bottom}, ground);
        if (bounds.height() > kImageSize)
            dc.fillRect(Rect{bounds.left, bounds.top + kImageSize, bounds.left + kImageSize, bounds.bottom}, ground);
        dc.bitBlt(bounds.left, bounds.top, kImageSize, kImageSize, mem, 0, 0, SRCCOPY);
    } else {
        const int oldMode = dc.setStretchBltMode(COLORONCOLOR);
        dc.stretchBlt(bounds.left, bounds.top, bounds.width(), bounds.height(), mem, 0, 0, kImageSize, kImageSize, SRCCOPY);
        dc.setStretchBltMode(oldMode);
    }
}

} // namespace kvdice
