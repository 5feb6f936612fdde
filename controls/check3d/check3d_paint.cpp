// The check box's owner-draw painting: frame and wallpaper, the box (3-D, flat system images or a
// picture per state), the caption in 3-D text, the focus rectangle.

#include "controls/check3d/check3d_ctrl.h"

#include "frame/control_size.h"
#include "frame/font_shortcuts.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/system_bitmaps.h"
#include "runtime/frame3d.h"
#include "runtime/text3d.h"
#include "runtime/units.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace kvchk {

using namespace plat;

namespace {

// A line from `a` up to, not including, `b`.
void line(Dc& dc, Point a, Point b)
{
    dc.moveTo(a.x, a.y);
    dc.lineTo(b.x, b.y);
}

} // namespace

Point boxOrigin(Size item, int s, int b, int bevelStyle, bool bordered, bool boxRight)
{
    const int d = bordered ? 1 : 0;
    int y = item.cy / 2 - s / 2;
    if (bevelStyle == rt::kBevelShadowedRight) y -= b / 2;
    if (bevelStyle == rt::kBevelShadowedLeft) y += b / 2;
    int x;
    if (!boxRight) {
        x = bevelStyle == rt::kBevelShadowedRight ? d + 2 : b + d + 2;
    } else {
        x = bevelStyle == rt::kBevelShadowedLeft ? item.cx - d - s - 2 : item.cx - b - d - s - 2;
    }
    return {x, y};
}

Size CKv3dCheckCtrl::boxSize() const
{
    if (m_flags[kCheckBox2d]) {
        const Bitmap cells = systemBitmap(OBM_CHECKBOXES);
        return {cells.width() / 4, cells.height() / 3};
    }
    return {m_shorts[kBoxSize], m_shorts[kBoxSize]};
}

