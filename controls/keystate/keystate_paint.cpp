// The key state control's owner-draw painting: frame after the key's state, picture, caption, focus.

#include "controls/keystate/keystate_ctrl.h"

#include "frame/control_size.h"
#include "frame/font_shortcuts.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "runtime/frame3d.h"
#include "runtime/text3d.h"
#include "runtime/units.h"

#include <cmath>

namespace kvkey {

using namespace plat;

namespace {

} // namespace

//   step   what
//   1      frame style from BevelStyle and Value (the button looks pressed while the key is on)
//   2      PictureUp, or PictureDown while Value; a picture draws flat (style 1)
//   3      AutoSize to a bitmap picture: resize when the size differs and draw at the next paint
//   4-5    border (2 with a BorderStyle, else 1; 1 less without focus), bevel and fill
//   6      the bitmap in the WallPaper mode
//   7      CaptionOn or CaptionOff in 3-D text
//   8      the focus rectangle around the text rectangle
void CKvKeyCtrl::paintItem(Dc& dc, const Rect& item, const ItemPaint& what)
{
    const int bevelStyle = m_shorts[kBevelStyle];
    int style = frameStyle(bevelStyle, m_value);
    const rt::CKvPictureHolder* picture = &m_pictures[kPictureUp];
    if (what.pressed && !m_pictures[kPictureUp].isBlank()) style = 1;
    if (!m_pictures[kPictureDown].isBlank() && m_value) {
        picture = &m_pictures[kPictureDown];
        style = 1;
    }
    const bool bitmap = !picture->isBlank() && picture->type() == com::PICTYPE_BITMAP;

    if (bitmap && m_flags[kAutoSize] && !m_sized) {
        const Size wanted = picture->pixelSize(nullptr);
        if (item.width() != wanted.cx || item.height() != wanted.cy) {
            m_sized = true;
            setModifiedFlag();
            frame::requestControlSize(*this, wanted);
            invalidateControl();
            return;
        }
    }
    m_sized = false;

    rt::Frame3D frame;
    frame.borderStyle = m_shorts[kBorderStyle];
    frame.borderWidth = (frame.borderStyle != 0 ? 2 : 1) - (what.focus ? 0 : 1);
    frame.bevelSize = m_shorts[kBevelSize];
    if (bitmap) frame.bevelSize = frame.borderWidth = 0;
    // Lowered and raised bevels show the frame style (3: pushed in); the other looks keep their own.
    frame.bevelStyle = bevelStyle >= 2 ? bevelStyle : (style == 3 ? rt::kBevelLowered : rt::kBevelRaised);
    frame.innerCode = style;
    frame.fill = true;
    frame.shadowColor = m_colors[kShadowColor];
    frame.lightColor = m_colors[kLightColor];
    frame.fillColor = m_colors[kFillColor];
    frame.borderColor = m_colors[kBorderColor];
    rt::drawFrame3D(dc, item, frame);
    if (bitmap) picture->Render(dc, item, m_shorts[kWallPaper], 0, 0, m_colors[kFillColor], SRCCOPY, nullptr);

    const std::string& caption = m_value ? m_captionOn : m_captionOff;
    const auto stockFont = font();
    const Rect r = item.inflated(-2, -2);
    UINT format = m_flags[kMultiline] ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    if (m_shorts[kAlignment] == 1) format |= DT_RIGHT;
    if (m_shorts[kAlignment] == 2) format |= DT_CENTER;
    if (stockFont && !caption.empty()) {
        const Font textFont = frame::drawingFont(stockFont->desc());
        auto fontGuard = dc.select(textFont);
        const bool transparent = m_flags[kFontTransparent];
        const int oldMode = dc.setBkMode(TRANSPARENT);
        if (!transparent) dc.fillRect(r, Brush(rt::TranslateColor3D(m_colors[kFillColor])));
        int fontStyle = m_shorts[kFontStyle];
        rt::Text3DColors colors{m_colors[kTextColor], m_colors[kLightColor], m_colors[kShadowColor]};
        if (!enabled() && !designMode()) {
            fontStyle = rt::kFontNone;
            const COLORREF grey = sysColor(COLOR_GRAYTEXT);
            colors.text = grey == rt::TranslateColor3D(m_colors[kFillColor]) ? RGB(0x80, 0x80, 0x80) : grey;
        }
        Rect drawn = r;
        rt::drawText3D(dc, caption, drawn, format, fontStyle, colors);
        dc.setBkMode(oldMode);
    }
    // A focus change repaints the whole item, so a rectangle drawn before is gone when the focus goes.
    if (what.focus) dc.drawFocusRect(r);
}

// Drawing outside the button (printing, capture, a host without windows): the item as the button
// would ask for it, unpressed and without focus.
void CKvKeyCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    paintItem(dc, bounds, ItemPaint{});
}

} // namespace kvkey
