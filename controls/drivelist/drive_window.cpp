// The drive list's window: style, item and selection-field drawing, the drop-down's colours and size,
// the design-mode height, keys and mouse.
//
//   message                      what the control does
//   OCM_MEASUREITEM              the common item height, for every line and the selection field
//   OCM_DRAWITEM                 a line or the selection field (pictures, bevel, divider, 3-D text)
//   OCM_COMMAND                  CBN_SELCHANGE: Click, then Change when the list is closed;
//                                CBN_DROPDOWN: DropDown; CBN_CLOSEUP: CloseUp, then Change for a
//                                choice made in the open list
//   OCM_CTLCOLORLISTBOX          FillColor and TextColor; from the drop-down also its size
//   WM_PAINT (design mode)       the design height first; a resize paints nothing more this time
//   WM_KEYDOWN                   arrows: moved here, KeyDown, consumed; Page Down remembered
//   WM_KEYUP                     KeyUp; Page Down's jump; Change for a move the list made
//   WM_CHAR                      KeyPress; Escape pairs: the first of each is swallowed
//   WM_xBUTTONDOWN/UP, DBLCLK    MouseDown / MouseUp / DblClick, then the combo box's handling

#include "controls/drivelist/drive_ctrl.h"

#include "platform/com/dispatch.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/messages.h"
#include "platform/ui/metrics.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"
#include "frame/control_size.h"
#include "runtime/frame3d.h"
#include "runtime/text3d.h"
#include "runtime/units.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kvdrive {

using namespace plat;

namespace {

void hline(Dc& dc, int x0, int x1, int y, OLE_COLOR c)
{
    const Pen pen(PS_SOLID, 1, rt::TranslateColor3D(c));
    auto g = dc.select(pen);
    dc.moveTo(x0, y);
    dc.lineTo(x1, y);
}

bool isDropDownClass(const std::string& name)
{
    static constexpr std::string_view kClass = "combolbox";
    if (name.size() != kClass.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kClass[i]) return false;
    return true;
}

// Posted to the control's own window after the drop-down was resized; wParam is the drop-down.
constexpr UINT kShowDropDown = WM_USER + 45;
// Posted to the control's own window when a paint resized it: the next paint shows the field.
constexpr UINT kRepaint = WM_USER + 46;

int dividerRowsOf(int style) { return style == 1 || style == 2 ? 1 : style == 3 || style == 4 ? 2 : 0; }

} // namespace

DWORD CKv3dDriveCtrl::windowStyle() const
{
    // The vertical scroll style goes on to the drop-down; the field itself shows no bar.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST |
                  CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    if (!const_cast<CKv3dDriveCtrl*>(this)->enabled()) style |= WS_DISABLED;
    return style;
}

// ---------------------------------------------------------------------------------------------------
// Items and the selection field
// ---------------------------------------------------------------------------------------------------

void CKv3dDriveCtrl::onMeasureItem(void* measureItem) const
{
    auto* m = static_cast<MEASUREITEMSTRUCT*>(measureItem);
    m->itemHeight = static_cast<UINT>(itemHeight());
}

void CKv3dDriveCtrl::onDrawItem(const void* drawItem)
{
    const auto* d = static_cast<const DRAWITEMSTRUCT*>(drawItem);
    if (!d->hDC) return;
    Dc& dc = d->hDC->dc();
    const int index = static_cast<int>(d->itemID);
    const bool field = (d->itemState & ODS_COMBOBOXEDIT) != 0;
    if (d->itemAction == ODA_FOCUS) {
        // Only the focus changed: the rectangle goes over the line less its picture and bevel.
        Rect r = d->rcItem;
        r.left += m_pictureHeight != 0 ? m_pictureWidth : 0;
        r.left += m_bevelSizeInner;
        if (r.right > r.left && enabled()) dc.drawFocusRect(r);
        return;
    }
    if (index < 0 || index >= count()) return;
    // The closed combo box shows its line in the selected colours.
    drawLine(dc, d->rcItem, index, field || (d->itemState & ODS_SELECTED) != 0, field);
    if ((d->itemState & ODS_FOCUS) && enabled()) dc.drawFocusRect(d->rcItem);
}

