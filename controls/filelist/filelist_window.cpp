// The file list's window: style and frame, the title strip in the non-client area, item height and
// drawing, background, painting, mouse, keys, sizing and Close.
//
//   message                      what the control does
//   WM_CREATE                    default, then marks the window as existing, applies HorizScroll,
//                                rebuilds the frame and refills (a style re-creation only refills)
//   WM_NCCALCSIZE                default, then TitleHeight off the client top (not while minimised)
//   WM_NCPAINT                   strip filled with FillColor, default frame, then the strip (run mode)
//   WM_PAINT                     TopIndexChange; minimised: background and icon; else the list box
//   OCM_MEASUREITEM / DRAWITEM   item height; item drawing (title strip with the top item)
//   OCM_CTLCOLORLISTBOX          FillColor background and brush, TextColor text
//   WM_LBUTTONUP                 MouseUp, default, then Click unless it ends a double click
//   WM_KEYDOWN / WM_KEYUP        Page Down bookkeeping, Click for keyboard selection
//   WM_SIZE                      WindowState follows; maximised fills the parent; Resize
//   WM_MOVE                      Move, then default
//   WM_CLOSE, SC_CLOSE           Close, then the container hides the control

#include "controls/filelist/filelist_ctrl.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/text.h"
#include "platform/sys/clock.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/messages.h"
#include "platform/ui/metrics.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"
#include "runtime/frame3d.h"

#include <algorithm>

namespace kvfilelist {

using namespace plat;

namespace {

constexpr DWORD kFrameBits = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

} // namespace

// ---------------------------------------------------------------------------------------------------
// Style and frame
// ---------------------------------------------------------------------------------------------------

DWORD CKvFileListCtrl::windowStyle() const
{
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS |
                  LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL;
    if (!m_flags[fSingleSelect]) style |= m_flags[fExtendedSelect] ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (m_sorted == 1) style |= LBS_SORT;
    if (m_flags[fSizeable]) style |= WS_THICKFRAME;
    if (m_flags[fMDI]) {
        style |= WS_CAPTION;
        if (m_flags[fControlBox]) style |= WS_SYSMENU;
        if (m_flags[fMinButton]) style |= WS_MINIMIZEBOX | WS_SYSMENU;
        if (m_flags[fMaxButton]) style |= WS_MAXIMIZEBOX | WS_SYSMENU;
    } else if (const_cast<CKvFileListCtrl*>(this)->borderStyle() != 0) {
        style |= WS_BORDER;
    }
    return style;
}

void CKvFileListCtrl::recreate()
{
    if (!m_hWnd) return;
    m_recreating = true;
    recreateControlWindow();
    m_recreating = false;
    if (m_hWnd) {
        m_windowMade = true;
        computeTabStops();
        rebuildFrame();
    }
}

// The maximise box of a child window and its tab-stop bit are one bit, so MaxButton and the
// container's TabStop always carry the same value.
void CKvFileListCtrl::rebuildFrame()
{
    if (!windowExists()) return;
    DWORD style = static_cast<DWORD>(getWindowLong(m_hWnd, GWL_STYLE)) & ~kFrameBits & ~WS_VISIBLE & ~WS_BORDER;
    if (extenderBool("TabStop", m_flags[fMaxButton])) {
        style |= WS_TABSTOP;
    } else {
        m_flags[fMaxButton] = false;
    }
    if (m_flags[fControlBox]) style |= WS_SYSMENU;
    if (m_flags[fMaxButton]) {
        style |= WS_MAXIMIZEBOX;
        if (!m_flags[fControlBox]) style |= WS_SYSMENU;
        if (!m_flags[fMinButton]) style &= ~WS_MINIMIZEBOX;
    }
    if (m_flags[fMinButton]) {
        style |= WS_MINIMIZEBOX;
        if (!m_flags[fControlBox]) style |= WS_SYSMENU;
        if (!m_flags[fMaxButton]) style &= ~WS_MAXIMIZEBOX;
    }
    if (m_flags[fMDI]) style |= WS_CAPTION;
    if (m_flags[fSizeable]) style |= WS_THICKFRAME;
    if (borderStyle() != 0) style |= WS_BORDER;
    // Without a caption the maximise bit reads as the tab stop and draws no box.
    showWindow(m_hWnd, SW_HIDE);
    setWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    const bool hidden = runMode() && !extenderBool("Visible", true);
    setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (hidden) return;
    showWindow(m_hWnd, SW_SHOW);
    if (runMode()) showAfterState();
}

void CKvFileListCtrl::showAfterState()
{
    if (!m_hWnd) return;
    const int how = m_windowState == 1 ? SW_SHOWMINIMIZED : m_windowState == 2 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if ((how == SW_SHOWMINIMIZED && isIconic(m_hWnd)) || (how == SW_SHOWMAXIMIZED && isZoomed(m_hWnd))) return;
    if (how == SW_SHOWNORMAL && !isIconic(m_hWnd) && !isZoomed(m_hWnd)) return;
    showWindow(m_hWnd, how);
}

HWND CKvFileListCtrl::inPlaceActivate(HWND parent, const Rect& rect, UINT_PTR id)
{
    const bool fresh = !m_hWnd;
    const HWND h = CSuiteCtrlBase::inPlaceActivate(parent, rect, id);
    if (h && fresh && !m_recreating) {
        rebuildFrame();
        // Lines are measured as they are added, in the font and frame now in force.
        if (runMode() && refill() != 0) raise(7);
    }
    return h;
}

void CKvFileListCtrl::onCreated()
{
    if (m_recreating) return;
    if (m_path.empty()) m_path = ".";
    if (m_pattern.empty()) m_pattern = "*.*";
    m_windowMade = true;
    if (m_flags[fHorizScroll]) {
        m_widest = 0;
    } else {
        send(LB_SETHORIZONTALEXTENT, 1);
    }
    computeTabStops();
}

// ---------------------------------------------------------------------------------------------------
// Title strip
// ---------------------------------------------------------------------------------------------------

LRESULT CKvFileListCtrl::onNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = defaultProc(WM_NCCALCSIZE, wParam, lParam);
    if (m_titleHeight <= 0 || isIconic(m_hWnd)) return r;
    Rect* client = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<Rect*>(lParam);
    if (client) client->top = std::min(client->top + m_titleHeight, client->bottom);
    return r;
}

