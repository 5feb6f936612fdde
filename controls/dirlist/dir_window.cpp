// The directory control's window: creation, the caption of the bordered styles, item height and
// drawing, clicks, the double-click that changes directory, sizing and design-mode painting.
//
//   message                      what the control does
//   WM_CREATE                    default (the list is built once the control has its window)
//   WM_NCPAINT                   default frame, then the caption strip (BorderType 3 and 4)
//   WM_PAINT                     design mode: the first paint rebuilds the list; frame in BorderColor
//   OCM_MEASUREITEM / DRAWITEM   item height; item drawing, focus-only notifications
//   OCM_DELETEITEM               the line's record goes with it
//   OCM_COMMAND LBN_SELCHANGE    Click, unless the left button is down (its release clicks)
//   OCM_CTLCOLORLISTBOX          FillColor background and brush, TextColor text
//   WM_LBUTTONDOWN / UP          focus-colour line reset; a release outside with the capture clicks
//   WM_LBUTTONDBLCLK             the double-clicked directory becomes Path, then DblClick
//   WM_SETFOCUS / WM_KILLFOCUS   focus remembered, focus-colour line reset
//   WM_SIZE                      default, then posts kResizeMessage (once until it arrives);
//                                ReSize fires when it arrives

#include "controls/dirlist/dir_ctrl.h"

#include "frame/column_list_paint.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/messages.h"
#include "platform/ui/metrics.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"
#include "runtime/frame3d.h"
#include "runtime/text3d.h"
#include "runtime/wallpaper.h"

#include <algorithm>