void CKv3dDriveCtrl::drawLine(Dc& dc, Rect item, int index, bool selected, bool field)
{
    const Font font = makeFont();
    auto fontGuard = dc.select(font);
    dc.setBkMode(TRANSPARENT);
    const std::string text = lineText(index);

    if (m_designLine) {
        // The design-mode line: picture 0, the control's name, a rectangle around the line.
        dc.fillRect(item, Brush(rt::TranslateColor3D(m_colors[kFill])));
        const int top = item.top + (item.height() - m_pictureHeight) / 2;
        builtIn(0).Render(dc, Rect{item.left + 1, top, item.left + 1 + m_pictureWidth, top + m_pictureHeight}, 0, 0, 0, 0,
                          SRCCOPY, &item);
        Rect tr{item.left + static_cast<int>(m_pictureWidth * 1.25), item.top, item.right, item.bottom};
        rt::drawText3D(dc, text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, 0, {m_colors[kText], m_colors[kLight], m_colors[kShadow]});
        dc.frameRect(item, Brush(rt::TranslateColor3D(m_colors[kText])));
        return;
    }
    const LineRecord* rec = record(index);
    if (!rec) return;

    rt::Frame3D face;
    face.bevelStyle = m_bevelStyleInner == 1 ? rt::kBevelRaised : m_bevelStyleInner == 2 ? rt::kBevelChiseled : rt::kBevelLowered;
    face.innerCode = m_bevelStyleInner == 1 ? 0 : 3;
    face.lightColor = m_colors[kLight];
    face.shadowColor = m_colors[kShadow];
    face.innerFace = true;
    OLE_COLOR textColor;
    int bevel = 0;
    if (selected) {
        face.fillColor = m_colors[kSelected];
        textColor = m_colors[kHigh];
        bevel = m_bevelSizeInner;
    } else {
        face.fillColor = m_colors[kFill];
        textColor = rec->textColor; // RGB, the top bit clear
    }
    face.bevelSize = bevel;
    if (field && runMode() && m_borderStyle != 0) {
        // The field sits inside the control's own border line.
        face.borderStyle = m_borderStyle;
        face.borderWidth = 1;
        face.borderColor = m_colors[kBorder];
    }

    // Divider along the bottom; an unselected line's face stops above it.
    const int rows = field ? 0 : dividerRowsOf(m_dividerStyle);
    if (rows == 1) {
        hline(dc, item.left, item.right, item.bottom - 1, m_dividerStyle == 1 ? m_colors[kBorder] : m_colors[kShadow]);
    } else if (rows == 2) {
        const bool lowered = m_dividerStyle == 3;
        hline(dc, item.left, item.right, item.bottom - 2, lowered ? m_colors[kShadow] : m_colors[kLight]);
        hline(dc, item.left, item.right, item.bottom - 1, lowered ? m_colors[kLight] : m_colors[kShadow]);
    }
    Rect r = item;
    if (!selected) r.bottom -= rows;
    if (r.bottom <= r.top) return;
    rt::drawFrame3D(dc, r, face);
    if (face.borderStyle != 0) r = Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (!selected) r = Rect{r.left + m_bevelSizeInner, r.top + m_bevelSizeInner, r.right - m_bevelSizeInner, r.bottom - m_bevelSizeInner};
    if (r.right <= r.left || r.bottom <= r.top) return;

    const rt::CKvPictureHolder& picture = selected ? rec->pictureSel : rec->picture;
    int textLeft = r.left + 2 * m_bevelSizeInner;
    if (m_pictureHeight != 0) {
        const int top = r.top + (r.height() - m_pictureHeight) / 2;
        const Rect pr{r.left + 1, top, r.left + 1 + m_pictureWidth, top + m_pictureHeight};
        if (m_flags[fTransparent]) picture.Mask(dc, pr, m_colors[kTransparent], &r);
        else picture.Render(dc, pr, 0, 0, 0, 0, SRCCOPY, &r);
        textLeft = r.left + static_cast<int>(m_pictureWidth * 1.25) + 2 * m_bevelSizeInner;
    } else if (m_flags[fTransparent]) {
        picture.Mask(dc, r, m_colors[kTransparent], &r);
    } else {
        picture.Render(dc, r, m_wallPaper, 0, 0, 0, SRCCOPY, &r);
    }
    Rect tr{textLeft, r.top, r.right, r.bottom};
    if (tr.right > tr.left)
        rt::drawText3D(dc, text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT, m_fontStyle,
                       {textColor, m_colors[kLight], m_colors[kShadow]});
}

