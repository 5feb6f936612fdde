// The "STATIC" class.

#include "platform/ui/controls/static.h"

#include "platform/gfx/picture.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control_common.h"
#include "platform/ui/controls/owner_draw.h"

namespace plat::ui::controls {

namespace {

// Per-window data of a static control: the font slot that answers the font messages, the picture
// being shown, and a copy of the picture most recently replaced.
struct StaticState {
    FontSlot font;
    Picture picture;
    Picture previous; // what the last STM_SET* answered, kept alive for the caller
};

// One map shared by every static window, built on first use; an entry is added at WM_NCCREATE and
// dropped at WM_NCDESTROY.
PerWindow<StaticState>& states()
{
    static PerWindow<StaticState> s;
    return s;
}

// Reads the style on every paint, so a changed type or flag shows at the next repaint. Owner-draw
// hands the whole client area to the parent. Rectangles, frames and etched lines use system
// colours without asking the parent. Pictures and text first fill the client area with the brush
// that WM_CTLCOLORSTATIC yields.
void paintStatic(HWND hwnd, StaticState& st, WindowDc& dc)
{
    const DWORD style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
    const DWORD type = style & SS_TYPEMASK;
    Rect client;
    getClientRect(hwnd, client);
    Dc& d = dc.dc();
    if (type == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(getDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = hwnd;
        dis.hDC = &dc;
        dis.rcItem = client;
        // The parent draws everything through WM_DRAWITEM, with ODA_DRAWENTIRE and the full client
        // rectangle; without a parent nothing is drawn.
        if (const HWND parent = getParent(hwnd)) sendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    auto solid = [&](int color) { d.fillRect(client, Brush(sysColor(color))); };
    auto frame = [&](int color) { d.frameRect(client, Brush(sysColor(color))); };
    switch (type) {
    case SS_BLACKRECT: solid(COLOR_WINDOWFRAME); return;
    case SS_GRAYRECT: solid(COLOR_BTNSHADOW); return;
    case SS_WHITERECT: solid(COLOR_WINDOW); return;
    case SS_BLACKFRAME: frame(COLOR_WINDOWFRAME); return;
    case SS_GRAYFRAME: frame(COLOR_BTNSHADOW); return;
    case SS_WHITEFRAME: frame(COLOR_WINDOW); return;
    case SS_ETCHEDHORZ:
        d.fillRect({client.left, client.top, client.right, client.top + 1}, Brush(sysColor(COLOR_BTNSHADOW)));
        d.fillRect({client.left, client.top + 1, client.right, client.top + 2}, Brush(sysColor(COLOR_BTNHIGHLIGHT)));
        return;
    case SS_ETCHEDVERT:
        d.fillRect({client.left, client.top, client.left + 1, client.bottom}, Brush(sysColor(COLOR_BTNSHADOW)));
        d.fillRect({client.left + 1, client.top, client.left + 2, client.bottom}, Brush(sysColor(COLOR_BTNHIGHLIGHT)));
        return;
    // Two frames one pixel apart: the highlight is shifted down and right, and the shadow is
    // shrunk by one pixel at the right and bottom, so together they read as a groove.
    case SS_ETCHEDFRAME:
        d.frameRect(client.offset(1, 1), Brush(sysColor(COLOR_BTNHIGHLIGHT)));
        d.frameRect({client.left, client.top, client.right - 1, client.bottom - 1}, Brush(sysColor(COLOR_BTNSHADOW)));
        return;
    default: break;
    }
    const Brush back = controlColors(hwnd, WM_CTLCOLORSTATIC, dc);
    d.fillRect(client, back);
    // A picture is drawn at its own pixel size from the top-left corner, never scaled. With
    // SS_CENTERIMAGE it moves by half the spare room: a 32x32 picture in a 100x40 client moves by
    // (34, 4). An empty picture leaves only the background.
    if (type == SS_ICON || type == SS_BITMAP) {
        if (st.picture.isEmpty()) return;
        const Size natural = st.picture.pixelSize();
        Rect dest = Rect::fromSize(client.topLeft(), natural);
        if (style & SS_CENTERIMAGE)
            dest = dest.offset((client.width() - natural.cx) / 2, (client.height() - natural.cy) / 2);
        st.picture.render(d, dest);
        return;
    }
    // Every text type expands tabs. Centred, right and plain left text wrap at words, while
    // SS_SIMPLE and SS_LEFTNOWORDWRAP stay on one line.
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: case SS_LEFTNOWORDWRAP: format |= DT_SINGLELINE; break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // SS_CENTERIMAGE turns text into one vertically centred line and drops word wrap, since
    // DT_VCENTER only applies to single-line text.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    auto font = d.select(st.font.current());
    d.setBkMode(TRANSPARENT);
    // A disabled control draws grey text; an enabled one keeps whatever text colour the context
    // already holds.
    if (!isWindowEnabled(hwnd)) d.setTextColor(sysColor(COLOR_GRAYTEXT));
    d.drawText(getWindowText(hwnd), client, format);
}

// Copies the replaced picture into `previous` and returns a pointer to that copy, or 0 when
// nothing was shown. The pointer stays good until the next STM_SET* overwrites `previous`. A null
// picture clears the control, and the whole window is invalidated with erase.
LRESULT setPicture(HWND hwnd, StaticState& st, const Picture* picture)
{
    st.previous = st.picture;
    st.picture = picture ? *picture : Picture();
    invalidateRect(hwnd, nullptr, true);
    return st.previous.isEmpty() ? 0 : reinterpret_cast<LRESULT>(&st.previous);
}

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // State exists from WM_NCCREATE on; a message that arrives with no state goes straight to the
    // default handling.
    if (msg == WM_NCCREATE) states().create(hwnd);
    StaticState* st = states().get(hwnd);
    if (!st) return defWindowProc(hwnd, msg, wParam, lParam);
    LRESULT fontResult = 0;
    // The font slot takes the font messages first and supplies their answer.
    if (st->font.handle(hwnd, msg, wParam, lParam, fontResult)) return fontResult;
    const DWORD style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
    switch (msg) {
    case WM_NCDESTROY: states().drop(hwnd); return defWindowProc(hwnd, msg, wParam, lParam);
    // HTTRANSPARENT passes mouse input to the window beneath, so without SS_NOTIFY the clicks go
    // there instead of to this control.
    case WM_NCHITTEST: return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Reports the background as erased without drawing anything, which leaves all drawing to
    // WM_PAINT.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        beginPaint(hwnd, ps);
        paintStatic(hwnd, *st, ps.hdc);
        endPaint(hwnd, ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY) notifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY) notifyParent(hwnd, STN_DBLCLK);
        return 0;
    case WM_ENABLE: invalidateRect(hwnd, nullptr, true); return 0;
    // Lets the default handling store the text, then repaints so the new text shows.
    case WM_SETTEXT: {
        const LRESULT r = defWindowProc(hwnd, msg, wParam, lParam);
        invalidateRect(hwnd, nullptr, true);
        return r;
    }
    case STM_SETICON: return setPicture(hwnd, *st, reinterpret_cast<const Picture*>(wParam));
    // Only lParam is read here, so both image kinds go through the same picture.
    case STM_SETIMAGE: return setPicture(hwnd, *st, reinterpret_cast<const Picture*>(lParam));
    case STM_GETICON:
    // Both queries return a pointer to the control's own picture member, or 0 when it is empty.
    case STM_GETIMAGE: return st->picture.isEmpty() ? 0 : reinterpret_cast<LRESULT>(&st->picture);
    default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

bool registerStaticClass()
{
    WNDCLASS wc;
    // CS_DBLCLKS lets WM_LBUTTONDBLCLK arrive, and with it STN_DBLCLK.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = &staticProc;
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "STATIC";
    return registerClass(wc) != 0;
}

} // namespace plat::ui::controls