namespace kvdir {

using namespace plat;

// ---------------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------------

HWND CKv3dDirCtrl::inPlaceActivate(HWND parent, const Rect& rect, UINT_PTR id)
{
    const bool fresh = !m_hWnd;
    const HWND h = CSuiteCtrlBase::inPlaceActivate(parent, rect, id);
    if (h && fresh && !m_recreating) onCreated();
    return h;
}

void CKv3dDirCtrl::onCreated()
{
    if (!m_hWnd) return;
    m_windowMade = true;
    m_fillBrush = Brush(translated(kFill));
    m_fillBrushColor = translated(kFill);
    setWindowCaption();
    buildList();
}

// ---------------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------------

void CKv3dDirCtrl::checkTopIndex()
{
    if (!m_hWnd) return;
    const int top = static_cast<int>(send(LB_GETTOPINDEX));
    if (top == m_lastTop) return;
    m_lastTop = top;
    fire(dispid::TopIndexChange);
}

void CKv3dDirCtrl::onFocusOnly(Dc& dc, int index, const Rect& rect, bool focus)
{
    if (m_colors[kFocus] == 0) {
        Rect r = rect;
        r.left += m_bevelSizeInner;
        r.top += m_bevelSizeInner;
        r.right -= m_bevelSizeInner;
        r.bottom -= m_bevelSizeInner;
        if (r.right > r.left && r.bottom > r.top) dc.drawFocusRect(r);
        return;
    }
    if (focus && index != m_focusLine) {
        // The line that had the focus colour loses it too.
        if (m_focusLine >= 0) {
            Rect old{};
            if (send(LB_GETITEMRECT, static_cast<WPARAM>(m_focusLine), reinterpret_cast<LPARAM>(&old)) != LB_ERR)
                invalidateRect(m_hWnd, &old, TRUE);
        }
        m_focusLine = index;
        invalidateRect(m_hWnd, &rect, TRUE);
    }
}

void CKv3dDirCtrl::drawLine(Dc& dc, int index, const Rect& rect, bool selected, bool focus)
{
    if (selected) m_selectedText = lineOf(index);
    const LineRecord* record = recordOf(index);

    LineColours c;
    c.selected = selected;
    c.textColor = translated(kText);
    c.own = record ? record->textColor : c.textColor;
    c.highColor = translated(kHigh);
    c.focusColor = m_colors[kFocus] == 0 ? 0 : translated(kFocus);
    c.hasFocus = m_hasFocus;
    c.isCurrent = index == currentIndex();
    c.isFocusColourLine = index == m_focusLine;
    c.enabled = enabled();
    c.background = selected ? translated(kShadow) : translated(kFill);
    c.grayText = sysColor(COLOR_GRAYTEXT);
    const COLORREF textColour = textColourOf(c);

    const int pair = pictureOf(index, m_depth) + (selected ? 1 : 0);
    const rt::CKvPictureHolder& picture =
        record ? (selected ? record->pictureSel : record->picture) : m_builtIn[static_cast<std::size_t>(pair)];

    rt::Frame3D face;
    face.bevelStyle = m_bevelStyleInner == 1 ? rt::kBevelRaised : m_bevelStyleInner == 2 ? rt::kBevelChiseled : rt::kBevelLowered;
    face.innerCode = m_bevelStyleInner == 0 ? 3 : 0;
    face.lightColor = m_colors[kLight];
    face.innerFace = true;
    if (selected) {
        face.shadowColor = m_colors[kBorder];
        face.fillColor = m_colors[kShadow];
        face.bevelSize = std::max<int>(m_bevelSizeInner, 0);
    } else {
        face.shadowColor = m_colors[kShadow];
        face.fillColor = m_colors[kFill];
        face.bevelSize = 0;
    }

    frame::ColumnListLook look;
    look.light = m_colors[kLight];
    look.shadow = m_colors[kShadow];
    look.border = m_colors[kBorder];
    look.dividerStyle = m_dividerStyle;
    frame::drawItemDivider(dc, rect, look);
    Rect r = rect;
    if (!selected) r.bottom -= frame::dividerRows(m_dividerStyle);
    if (r.bottom > r.top) rt::drawFrame3D(dc, r, face);
    if (!selected) {
        const int b = std::max<int>(m_bevelSizeInner, 0);
        r = Rect{r.left + b, r.top + b, r.right - b, r.bottom - b};
    }

    int indent = indentOf(index, m_depth);
    if (m_pictureHeight != 0) {
        const int top = r.top + (r.bottom - r.top - m_pictureHeight) / 2;
        const Rect pr{r.left + indent, top, r.left + indent + m_pictureWidth, top + m_pictureHeight};
        if (m_transparent) {
            picture.Mask(dc, pr, m_colors[kTransparent], &r);
        } else {
            picture.Render(dc, pr, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, &r);
        }
        indent += m_pictureWidth * 5 / 4;
    } else if (m_transparent) {
        picture.Mask(dc, r, m_colors[kTransparent], &r);
    } else {
        picture.Render(dc, r, m_wallPaper, 0, 0, 0, SRCCOPY, &r);
    }

    indent += 2 * m_bevelSizeInner;
    Rect text{r.left + indent, r.top, r.right, r.bottom};
    if (text.right > text.left) {
        const Font f = makeFont();
        auto g = dc.select(f);
        dc.setBkMode(TRANSPARENT);
        const std::string line = lineOf(index);
        rt::drawText3D(dc, line, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, m_fontStyle,
                       rt::Text3DColors{textColour, m_colors[kLight], m_colors[kShadow]});
    }
    if (focus && m_colors[kFocus] == 0) {
        const Rect fr{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        if (fr.right > fr.left && fr.bottom > fr.top) dc.drawFocusRect(fr);
    }
}

void CKv3dDirCtrl::onDrawItem(const void* drawItem)
{
    const auto* d = static_cast<const DRAWITEMSTRUCT*>(drawItem);
    if (!d->hDC) return;
    Dc& dc = d->hDC->dc();
    const int index = static_cast<int>(d->itemID);
    const bool focus = (d->itemState & ODS_FOCUS) != 0;
    if (index < 0 || index >= count()) {
        // An empty list with the focus still shows where the focus is.
        if (d->itemAction == ODA_FOCUS && m_colors[kFocus] == 0) dc.drawFocusRect(d->rcItem);
        return;
    }
    if (d->itemAction == ODA_FOCUS) {
        onFocusOnly(dc, index, d->rcItem, focus);
        return;
    }
    const int saved = dc.saveDC();
    drawLine(dc, index, d->rcItem, (d->itemState & ODS_SELECTED) != 0, focus);
    dc.restoreDC(saved);
    checkTopIndex();
}

// ---------------------------------------------------------------------------------------------------
// Caption and painting
// ---------------------------------------------------------------------------------------------------

// The strip between the frame and the client area's top, the system caption's height.
void CKv3dDirCtrl::paintCaption()
{
    if (m_borderType != 3 && m_borderType != 4) return;
    Rect window;
    getWindowRect(m_hWnd, window);
    Point origin{0, 0};
    clientToScreen(m_hWnd, origin);
    const int side = origin.x - window.left;
    const int clientTop = origin.y - window.top;
    const int width = window.right - window.left;
    const int top = std::max(0, clientTop - getSystemMetrics(SM_CYCAPTION));
    const Rect strip{side, top, width - side, clientTop};
    if (strip.right <= strip.left || strip.bottom <= strip.top) return;
    WindowDc wdc = getWindowDC(m_hWnd);
    if (wdc.isNull()) return;
    Dc& dc = wdc.dc();
    rt::Frame3D face;
    face.bevelSize = std::max<int>(m_bevelSizeInner, 0);
    face.bevelStyle = m_bevelStyleInner == 1 ? rt::kBevelRaised : m_bevelStyleInner == 2 ? rt::kBevelChiseled : rt::kBevelLowered;
    face.innerCode = m_bevelStyleInner == 0 ? 3 : 0;
    face.shadowColor = m_colors[kShadow];
    face.lightColor = m_colors[kLight];
    face.fillColor = m_colors[kFill];
    face.innerFace = true;
    Rect inner = rt::drawFrame3D(dc, strip, face);
    const Font f = makeFont();
    auto g = dc.select(f);
    dc.setBkMode(TRANSPARENT);
    rt::drawText3D(dc, caption(), inner, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, m_fontStyle,
                   rt::Text3DColors{m_colors[kText], m_colors[kLight], m_colors[kShadow]});
}

void CKv3dDirCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    // The face without a window: the fill and the control's name.
    dc.fillRect(bounds, Brush(translated(kFill)));
    const Font f = makeFont();
    auto g = dc.select(f);
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(translated(kText));
    Rect r = bounds;
    dc.drawText(ambientDisplayName(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void CKv3dDirCtrl::designPaint()
{
    if (m_firstDesignPaint) {
        // The first design-mode paint starts the lines afresh, in the container's look now known.
        m_firstDesignPaint = false;
        buildList();
    }
    defaultProc(WM_PAINT, 0, 0);
    if (m_borderType == 0) return;
    WindowDc wdc = getDC(m_hWnd);
    if (wdc.isNull()) return;
    Rect client;
    getClientRect(m_hWnd, client);
    wdc.dc().frameRect(client, Brush(translated(kBorder)));
}

// ---------------------------------------------------------------------------------------------------
// Mouse, focus, double-click
// ---------------------------------------------------------------------------------------------------

void CKv3dDirCtrl::onSelectionChange()
{
    m_remembered = currentIndex();
    if (m_skipClick) return;
    fireClick();
}

// Double-clicking a line makes its directory the current one. Redrawing comes back on every way
// out, and a directory that cannot be taken (gone meanwhile, too long) leaves Path and the list as
// they were: there is no caller here to take an error.
void CKv3dDirCtrl::onDoubleClick(WPARAM wParam, LPARAM lParam)
{
    send(WM_SETREDRAW, FALSE);
    const int index = currentIndex();
    // Without a Path (after ClearBox) the lines are the program's own and lead nowhere.
    if (index >= 0 && index != m_depth - 1 && !m_path.empty()) {
        const std::string target = pathOfLine(allLines(), m_depth, index);
        try {
            setPath(target);
        } catch (const com::DispException&) {
        }
        selectWithoutClick(m_depth - 1);
    }
    if (index >= 0) CSuiteCtrlBase::windowProc(WM_LBUTTONDBLCLK, wParam, lParam);
    if (m_hWnd && m_screenUpdate) redrawOn();
}

LRESULT CKv3dDirCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCPAINT: {
        const LRESULT r = defaultProc(msg, wParam, lParam);
        paintCaption();
        return r;
    }
    case WM_PAINT:
        if (!runMode()) {
            designPaint();
            return 0;
        }
        break;
    case OCM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (m) m->itemHeight = static_cast<UINT>(itemHeight());
        return TRUE;
    }
    case OCM_DRAWITEM: onDrawItem(reinterpret_cast<const void*>(lParam)); return TRUE;
    case OCM_DELETEITEM: {
        if (const auto* d = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam); d && d->itemData)
            m_records.erase(reinterpret_cast<const LineRecord*>(d->itemData));
        return TRUE;
    }
    case OCM_COMMAND:
        if (HIWORD(static_cast<DWORD>(wParam)) == LBN_SELCHANGE) onSelectionChange();
        return 0;
    case OCM_CTLCOLORLISTBOX:
    case WM_CTLCOLORLISTBOX: {
        const COLORREF fill = translated(kFill);
        if (!m_fillBrush.id() || m_fillBrushColor != fill) {
            m_fillBrush = Brush(fill);
            m_fillBrushColor = fill;
        }
        if (auto* w = reinterpret_cast<WindowDc*>(wParam)) {
            w->dc().setBkColor(fill);
            w->dc().setTextColor(translated(kText));
        }
        return reinterpret_cast<LRESULT>(&m_fillBrush);
    }
    case WM_LBUTTONDOWN: {
        m_focusLine = -1;
        // The list box announces a mouse selection at the press; the release is the Click.
        m_skipClick = true;
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (m_hWnd && getCapture() != m_hWnd) setCapture(m_hWnd);
        return r;
    }
    case WM_LBUTTONUP: {
        const bool captured = getCapture() == m_hWnd;
        const Point p{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                      static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        Rect client{};
        if (m_hWnd) getClientRect(m_hWnd, client);
        const bool outside = p.x < client.left || p.y < client.top || p.x >= client.right || p.y >= client.bottom;
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        m_skipClick = false;
        if (m_hWnd && getCapture() == m_hWnd) releaseCapture();
        if (captured && outside && m_hWnd) fireClick();
        return r;
    }
    case WM_LBUTTONDBLCLK: onDoubleClick(wParam, lParam); return 0;
    case WM_SETFOCUS:
        m_hasFocus = true;
        if (m_colors[kFocus] != 0) m_focusLine = -1;
        break;
    case WM_KILLFOCUS:
        m_hasFocus = false;
        if (m_colors[kFocus] != 0) {
            m_focusLine = -1;
            if (m_hWnd) invalidateRect(m_hWnd, nullptr, TRUE);
        }
        break;
    case WM_SIZE: {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        // Size changes before the message arrives make one ReSize.
        if (m_hWnd && !m_resizePosted) m_resizePosted = postMessage(m_hWnd, kResizeMessage, 0, 0);
        return r;
    }
    case kResizeMessage:
        m_resizePosted = false;
        fire(dispid::ReSize);
        return 0;
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

} // namespace kvdir