void CKv3dDriveCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    // Without a window (the container's picture of the control): the field with the control's name.
    dc.fillRect(bounds, Brush(rt::TranslateColor3D(m_colors[kFill])));
    const Font font = makeFont();
    auto g = dc.select(font);
    dc.setBkMode(TRANSPARENT);
    Rect r{bounds.left + static_cast<int>(m_pictureWidth * 1.25), bounds.top, bounds.right, bounds.bottom};
    rt::drawText3D(dc, ambientDisplayName(), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, 0,
                   {m_colors[kText], m_colors[kLight], m_colors[kShadow]});
}

// ---------------------------------------------------------------------------------------------------
// Colours and the drop-down
// ---------------------------------------------------------------------------------------------------

LRESULT CKv3dDriveCtrl::onColorRequest(WPARAM wParam, LPARAM lParam)
{
    const COLORREF fill = rt::TranslateColor3D(m_colors[kFill]);
    if (!m_fillBrush.id() || m_fillBrushColor != fill) {
        m_fillBrush = Brush(fill);
        m_fillBrushColor = fill;
    }
    if (auto* w = reinterpret_cast<WindowDc*>(wParam)) {
        w->dc().setBkColor(fill);
        w->dc().setTextColor(rt::TranslateColor3D(m_colors[kText]));
    }
    const auto about = static_cast<HWND>(lParam);
    if (about && about != m_hWnd && isDropDownClass(getClassName(about))) fitDropDown(about);
    return reinterpret_cast<LRESULT>(&m_fillBrush);
}

