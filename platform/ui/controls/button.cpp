// The "BUTTON" class: state, input and drawing of every button kind.

#include "platform/ui/controls/button.h"

#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/control_common.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/frame_painter.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/system_bitmaps.h"

#include <utility>

namespace plat::ui::controls {

namespace {

// The per-window state, kept in states() from WM_NCCREATE to WM_NCDESTROY; check holds 0..2 and
// means something only for the check kinds.
struct ButtonState {
    LRESULT check = BST_UNCHECKED;
    bool pushed = false;   // drawn pressed (mouse held inside, Space held, BM_SETSTATE)
    bool focused = false;
    bool mouseDown = false; // a left press on the button, not yet released
    bool spaceDown = false; // a Space press on the button, not yet released
    FontSlot font;
};

// One table for every button, keyed by window handle. get gives null once an entry is dropped, so
// buttonProc fetches it again after calls that can run other code.
PerWindow<ButtonState>& states()
{
    static PerWindow<ButtonState> s;
    return s;
}

// The low four style bits pick the kind; flags such as BS_LEFTTEXT and BS_PUSHLIKE sit above them.
DWORD typeOf(HWND hwnd) { return static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool isCheckKind(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE
           || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool isThreeState(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

// Push-style buttons ask the parent for colours with WM_CTLCOLORBTN; check boxes, radio buttons
// and group boxes ask with WM_CTLCOLORSTATIC.
UINT colorMessageFor(DWORD type)
{
    return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || type == BS_USERBUTTON)
               ? WM_CTLCOLORBTN
               : WM_CTLCOLORSTATIC;
}

// Fills a DRAWITEMSTRUCT from the state and sends WM_DRAWITEM to the parent, which draws into dc;
// without a parent nothing is drawn. action says what changed: everything, the pressed look or the
// focus.
void ownerDraw(HWND hwnd, ButtonState& st, WindowDc& dc, UINT action)
{
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(getDlgCtrlID(hwnd));
    dis.itemAction = action;
    if (st.pushed) dis.itemState |= ODS_SELECTED;
    if (st.focused) dis.itemState |= ODS_FOCUS;
    if (!isWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = &dc;
    getClientRect(hwnd, dis.rcItem);
    if (const HWND parent = getParent(hwnd))
        sendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// A disabled label is greyed; otherwise the text colour the caller set stays. hwnd is not used.
void drawLabel(Dc& d, HWND hwnd, const std::string& text, Rect r, UINT format, bool enabled)
{
    if (!enabled) {
        d.setTextColor(sysColor(COLOR_GRAYTEXT));
    }
    d.setBkMode(TRANSPARENT);
    d.drawText(text, r, format);
    (void)hwnd;
}

// Picks one of three layouts by kind: group box, check box or radio with its glyph, or a push
// face. Owner-drawn buttons hand the whole job to the parent.
void paintButton(HWND hwnd, ButtonState& st, WindowDc& dc)
{
    const DWORD style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    Rect client;
    getClientRect(hwnd, client);
    if (type == BS_OWNERDRAW) {
        ownerDraw(hwnd, st, dc, ODA_DRAWENTIRE);
        return;
    }
    Dc& d = dc.dc();
    // The parent's colour answer also prepares dc; its brush fills the background of the group and
    // check layouts.
    const Brush back = controlColors(hwnd, colorMessageFor(type), dc);
    auto font = d.select(st.font.current());
    const std::string text = getWindowText(hwnd);
    const bool enabled = isWindowEnabled(hwnd);
    const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;

    if (type == BS_GROUPBOX) {
        d.fillRect(client, back);
        const int textH = d.getTextMetrics().height;
        // Etched frame: a shadow line with a highlight line inside it, the caption cutting the top.
        const Rect frame{client.left, client.top + textH / 2, client.right, client.bottom};
        d.frameRect(frame.offset(1, 1), Brush(sysColor(COLOR_BTNHIGHLIGHT)));
        d.frameRect({frame.left, frame.top, frame.right - 1, frame.bottom - 1}, Brush(sysColor(COLOR_BTNSHADOW)));
        if (!text.empty()) {
            Rect tr{client.left + 8, client.top, client.right - 8, client.top + textH};
            // DT_CALCRECT only measures: tr shrinks to the caption, is widened 2 pixels each side
            // so the fill clears the frame line under it, then narrowed back for the text.
            d.drawText(text, tr, DT_CALCRECT | DT_SINGLELINE);
            tr = tr.inflated(2, 0);
            d.fillRect(tr, back);
            tr = tr.inflated(-2, 0);
            drawLabel(d, hwnd, text, tr, DT_SINGLELINE, enabled);
        }
        return;
    }

    if (isCheckKind(type) && !(style & BS_PUSHLIKE)) {
        d.fillRect(client, back);
        const int cell = kCheckBoxCell;
        // The check-box bitmap is a grid of cells: row 0 check box, 1 radio, 2 indeterminate
        // three-state; the column adds 1 when checked and 2 when pushed. E.g. a pushed, checked
        // check box takes column 3, row 0.
        const int row = isRadio(type) ? 1 : (isThreeState(type) && st.check == BST_INDETERMINATE) ? 2 : 0;
        const int column = (st.check != BST_UNCHECKED ? 1 : 0) + (st.pushed ? 2 : 0);
        const bool leftText = (style & BS_LEFTTEXT) != 0;
        // With BS_LEFTTEXT the box sits at the right edge and the text goes to its left, 4 pixels
        // apart; the box is always centred vertically.
        const int boxX = leftText ? client.right - cell : client.left;
        const int boxY = client.top + (client.height() - cell) / 2;
        {
            Dc mem = Dc::createCompatible(&d);
            auto bmp = mem.select(systemBitmap(OBM_CHECKBOXES));
            d.bitBlt(boxX, boxY, cell, cell, mem, column * cell, row * cell, SRCCOPY);
        }
        Rect tr = leftText ? Rect{client.left, client.top, boxX - 4, client.bottom}
                           : Rect{client.left + cell + 4, client.top, client.right, client.bottom};
        drawLabel(d, hwnd, text, tr, lines | DT_VCENTER, enabled);
        if (st.focused && !text.empty()) {
            Rect fr = tr;
            d.drawText(text, fr, DT_CALCRECT | lines);
            // The measured text is moved down to where DT_VCENTER put it, grown by a pixel and
            // clipped to the client, so the focus rectangle stays inside the button.
            fr = fr.offset(0, (tr.height() - fr.height()) / 2).inflated(1, 1).intersected(client);
            d.drawFocusRect(fr);
        }
        return;
    }

    // Push buttons (and push-like check boxes, pressed while checked).
    const bool isDefault = type == BS_DEFPUSHBUTTON;
    // A push-like check box stays drawn pressed the whole time it is checked, indeterminate
    // included.
    const bool down = st.pushed || (isCheckKind(type) && st.check != BST_UNCHECKED);
    Rect face = client;
    // The default button gets an extra one-pixel frame, and its face shrinks inside it.
    if (isDefault) {
        d.frameRect(client, Brush(sysColor(COLOR_WINDOWFRAME)));
        face = client.inflated(-1, -1);
    }
    FramePainter::buttonFace(dc, face, down);
    Rect tr = face.inflated(-3, -3);
    // The label shifts one pixel down and right when pressed, along with the sunken face.
    if (down) tr = tr.offset(1, 1);
    d.setTextColor(sysColor(COLOR_BTNTEXT));
    drawLabel(d, hwnd, text, tr, lines | DT_CENTER | DT_VCENTER, enabled);
    if (st.focused) d.drawFocusRect(face.inflated(-4, -4));
}

// Invalidates without erasing; WM_ERASEBKGND answers 1 anyway.
void repaint(HWND hwnd) { invalidateRect(hwnd, nullptr, false); }

// Checks this radio button and clears the other automatic radio buttons of its group.
void checkInGroup(HWND hwnd)
{
    const HWND parent = getParent(hwnd);
    if (!parent) return;
    // The group runs from the nearest sibling at or before hwnd with WS_GROUP to the next one.
    HWND start = hwnd;
    // Walks back to the nearest WS_GROUP sibling; with none, start ends at the first sibling.
    for (HWND h = hwnd; h; h = getWindow(h, GW_HWNDPREV)) {
        start = h;
        if (getWindowLong(h, GWL_STYLE) & static_cast<LONG>(WS_GROUP)) break;
    }
    // Sends BM_SETCHECK to each automatic radio button up to the next WS_GROUP sibling, so check
    // and WS_TABSTOP change through the normal path. Plain BS_RADIOBUTTON siblings are left alone.
    for (HWND h = start; h; h = getWindow(h, GW_HWNDNEXT)) {
        if (h != start && (getWindowLong(h, GWL_STYLE) & static_cast<LONG>(WS_GROUP))) break;
        if (classKey(h) == "BUTTON" && typeOf(h) == BS_AUTORADIOBUTTON)
            sendMessage(h, BM_SETCHECK, h == hwnd ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Automatic kinds change their check first, so a BN_CLICKED handler reading BM_GETCHECK sees the
// new value. BS_AUTO3STATE cycles unchecked, checked, indeterminate, unchecked.
void click(HWND hwnd)
{
    ButtonState* st = states().get(hwnd);
    if (!st) return;
    switch (typeOf(hwnd)) {
    case BS_AUTOCHECKBOX: sendMessage(hwnd, BM_SETCHECK, st->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED); break;
    case BS_AUTO3STATE: sendMessage(hwnd, BM_SETCHECK, static_cast<WPARAM>((st->check + 1) % 3)); break;
    case BS_AUTORADIOBUTTON: checkInGroup(hwnd); break;
    default: break;
    }
    notifyParent(hwnd, BN_CLICKED);
}

void setPushed(HWND hwnd, ButtonState& st, bool pushed)
{
    // No change, no redraw, so mouse moves that stay inside cost nothing.
    if (st.pushed == pushed) return;
    st.pushed = pushed;
    // Owner-drawn buttons are redrawn at once with ODA_SELECT; the rest only invalidate.
    if (typeOf(hwnd) == BS_OWNERDRAW) {
        WindowDc dc = getDC(hwnd);
        ownerDraw(hwnd, st, dc, ODA_SELECT);
    } else {
        repaint(hwnd);
    }
}

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // State exists from WM_NCCREATE on; messages before that, or after WM_NCDESTROY dropped it, go
    // to the default procedure.
    if (msg == WM_NCCREATE) states().create(hwnd);
    ButtonState* st = states().get(hwnd);
    if (!st) return defWindowProc(hwnd, msg, wParam, lParam);
    LRESULT fontResult = 0;
    // When the font slot takes the message, its result is returned and nothing below runs.
    if (st->font.handle(hwnd, msg, wParam, lParam, fontResult)) return fontResult;
    const DWORD type = typeOf(hwnd);
    switch (msg) {
    case WM_NCDESTROY: states().drop(hwnd); return defWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
        // A group box is only a frame: clicks go to whatever lies under it.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        return defWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: case BS_OWNERDRAW: case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_ERASEBKGND: return 1; // painting covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT ps;
        beginPaint(hwnd, ps);
        paintButton(hwnd, *st, ps.hdc);
        endPaint(hwnd, ps);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX) return 0;
        // Double clicks notify only for radio, owner-drawn or BS_NOTIFY buttons.
        if (isRadio(type) || type == BS_OWNERDRAW || (getWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(BS_NOTIFY))) {
            notifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]]; // otherwise a quick second press is just another press
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) return 0;
        // setFocus can run other windows' code that destroys this one, so the state is fetched
        // again before capture is taken.
        setFocus(hwnd);
        if (!(st = states().get(hwnd))) return 0;
        setCapture(hwnd);
        st->mouseDown = true;
        setPushed(hwnd, *st, true);
        return 0;
    case WM_MOUSEMOVE:
        if (st->mouseDown) {
            Rect r;
            getClientRect(hwnd, r);
            // While the press is held, the button looks pushed only while the pointer is inside
            // the client area; leaving and coming back toggles it.
            setPushed(hwnd, *st, r.contains({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!st->mouseDown) return 0;
        st->mouseDown = false;
        Rect r;
        getClientRect(hwnd, r);
        const bool inside = r.contains({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // Capture goes and the look is restored before click, so BN_CLICKED handlers see a
        // released button; a release outside clicks nothing.
        if (getCapture() == hwnd) releaseCapture();
        if ((st = states().get(hwnd))) setPushed(hwnd, *st, false);
        if (inside && isWindow(hwnd)) click(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends the press without a click; lParam names the window
        // gaining capture.
        if (st->mouseDown && static_cast<HWND>(lParam) != hwnd) {
            st->mouseDown = false;
            setPushed(hwnd, *st, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam marks a repeat, so only the first Space press counts.
        if (wParam == VK_SPACE && type != BS_GROUPBOX && !(lParam & (1 << 30))) {
            st->spaceDown = true;
            setPushed(hwnd, *st, true);
        }
        return 0;
    case WM_KEYUP:
        // Space acts only when it went down on this button: a press that started elsewhere and
        // was carried here by focus changes is not a click.
        if (wParam == VK_SPACE && st->spaceDown) {
            st->spaceDown = false;
            setPushed(hwnd, *st, false);
            // While a mouse press is still held, a Space release gives no click; the mouse release
            // decides.
            if (!st->mouseDown) click(hwnd);
        }
        return 0;
    case WM_CHAR: {
        // '+' and '=' check, '-' clears a plain check box, as the dialog keys do.
        const bool check = wParam == '+' || wParam == '=';
        // A plain BS_CHECKBOX keeps its check and only notifies, leaving the change to the parent.
        if ((check || wParam == '-') && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)) {
            if (type == BS_AUTOCHECKBOX) sendMessage(hwnd, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED);
            notifyParent(hwnd, BN_CLICKED);
        }
        return 0;
    }
    case WM_SETFOCUS:
        st->focused = true;
        if (type == BS_OWNERDRAW) {
            WindowDc dc = getDC(hwnd);
            ownerDraw(hwnd, *st, dc, ODA_FOCUS);
        } else {
            repaint(hwnd);
        }
        if (getWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(BS_NOTIFY)) notifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing focus ends both a Space press and a mouse press without a click.
        st->focused = false;
        st->spaceDown = false;
        if (st->mouseDown && getCapture() == hwnd) releaseCapture();
        // releaseCapture can send WM_CAPTURECHANGED here, so the state is read again before use.
        if ((st = states().get(hwnd))) {
            st->mouseDown = false;
            setPushed(hwnd, *st, false);
            if (type == BS_OWNERDRAW) {
                WindowDc dc = getDC(hwnd);
                ownerDraw(hwnd, *st, dc, ODA_FOCUS);
            } else {
                repaint(hwnd);
            }
        }
        if (getWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(BS_NOTIFY)) notifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE: repaint(hwnd); return 0;
    case WM_SETTEXT: {
        const LRESULT r = defWindowProc(hwnd, msg, wParam, lParam);
        repaint(hwnd);
        return r;
    }
    case BM_GETCHECK: return isCheckKind(type) ? st->check : BST_UNCHECKED;
    case BM_SETCHECK: {
        if (!isCheckKind(type)) return 0;
        LRESULT v = static_cast<LRESULT>(wParam);
        // Values other than 1 or 2 become unchecked, and indeterminate becomes checked on a
        // two-state kind. E.g. wParam 2 on a BS_AUTOCHECKBOX stores BST_CHECKED.
        if (v != BST_CHECKED && v != BST_INDETERMINATE) v = BST_UNCHECKED;
        if (v == BST_INDETERMINATE && !isThreeState(type)) v = BST_CHECKED;
        if (st->check != v) {
            st->check = v;
            repaint(hwnd);
        }
        // A checked radio button is the one Tab stops at in its group.
        if (isRadio(type)) {
            LONG style = getWindowLong(hwnd, GWL_STYLE);
            const LONG want = v == BST_CHECKED ? (style | static_cast<LONG>(WS_TABSTOP)) : (style & ~static_cast<LONG>(WS_TABSTOP));
            if (want != style) setWindowLong(hwnd, GWL_STYLE, want);
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check value fills the low two bits; BST_PUSHED and BST_FOCUS are separate bits above
        // it.
        return (isCheckKind(type) ? st->check : 0) | (st->pushed ? BST_PUSHED : 0) | (st->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: setPushed(hwnd, *st, wParam != 0); return 0;
    case BM_SETSTYLE: {
        const LONG style = getWindowLong(hwnd, GWL_STYLE);
        // Replaces the low 16 style bits, where the BS_ values live, keeping the WS_ bits above; a
        // nonzero lParam repaints.
        setWindowLong(hwnd, GWL_STYLE, (style & ~static_cast<LONG>(0xFFFF)) | static_cast<LONG>(wParam & 0xFFFF));
        if (lParam) repaint(hwnd);
        return 0;
    }
    case BM_CLICK:
        // Disabled buttons and group boxes ignore BM_CLICK.
        if (isWindowEnabled(hwnd) && type != BS_GROUPBOX) click(hwnd);
        return 0;
    default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

bool registerButtonClass()
{
    WNDCLASS wc;
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK arrives, and quick second presses come as plain
    // presses.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = &buttonProc;
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "BUTTON";
    return registerClass(wc) != 0;
}

} // namespace plat::ui::controls