char CKv3dCheckCtrl::mnemonic()
{
    const std::string caption = text();
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') { // "&&" is a literal ampersand
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// The item
// ---------------------------------------------------------------------------------------------------

//   what the button asks          frame   box   caption and focus
//   the whole item                yes     yes   yes
//   the pressed state changed     yes     yes   no
//   the focus came or went        yes     yes   yes
// A focus change repaints the frame as well: the caption is drawn again over its old self, and a focus
// rectangle drawn before would otherwise stay when the focus leaves.
void CKv3dCheckCtrl::paintItem(Dc& dc, const Rect& item, const ItemPaint& what)
{
    paintFrame(dc, item);
    paintBox(dc, item, what.pressed);
    if (what.selection && !what.entire && !what.focusChange) return;
    paintCaption(dc, item, what.focus);
}

void CKv3dCheckCtrl::autoSizeToPicture(const Rect& item)
{
    const auto& background = m_pictures[kBackground];
    if (!m_flags[kAutoSize] || background.isBlank()) return;
    const Size picture = background.pixelSize(nullptr);
    const int b = m_shorts[kBevelSize];
    const Size wanted{picture.cx + 2 * b, picture.cy + 2 * b};
    if (std::abs(item.width() - wanted.cx) <= 3 && std::abs(item.height() - wanted.cy) <= 3) return;
    setModifiedFlag();
    frame::requestControlSize(*this, wanted);
}

void CKv3dCheckCtrl::paintFrame(Dc& dc, const Rect& item)
{
    autoSizeToPicture(item);
    rt::Frame3D frame;
    frame.bevelSize = m_shorts[kBevelSize];
    frame.borderStyle = m_shorts[kBorderStyle];
    frame.borderWidth = frame.borderStyle != 0 ? 1 : 0;
    frame.bevelStyle = m_shorts[kBevelStyle];
    frame.innerCode = frame.bevelStyle == rt::kBevelLowered ? 3 : 0;
    frame.fill = true;
    frame.shadowColor = m_colors[kShadowColor];
    frame.lightColor = m_colors[kLightColor];
    frame.fillColor = m_colors[kFillColor];
    frame.borderColor = m_colors[kBorderColor];
    frame.autoSize = m_flags[kAutoSize];
    frame.wallpaper = m_shorts[kWallPaper];
    const Rect interior = rt::drawFrame3D(dc, item, frame);
    const auto& background = m_pictures[kBackground];
    if (!background.isBlank())
        background.Render(dc, interior, m_shorts[kWallPaper], 0, 0, m_colors[kFillColor], SRCCOPY, nullptr);
}

void CKv3dCheckCtrl::paintBox(Dc& dc, const Rect& item, bool pressed)
{
    const Size side = boxSize();
    const int s = side.cx;
    const Point at = boxOrigin(item.size(), s, m_shorts[kBevelSize], m_shorts[kBevelStyle], m_shorts[kBorderStyle] != 0,
                               m_boxAlignment == 1);
    const int x = item.left + at.x, y = item.top + at.y;

    if (m_flags[kCheckBox2d]) {
        // Columns: unchecked, checked, and the same pushed; row 2 holds the three-state cells.
        int column = m_value == kUnchecked ? 0 : 1;
        const int row = m_value == kGrayed ? 2 : 0;
        if (pressed) column += 2;
        const Bitmap cells = systemBitmap(OBM_CHECKBOXES);
        Dc mem = Dc::createCompatible(&dc);
        auto guard = mem.select(cells);
        dc.bitBlt(x, y, side.cx, side.cy, mem, column * side.cx, row * side.cy, SRCCOPY);
        return;
    }

    const int state = pressed ? kPicPressed : m_value == kChecked ? kPicChecked : m_value == kGrayed ? kPicGrayed : kPicUnchecked;
    const auto& picture = m_pictures[static_cast<std::size_t>(state)];
    if (!picture.isBlank()) {
        picture.Render(dc, Rect{x, y, x + s, y + s}, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, nullptr);
        return;
    }

    const COLORREF shadow = translateColor(m_colors[kShadowColor]);
    const COLORREF border = translateColor(m_colors[kBorderColor]);
    const COLORREF light = translateColor(m_colors[kLightColor]);
    {
        auto pen = dc.select(Pen(PS_SOLID, 1, shadow));
        line(dc, {x, y + 1}, {x, y + s});
        line(dc, {x + 1, y}, {x + s, y});
    }
    {
        auto pen = dc.select(Pen(PS_SOLID, 1, border));
        line(dc, {x + 1, y + 1}, {x + 1, y + s});
        line(dc, {x + 1, y + 1}, {x + s, y + 1});
    }
    {
        auto pen = dc.select(Pen(PS_SOLID, 1, light));
        line(dc, {x + s, y + 1}, {x + s, y + s});
        line(dc, {x + 1, y + s}, {x + s, y + s});
    }
    const std::uint32_t interior = pressed ? m_colors[kFillColor] : m_value == kGrayed ? m_colors[kShadowColor] : backColor();
    dc.fillRect(Rect{x + 2, y + 2, x + s - 1, y + s - 1}, Brush(translateColor(interior)));

    if (m_value != kChecked) return;
    auto pen = dc.select(Pen(PS_SOLID, 1, border));
    const int c = s > 10 ? 3 : 2, e = c - 1;
    line(dc, {x + c, y + c}, {x + s - e, y + s - e});
    line(dc, {x + s - c, y + c}, {x + e, y + s - e});
    if (s > 13) {
        line(dc, {x + c, y + c + 1}, {x + s - e - 1, y + s - e});
        line(dc, {x + c + 1, y + c}, {x + s - e, y + s - e - 1});
        line(dc, {x + s - c - 1, y + c}, {x + e, y + s - e - 1});
        line(dc, {x + s - c, y + c + 1}, {x + e + 1, y + s - e});
    }
}

Rect CKv3dCheckCtrl::captionRect(const Rect& item) const
{
    const int d = m_shorts[kBorderStyle] != 0 ? 1 : 0;
    const int b = m_shorts[kBevelSize];
    Rect r = item.inflated(-d, -d);
    const int giveUp = boxSize().cx + 7;
    if (m_boxAlignment == 1) {
        r.right -= giveUp;
    } else {
        r.left += giveUp;
    }
    switch (m_shorts[kBevelStyle]) {
    case rt::kBevelShadowedRight:
        r.right -= b;
        r.bottom -= b;
        break;
    case rt::kBevelShadowedLeft:
        r.left += b;
        r.top += b;
        break;
    default: r = r.inflated(-b, -b); break;
    }
    return r;
}

void CKv3dCheckCtrl::paintCaption(Dc& dc, const Rect& item, bool focus)
{
    const auto stockFont = font();
    const std::string caption = text();
    if (!stockFont || caption.empty()) return;
    const Font textFont = frame::drawingFont(stockFont->desc());
    auto fontGuard = dc.select(textFont);

    Rect r = captionRect(item);
    const bool transparent = m_flags[kFontTransparent];
    const int oldMode = dc.setBkMode(transparent ? TRANSPARENT : OPAQUE);
    const COLORREF oldBk = dc.setBkColor(translateColor(m_colors[kFillColor]));
    UINT format = m_flags[kMultiline] ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    if (m_shorts[kAlignment] == 1) format |= DT_RIGHT;
    if (m_shorts[kAlignment] == 2) format |= DT_CENTER;

    int style = m_shorts[kFontStyle];
    rt::Text3DColors colors{m_colors[kTextColor], m_colors[kLightColor], m_colors[kShadowColor]};
    if (!enabled()) {
        // Disabled: lowered in the grey of disabled text, or mid grey where that is the face itself.
        style = rt::kFontLowered;
        const COLORREF grey = sysColor(COLOR_GRAYTEXT);
        colors.text = grey == translateColor(m_colors[kFillColor]) ? RGB(0x80, 0x80, 0x80) : grey;
    }
    // An opaque caption fills its rectangle once, under every copy the 3-D look draws.
    if (!transparent) dc.fillRect(r, Brush(translateColor(m_colors[kFillColor])));
    dc.setBkMode(TRANSPARENT);
    Rect drawn = r;
    rt::drawText3D(dc, caption, drawn, format, style, colors);

    if (focus) {
        Rect extent = r;
        rt::drawText3D(dc, caption, extent, format | DT_CALCRECT, rt::kFontNone, colors);
        const int w = extent.width(), h = extent.height();
        int left = r.left;
        if (format & DT_RIGHT) left = r.right - w;
        else if (format & DT_CENTER) left = r.left + (r.width() - w) / 2;
        const int top = (format & DT_VCENTER) ? r.top + (r.height() - h) / 2 : r.top;
        const Rect around = Rect{left, top, left + w, top + h}.inflated(1, 1).intersected(item);
        dc.drawFocusRect(around);
    }
    dc.setBkColor(oldBk);
    dc.setBkMode(oldMode);
}

// Drawing outside the button (the host draws a control that has no window, a form is printed or
// captured): the item as the button would ask for it, unpressed and without focus.
void CKv3dCheckCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    paintItem(dc, bounds, ItemPaint{});
}

} // namespace kvchk