// The drop-down shows min(count, MaxDrop) lines, at least one, inside its border; it keeps its place.
void CKv3dDriveCtrl::fitDropDown(HWND dropDown)
{
    const int want = linesHeight(itemHeight(), count(), m_maxDrop) + 2 * getSystemMetrics(SM_CYBORDER);
    Rect r;
    if (!getWindowRect(dropDown, r) || r.height() == want) return;
    setWindowPos(dropDown, 0, 0, 0, r.width(), want, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The request came while the drop-down paints, which drops what is invalidated meanwhile: it is
    // shown again at its new size once this paint is over.
    postMessage(m_hWnd, kShowDropDown, static_cast<WPARAM>(dropDown));
}

// ---------------------------------------------------------------------------------------------------
// Design-mode height
// ---------------------------------------------------------------------------------------------------

// One line and the border twice, at least 22 pixels. The host keeps sizes in twips, so what it makes
// of a request is read back: once the height is what it gave for this request, the rule is settled
// and never asks again, whatever rounding the twips brought.
bool CKv3dDriveCtrl::keepDesignHeight()
{
    const auto site = clientSite();
    const auto extender = site ? site->extender() : nullptr;
    if (!extender) return false;
    auto heightNow = [&]() -> int {
        try {
            const com::Variant v = com::dispGet(*extender, "Height");
            return rt::YTwipsToPixels(static_cast<int>(std::lround(v.changeType(com::VT_R8).r8())));
        } catch (const com::DispException&) {
            return -1;
        }
    };
    const int want = designHeight(itemHeight(), getSystemMetrics(SM_CYBORDER));
    const int now = heightNow();
    if (now < 0 || now == want) return false;
    if (want == m_designAsked && now == m_designGot) return false;
    m_designAsked = want;
    frame::requestControlHeight(*this, want);
    m_designGot = heightNow();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Notifications, mouse and keys
// ---------------------------------------------------------------------------------------------------

void CKv3dDriveCtrl::onCommand(WORD code)
{
    int events = 0;
    switch (code) {
    case CBN_SELCHANGE:
        m_selection.selectionChanged(static_cast<int>(send(CB_GETCURSEL)), events);
        fireEvents(events);
        break;
    case CBN_DROPDOWN:
        m_selection.setDropped(true);
        fire(dispid::DropDown);
        break;
    case CBN_CLOSEUP:
        m_selection.setDropped(false);
        fire(dispid::CloseUp);
        // A line chosen in the open list is reported once the list is closed.
        if (m_hWnd) {
            m_selection.shown(static_cast<int>(send(CB_GETCURSEL)));
            m_selection.keyUp(events);
            fireEvents(events);
        }
        break;
    default: break;
    }
}

// Button 1 for the left button, else the right-button bit; Shift 1 with the shift key down. The
// combo box's own handling follows (the framework passes the message on).
void CKv3dDriveCtrl::onMouseDown(std::int16_t button, Point p, WPARAM)
{
    fireMouseDown(button == 1 ? 1 : 2, (shiftState() & 1) ? 1 : 0, p.x, p.y);
}

void CKv3dDriveCtrl::onMouseUp(std::int16_t button, Point p, WPARAM)
{
    fireMouseUp(button == 1 ? 1 : 2, (shiftState() & 1) ? 1 : 0, p.x, p.y);
}

void CKv3dDriveCtrl::onDblClick(std::int16_t button, Point p, WPARAM keys)
{
    if (button != 1) {
        onMouseDown(button, p, keys);
        return;
    }
    fireDblClick();
}

bool CKv3dDriveCtrl::onKeyDown(UINT vk, LPARAM flags)
{
    if (!enabled() || !m_hWnd) return CSuiteCtrlBase::onKeyDown(vk, flags);
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT) {
        const int before = static_cast<int>(send(CB_GETCURSEL));
        m_selection.shown(before);
        m_selection.arrow(vk);
        if (m_selection.selected() != before) selectQuietly(m_selection.selected());
        auto code = static_cast<std::int16_t>(vk);
        fireKeyDown(&code, (shiftState() & 1) ? 1 : 0);
        return false; // consumed: the combo box never sees the arrows
    }
    if (vk == VK_NEXT) m_pageDownFrom = static_cast<int>(send(CB_GETCURSEL));
    return CSuiteCtrlBase::onKeyDown(vk, flags);
}

bool CKv3dDriveCtrl::onKeyUp(UINT vk, LPARAM flags)
{
    const bool pass = CSuiteCtrlBase::onKeyUp(vk, flags);
    if (!enabled() || !m_hWnd) return pass;
    const int shown = static_cast<int>(send(CB_GETCURSEL));
    if (vk == VK_NEXT && m_pageDownFrom != -2) {
        const int from = m_pageDownFrom;
        m_pageDownFrom = -2;
        if (shown == from && shown >= 0) {
            // Page Down left the selection where it was: it jumps a drop-down's worth, as ListIndex.
            const int target = pageDownTarget(shown, m_maxDrop, count());
            if (target != shown) setListIndex(static_cast<std::int16_t>(target));
            return pass;
        }
    }
    int events = 0;
    m_selection.shown(shown);
    m_selection.keyUp(events);
    fireEvents(events);
    return pass;
}

bool CKv3dDriveCtrl::onChar(UINT ch, LPARAM flags)
{
    if (!CSuiteCtrlBase::onChar(ch, flags)) return false;
    if (!enabled()) return true;
    EscapeCounter& escapes = moduleEscapeCounter();
    if (ch == 0x1B) return escapes.passEscape();
    escapes.otherCharacter();
    return true;
}

LRESULT CKv3dDriveCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case OCM_MEASUREITEM: onMeasureItem(reinterpret_cast<void*>(lParam)); return TRUE;
    case OCM_DRAWITEM: onDrawItem(reinterpret_cast<const void*>(lParam)); return TRUE;
    case OCM_COMMAND: onCommand(HIWORD(static_cast<DWORD>(wParam))); return 0;
    case OCM_CTLCOLORLISTBOX:
    case WM_CTLCOLORLISTBOX: return onColorRequest(wParam, lParam);
    case kRepaint: invalidateRect(m_hWnd, nullptr, false); return 0;
    case kShowDropDown: {
        const auto dropDown = static_cast<HWND>(wParam);
        if (isWindow(dropDown) && isWindowVisible(dropDown)) invalidateRect(dropDown, nullptr, true);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        // The combo box keeps its field's height whatever the container asks for, so a new height
        // changes no pixel of the window; at design time it is still repainted, where the height
        // rule runs.
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        const bool sized = wp && !(wp->flags & SWP_NOSIZE);
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (sized && m_hWnd && !runMode()) invalidateRect(m_hWnd, nullptr, false);
        return r;
    }
    case WM_PAINT:
        if (!runMode() && keepDesignHeight()) {
            // The height changed: nothing more is painted this time; the next paint shows the field.
            // A window drops what is invalidated while it paints: the second pass is asked for by a
            // posted message.
            PAINTSTRUCT ps;
            if (beginPaint(m_hWnd, ps)) endPaint(m_hWnd, ps);
            postMessage(m_hWnd, kRepaint);
            return 0;
        }
        break;
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

} // namespace kvdrive