void CKvFileListCtrl::paintTitleStrip(int itemLeft)
{
    if (m_titleHeight <= 0 || m_redraw == 0 || !m_hWnd || isIconic(m_hWnd)) return;
    Rect window;
    getWindowRect(m_hWnd, window);
    Point origin{0, 0};
    clientToScreen(m_hWnd, origin);
    const int left = origin.x - window.left;
    const int top = origin.y - window.top - m_titleHeight;
    const int width = window.right - window.left - left;
    if (width <= 0 || top < 0) return;
    const Rect strip{0, 0, width, m_titleHeight};
    // The captions follow the items sideways: they move left by as much as the top item starts left
    // of the client area. (Going by how far the item's right edge passes the strip would shift them
    // whenever the list is wider than its window, scrolled or not.)
    const int scroll = std::max(0, -itemLeft);

    WindowDc wdc = getWindowDC(m_hWnd);
    if (wdc.isNull()) return;
    // The bitmap takes the window's colours (a fresh memory context would make a monochrome one).
    Dc mem = Dc::createCompatible(&wdc.dc());
    Bitmap bitmap = wdc.dc().createCompatibleBitmap(width, m_titleHeight);
    auto bg = mem.select(bitmap);
    const Font f = makeFont(m_flags[fTitleBold] ? 700 : 400);
    auto fg = mem.select(f);
    mem.setBkMode(TRANSPARENT);
    const std::string& title = m_title.empty() ? m_defaultTitle : m_title;
    frame::drawTitleStrip(mem, strip, title, look(), {m_pixelStops, m_align}, scroll);
    wdc.dc().bitBlt(left, top, width, m_titleHeight, mem, 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------------

int CKvFileListCtrl::itemHeight()
{
    Dc ic = Dc::createCompatible(nullptr);
    const Font f = makeFont();
    auto g = ic.select(f);
    return frame::columnItemHeight(ic.getTextExtent("M").cy, m_bevelSizeInner, m_dividerStyle);
}

void CKvFileListCtrl::onMeasureItem(void* measureItem)
{
    auto* m = static_cast<MEASUREITEMSTRUCT*>(measureItem);
    m->itemHeight = static_cast<UINT>(itemHeight());
}

void CKvFileListCtrl::onDrawItem(const void* drawItem)
{
    const auto* d = static_cast<const DRAWITEMSTRUCT*>(drawItem);
    if (!d->hDC) return;
    Dc& dc = d->hDC->dc();
    const int index = static_cast<int>(d->itemID);
    const int top = static_cast<int>(send(LB_GETTOPINDEX));
    if (index < 0 || index == top || count() == 0) {
        Rect item{};
        if (count() > 0) send(LB_GETITEMRECT, static_cast<WPARAM>(std::max(top, 0)), reinterpret_cast<LPARAM>(&item));
        paintTitleStrip(item.left);
    }
    if (index < 0 || index >= count()) return;
    const bool enabledNow = enabled();
    if (d->itemAction == ODA_FOCUS) {
        if (enabledNow) dc.drawFocusRect(d->rcItem);
        return;
    }
    Rect item = d->rcItem;
    Rect client;
    getClientRect(m_hWnd, client);
    if (m_flags[fHorizScroll] && client.right - client.left < m_widest) item.right = std::max(item.right, item.left + m_widest - 1);
    const Font f = makeFont();
    auto fg = dc.select(f);
    dc.setBkMode(TRANSPARENT);
    const std::string line = lineOf(index);
    frame::drawColumnItem(dc, item, line, (d->itemState & ODS_SELECTED) != 0, look(), {m_pixelStops, m_align});
    measureLine(line);
    if ((d->itemState & ODS_FOCUS) && enabledNow) dc.drawFocusRect(d->rcItem);
}

// ---------------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------------

void CKvFileListCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    // The face without a window (and the design-mode window): fill and the control's name.
    dc.fillRect(bounds, Brush(rt::TranslateColor3D(m_colors[kFill])));
    const Font f = makeFont();
    auto g = dc.select(f);
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(rt::TranslateColor3D(m_colors[kText]));
    Rect r = bounds;
    dc.drawText(ambientDisplayName(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void CKvFileListCtrl::onPaintMessage()
{
    if (runMode()) {
        const int top = static_cast<int>(send(LB_GETTOPINDEX));
        if (top != m_lastTop) {
            const bool first = m_lastTop < 0 && top == 0;
            m_lastTop = top;
            if (!first) fire(dispid::TopIndexChange);
        }
    }
    if (m_redraw == 0) {
        m_redraw = 1;
        send(WM_SETREDRAW, TRUE);
    }
}

void CKvFileListCtrl::onSizeMessage(WPARAM wParam, LPARAM lParam)
{
    if (!runMode()) {
        defaultProc(WM_SIZE, wParam, lParam);
        return;
    }
    m_windowState = wParam == SIZE_MINIMIZED ? 1 : wParam == SIZE_MAXIMIZED ? 2 : 0;
    if (wParam == SIZE_MAXIMIZED) {
        if (const HWND parent = getParent(m_hWnd)) {
            Rect pc;
            getClientRect(parent, pc);
            int w = pc.right - pc.left, h = pc.bottom - pc.top;
            if (m_flags[fSizeable]) {
                w += 2 * getSystemMetrics(SM_CXFRAME);
                h += 2 * getSystemMetrics(SM_CYFRAME);
            }
            setWindowPos(m_hWnd, 0, 0, 0, w + 1, h + 1, SWP_NOMOVE | SWP_NOZORDER);
        }
    }
    defaultProc(WM_SIZE, wParam, lParam);
    applyHorizontalExtent();
    fire(dispid::Resize);
}

// ---------------------------------------------------------------------------------------------------
// Mouse and keys
// ---------------------------------------------------------------------------------------------------

void CKvFileListCtrl::onMouseUp(std::int16_t button, Point p, WPARAM keys)
{
    if (button != 1) {
        CSuiteCtrlBase::onMouseUp(button, p, keys);
        return;
    }
    // Capture goes once the list box has seen the release (the framework lets it go after it).
    fireMouseUp(button, shiftState(), p.x, p.y);
}

void CKvFileListCtrl::onDblClick(std::int16_t button, Point p, WPARAM keys)
{
    // The list box takes the second press as a press; DblClick comes with the release that ends it.
    if (button == 1) {
        fireMouseDown(button, shiftState(), p.x, p.y);
        return;
    }
    CSuiteCtrlBase::onDblClick(button, p, keys);
}

bool CKvFileListCtrl::onKeyDown(UINT vk, LPARAM flags)
{
    if (vk == VK_NEXT) m_remembered = listIndex();
    return CSuiteCtrlBase::onKeyDown(vk, flags);
}

bool CKvFileListCtrl::onKeyUp(UINT vk, LPARAM flags) { return CSuiteCtrlBase::onKeyUp(vk, flags); }

LRESULT CKvFileListCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (r != -1) onCreated();
        return r;
    }
    case WM_NCCALCSIZE: return onNcCalcSize(wParam, lParam);
    case WM_NCPAINT: {
        const LRESULT r = defaultProc(msg, wParam, lParam);
        if (m_titleHeight > 0 && !isIconic(m_hWnd)) {
            if (runMode()) {
                Rect item{};
                if (count() > 0) send(LB_GETITEMRECT, static_cast<WPARAM>(std::max<LRESULT>(send(LB_GETTOPINDEX), 0)), reinterpret_cast<LPARAM>(&item));
                paintTitleStrip(item.left);
            } else {
                Rect window;
                getWindowRect(m_hWnd, window);
                Point origin{0, 0};
                clientToScreen(m_hWnd, origin);
                WindowDc wdc = getWindowDC(m_hWnd);
                const int left = origin.x - window.left, top = origin.y - window.top;
                if (!wdc.isNull()) {
                    wdc.dc().fillRect(Rect{left, top - m_titleHeight, window.right - window.left, top},
                                      Brush(rt::TranslateColor3D(m_colors[kFill])));
                }
            }
        }
        return r;
    }
    case WM_PAINT: {
        if (!runMode()) {
            PAINTSTRUCT ps;
            if (beginPaint(m_hWnd, ps)) {
                Rect client;
                getClientRect(m_hWnd, client);
                onDraw(ps.hdc.dc(), client, ps.rcPaint);
                endPaint(m_hWnd, ps);
            }
            return 0;
        }
        onPaintMessage();
        if (isIconic(m_hWnd) && !m_newShell) {
            PAINTSTRUCT ps;
            if (beginPaint(m_hWnd, ps)) {
                Rect client;
                getClientRect(m_hWnd, client);
                Dc& dc = ps.hdc.dc();
                dc.fillRect(client, Brush(rt::TranslateColor3D(m_colors[kFill])));
                if (m_icon.type() == com::PICTYPE_ICON) m_icon.Render(dc, client, 0, 2, 2, 0, SRCCOPY, nullptr);
                endPaint(m_hWnd, ps);
            }
            return 0;
        }
        break;
    }
    case OCM_MEASUREITEM: onMeasureItem(reinterpret_cast<void*>(lParam)); return TRUE;
    case OCM_DRAWITEM: onDrawItem(reinterpret_cast<const void*>(lParam)); return TRUE;
    case OCM_COMMAND: return 0;
    case OCM_CTLCOLORLISTBOX:
    case WM_CTLCOLORLISTBOX: {
        const COLORREF fill = rt::TranslateColor3D(m_colors[kFill]);
        if (!m_listBrush.id() || m_listBrushColor != fill) {
            m_listBrush = Brush(fill);
            m_listBrushColor = fill;
        }
        if (auto* w = reinterpret_cast<WindowDc*>(wParam)) {
            w->dc().setBkColor(fill);
            w->dc().setTextColor(rt::TranslateColor3D(m_colors[kText]));
        }
        return reinterpret_cast<LRESULT>(&m_listBrush);
    }
    case WM_LBUTTONUP: {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (!m_hWnd) return r;
        const int current = static_cast<int>(m_flags[fSingleSelect] ? send(LB_GETCURSEL) : send(LB_GETCARETINDEX));
        m_remembered = current;
        if (count() == 0) return r;
        LastClick& last = lastClick();
        const DWORD now = sys::getTickCount();
        if (last.valid && last.window == m_hWnd && last.index == current && now - last.time < getDoubleClickTime()) {
            // The release that ends a double click: no Click, and the next release clicks again.
            last.valid = false;
            fireDblClick();
        } else {
            last = LastClick{now, m_hWnd, current, true};
            fireClick();
        }
        return r;
    }
    case WM_KEYUP: {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (!runMode() || !m_hWnd) return r;
        const int current = listIndex();
        if (current != m_remembered) {
            m_remembered = current;
            if (m_flags[fSingleSelect]) fireClick();
        } else if (wParam == VK_NEXT) {
            const int top = static_cast<int>(send(LB_GETTOPINDEX));
            const int n = std::min(2 * current - top + 1, count() - 1);
            if (n >= 0) setListIndex(static_cast<std::int16_t>(n));
        } else if (wParam == VK_SPACE) {
            fireClick();
        }
        return r;
    }
    case WM_SETFOCUS: {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (m_flags[fMDI]) defaultProc(WM_NCACTIVATE, TRUE, 0);
        return r;
    }
    case WM_KILLFOCUS: {
        if (m_hWnd) m_remembered = listIndex();
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (m_flags[fMDI] && m_hWnd) defaultProc(WM_NCACTIVATE, FALSE, 0);
        return r;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
        if (const HWND parent = getParent(m_hWnd)) return sendMessage(parent, msg, wParam, lParam);
        break;
    case WM_MENUCHAR:
        if (const HWND parent = getParent(m_hWnd)) postMessage(parent, WM_SYSCHAR, LOWORD(static_cast<DWORD>(wParam)), 0x20000000);
        return static_cast<LRESULT>(1) << 16; // close the menu
    case WM_NCLBUTTONDOWN:
        setFocus(m_hWnd);
        break;
    case WM_SIZE: onSizeMessage(wParam, lParam); return 0;
    case WM_MOVE:
        if (runMode()) fire(dispid::Move);
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_CLOSE) break;
        [[fallthrough]];
    case WM_CLOSE:
        fire(dispid::Close);
        setExtender("Visible", false);
        return 0;
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

} // namespace kvfilelist
