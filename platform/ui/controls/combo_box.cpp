// The standard combo box: a selection field (drawn here, or an "Edit" child) with a button, and a
// drop-down list in a popup. A state machine, no nested loop: the drop-down opens on a press, F4 or
// Alt+Down and closes on Enter, Escape, a choice with the mouse or whatever closes popups.
//
// Sections: 1 state and window procedure · 2 field geometry and drawing · 3 opening and closing
// · 4 selection and the field's text · 5 input · 6 messages

#include "platform/ui/controls/combo_box.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box_impl.h"
#include "platform/ui/frame_painter.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/popup.h"
#include "platform/ui/reflect.h"
#include "platform/ui/vkeys.h"

#include <algorithm>
#include <string>

namespace plat {

namespace ui {

namespace {

// The slot in the window's extra bytes that holds the ComboBox pointer; registerComboBoxClass
// reserves sizeof(void*) for it.
constexpr int kStateOffset = 0;
constexpr int kEdge = 2;        // the sunken field edge
// The field's height is the item height plus 2 * (kEdge + kFieldPad). E.g. an item height of 16
// gives a 22-pixel field.
constexpr int kFieldPad = 1;    // between the edge and the item
constexpr UINT_PTR kEditId = 1001;
constexpr UINT kVkF4 = VK_F1 + 3;
// Window property on the edit child holding the procedure it had before subclassing, which
// editProc forwards to.
constexpr std::string_view kEditProcProp = "QuillonComboEditProc";
// Scroll styles asked of the combo box are its drop-down's: a bar beside the field would scroll nothing.
constexpr DWORD kScrollStyles = WS_VSCROLL | WS_HSCROLL;

Point pointOf(LPARAM lp)
{
    return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

// One instance per combo box window, made at WM_NCCREATE, reached through the window's extra bytes
// and deleted at WM_NCDESTROY. It owns the popup list window and, for the drop-down kind, an Edit
// child; most CB_ messages go on to the list as their LB_ twins.
class ComboBox {
public:
    explicit ComboBox(HWND hwnd) : m_hwnd(hwnd) {}
    static ComboBox* from(HWND hwnd) { return reinterpret_cast<ComboBox*>(getWindowLongPtr(hwnd, kStateOffset)); }
    static LRESULT proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // The low two style bits hold the kind; create turns anything but CBS_DROPDOWNLIST into
    // CBS_DROPDOWN.
    DWORD kind() const { return m_style & 0x3; }
    bool dropDownList() const { return kind() == CBS_DROPDOWNLIST; }
    bool ownerDraw() const { return (m_style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    // Items always carry strings without owner draw; owner-drawn ones only with CBS_HASSTRINGS,
    // otherwise itemText gives empty text.
    bool hasStrings() const { return !ownerDraw() || (m_style & CBS_HASSTRINGS); }
    ListBox* list() const { return ListBox::from(m_list); }
    LRESULT toList(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { return sendMessage(m_list, msg, wParam, lParam); }
    UINT id() const { return static_cast<UINT>(getDlgCtrlID(m_hwnd)); }
    void notify(WORD code) const;

    bool create(const CREATESTRUCT& cs);
    void destroy();

    int fieldHeight() const { return m_fieldItemHeight + 2 * (kEdge + kFieldPad); }
    Rect buttonRect() const;
    Rect itemRect() const;
    void fitHeight();
    void paint();
    void drawField(WindowDc& dc);
    const Brush* askColors(WindowDc& dc, UINT msg, HWND about);

    Size dropSize() const;
    Rect dropRect() const;
    void open();
    void close(bool keep);
    void finishClose(bool keep);

    void selectionChanged(bool notifyOwner);
    void setFieldText();
    std::string itemText(int index) const;

    void onButtonDown(Point p);
    void onMouseMove(Point p);
    void onButtonUp(Point p);
    bool onKey(UINT vk, bool alt);
    void gotFocus();
    void lostFocus(HWND newFocus);

    HWND m_hwnd = 0;
    HWND m_list = 0;
    HWND m_edit = 0;
    DWORD m_style = 0;
    DWORD m_listScroll = 0; // the scroll styles the combo box was made with, passed on to the list
    Font m_font;
    int m_fieldItemHeight = 0;
    // The height the list may take, from the height asked of the window less the field's.
    int m_listHeight = 0;
    // A minimum drop-down width from CB_SETDROPPEDWIDTH; 0 leaves the window's own width.
    int m_droppedWidth = 0;
    // The selection when the list opened, put back when it closes cancelled.
    int m_selAtOpen = -1;
    bool m_open = false;
    bool m_focused = false;
    bool m_pressing = false; // the press that opened the list is still held
    // With extended UI, Down on a closed list opens it instead of moving the selection.
    bool m_extendedUi = false;
    bool m_fillingField = false; // the combo box itself is writing the field's text
};

// =================================================================================================
// 1. State and window procedure
// =================================================================================================

LRESULT ComboBox::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The object exists before any other message, so from() works from here on; at WM_NCDESTROY
    // the slot is cleared before the delete, so later messages fall to defWindowProc.
    if (msg == WM_NCCREATE) {
        auto* created = new ComboBox(hwnd);
        setWindowLongPtr(hwnd, kStateOffset, reinterpret_cast<LONG_PTR>(created));
        // Taken off before the frame is measured, so the field never makes room for a bar.
        const auto style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
        created->m_listScroll = style & kScrollStyles;
        if (created->m_listScroll) setWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style & ~kScrollStyles));
    }
    ComboBox* cb = from(hwnd);
    if (!cb) return defWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        setWindowLongPtr(hwnd, kStateOffset, 0);
        delete cb;
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    return cb->handle(msg, wParam, lParam);
}

// The "Edit" field is subclassed for the keys that belong to the combo box and for its focus.
LRESULT ComboBox::editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // When the property is gone, previous is null and messages fall to defWindowProc.
    const auto previous = reinterpret_cast<WNDPROC>(getProp(hwnd, kEditProcProp));
    const HWND combo = getParent(hwnd);
    ComboBox* cb = from(combo);
    // Only the combo box's own edit gets the special handling; any other window passes straight
    // through.
    if (cb && cb->m_edit == hwnd) {
        switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const auto vk = static_cast<UINT>(wParam);
            const bool alt = msg == WM_SYSKEYDOWN;
            // Arrows, page keys and F4 go to the combo box, Enter and Escape only while the list
            // is open; keys onKey declines still reach the edit.
            const bool ours = vk == kVkF4 || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT
                              || (cb->m_open && (vk == VK_RETURN || vk == VK_ESCAPE));
            if (ours && cb->onKey(vk, alt)) return 0;
            break;
        }
        case WM_CHAR:
            // The WM_CHAR that follows an Enter or Escape that closed the list is swallowed, so
            // the edit never receives it.
            if (cb->m_open && (wParam == '\r' || wParam == 0x1B)) return 0;
            break;
        case WM_GETDLGCODE: {
            const LRESULT r = previous ? callWindowProc(previous, hwnd, msg, wParam, lParam) : 0;
            // While open, the edit asks for every key, so the dialog hands Enter and Escape to it
            // instead of acting on them itself.
            return cb->m_open ? r | DLGC_WANTMESSAGE : r;
        }
        case WM_SETFOCUS: {
            const LRESULT r = previous ? callWindowProc(previous, hwnd, msg, wParam, lParam) : 0;
            // The edit's own handler runs first and may destroy the combo box, so the object is
            // looked up again.
            if (ComboBox* again = from(combo)) again->gotFocus();
            return r;
        }
        case WM_KILLFOCUS: {
            const LRESULT r = previous ? callWindowProc(previous, hwnd, msg, wParam, lParam) : 0;
            // Focus moving from the edit to the combo box itself is no loss of focus.
            if (ComboBox* again = from(combo); again && static_cast<HWND>(wParam) != combo) again->lostFocus(static_cast<HWND>(wParam));
            return r;
        }
        case WM_NCDESTROY: {
            removeProp(hwnd, kEditProcProp);
            // The original procedure is put back before the final message reaches it.
            if (previous) setWindowProc(hwnd, previous);
            break;
        }
        default: break;
        }
    }
    return previous ? callWindowProc(previous, hwnd, msg, wParam, lParam) : defWindowProc(hwnd, msg, wParam, lParam);
}

void ComboBox::notify(WORD code) const
{
    // The control ID goes in the low word and the code in the high word; without a parent nothing
    // is sent.
    if (const HWND parent = getParent(m_hwnd))
        sendMessage(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(id()), code), static_cast<LPARAM>(m_hwnd));
}

bool ComboBox::create(const CREATESTRUCT& cs)
{
    m_style = static_cast<DWORD>(getWindowLong(m_hwnd, GWL_STYLE));
    // A simple combo box (and a style without a kind) works as a drop-down with an edit field.
    if (kind() != CBS_DROPDOWNLIST) m_style = (m_style & ~DWORD{0x3}) | CBS_DROPDOWN;
    m_font = Font::stock(SYSTEM_FONT);
    m_fieldItemHeight = m_font.metrics().height;
    if (ownerDraw()) {
        // The field is measured as item -1.
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = id();
        mis.itemID = static_cast<UINT>(-1);
        mis.itemHeight = static_cast<UINT>(m_fieldItemHeight);
        sendMessage(getParent(m_hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        // An answer of 0 keeps the font's height; larger answers are capped at 255, the same limit
        // CB_SETITEMHEIGHT keeps.
        if (mis.itemHeight > 0) m_fieldItemHeight = static_cast<int>(std::min<UINT>(mis.itemHeight, 255));
    }
    // The list always has a vertical bar for when its lines overflow (it hides while they fit), with
    // or without the style: combo boxes made without it still scroll a long list.
    DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | (m_listScroll & WS_HSCROLL) | LBS_NOTIFY;
    if (m_style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (m_style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (m_style & CBS_SORT) listStyle |= LBS_SORT;
    if (m_style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (m_style & CBS_NOINTEGRALHEIGHT) listStyle |= LBS_NOINTEGRALHEIGHT;
    if (m_style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    // The list's width and height are at least 1; it is placed only when opened, through
    // openPopup.
    m_list = createWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ComboLBox", "", listStyle, 0, 0, std::max(cs.cx, 1),
                            std::max(cs.cy, 1), m_hwnd, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_hwnd)));
    if (!m_list) return false;
    setProp(m_list, kReflectOwnerProp, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(m_hwnd)));
    // The height asked for is the field plus the list.
    m_listHeight = std::max(0, cs.cy - fieldHeight());
    fitHeight();
    WNDCLASS edit;
    // Only the drop-down kind gets an edit, and only when the Edit class is registered; otherwise
    // the field is drawn as a drop-down list's is.
    if (!dropDownList() && getClassInfo("Edit", edit)) {
        const Rect r = itemRect();
        m_edit = createWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r.left, r.top, r.width(), r.height(),
                                m_hwnd, kEditId);
        if (m_edit) {
            // The old procedure is stored as a property, so editProc can chain to it.
            setProp(m_edit, kEditProcProp, reinterpret_cast<HANDLE>(setWindowProc(m_edit, &ComboBox::editProc)));
        }
    }
    return true;
}

void ComboBox::destroy()
{
    // m_open is cleared either way, and the list window is destroyed together with the combo box.
    if (m_open) closePopup(m_list);
    m_open = false;
    if (m_list) destroyWindow(m_list);
    m_list = 0;
}

// =================================================================================================
// 2. Field geometry and drawing
// =================================================================================================

Rect ComboBox::buttonRect() const
{
    Rect c;
    getClientRect(m_hwnd, c);
    const int w = getSystemMetrics(SM_CXVSCROLL);
    // The button is a scroll-bar-wide strip at the right, inside the sunken edge, as tall as the
    // client less the edges.
    return {c.right - kEdge - w, kEdge, c.right - kEdge, c.bottom - kEdge};
}

Rect ComboBox::itemRect() const
{
    Rect c;
    getClientRect(m_hwnd, c);
    const Rect b = buttonRect();
    // The item area stops one pixel short of the button; the edit child is moved to this same
    // rectangle.
    return {kEdge + kFieldPad, kEdge + kFieldPad, b.left - kFieldPad, c.bottom - kEdge - kFieldPad};
}

void ComboBox::fitHeight()
{
    Rect r;
    getWindowRect(m_hwnd, r);
    // Forces the window to the field's height; WM_WINDOWPOSCHANGING then sees cy already equal to
    // fieldHeight and leaves m_listHeight alone.
    if (r.height() != fieldHeight())
        setWindowPos(m_hwnd, 0, 0, 0, r.width(), fieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_edit) {
        const Rect e = itemRect();
        moveWindow(m_edit, e.left, e.top, e.width(), e.height(), true);
    }
}

const Brush* ComboBox::askColors(WindowDc& dc, UINT msg, HWND about)
{
    const HWND parent = getParent(m_hwnd);
    // The parent answers with a Brush pointer cast to an LRESULT; 0 means no brush, so drawField
    // picks the default.
    const LRESULT r = parent ? sendMessage(parent, msg, reinterpret_cast<WPARAM>(&dc), static_cast<LPARAM>(about)) : 0;
    return reinterpret_cast<const Brush*>(r);
}

void ComboBox::drawField(WindowDc& dc)
{
    Dc& g = dc.dc();
    Rect c;
    getClientRect(m_hwnd, c);
    const bool enabled = isWindowEnabled(m_hwnd);
    g.setTextColor(sysColor(COLOR_WINDOWTEXT));
    g.setBkColor(sysColor(COLOR_WINDOW));
    const Brush* asked = askColors(dc, WM_CTLCOLORLISTBOX, m_hwnd);
    // With no brush from the parent, a disabled field takes the button-face colour.
    const Brush background = asked ? *asked : Brush(sysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    g.fillRect({kEdge, kEdge, c.right - kEdge, c.bottom - kEdge}, background);
    FramePainter::sunkenEdge(dc, c);
    const Rect b = buttonRect();
    // The button looks pressed only while the press that opened the list is still held.
    FramePainter::buttonFace(dc, b, m_open && m_pressing);
    FramePainter::arrowGlyph(dc, b, FramePainter::Arrow::Down, sysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (m_edit) return;

    const Rect r = itemRect();
    const int sel = static_cast<int>(toList(LB_GETCURSEL));
    // The field shows the highlight and the focus rectangle only while focused with the list
    // closed.
    const bool highlight = m_focused && !m_open;
    if (ownerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = id();
        dis.itemID = static_cast<UINT>(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        // ODS_COMBOBOXEDIT tells the owner this is the field and not a list line; itemID is -1
        // cast to UINT when nothing is selected.
        dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hwnd;
        dis.hDC = &dc;
        dis.rcItem = r;
        dis.itemData = sel >= 0 ? static_cast<std::uintptr_t>(toList(LB_GETITEMDATA, static_cast<WPARAM>(sel))) : 0;
        sendMessage(getParent(m_hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (highlight) g.fillRect(r, Brush(sysColor(COLOR_HIGHLIGHT)));
    g.setBkMode(TRANSPARENT);
    g.setTextColor(!enabled ? sysColor(COLOR_GRAYTEXT) : highlight ? sysColor(COLOR_HIGHLIGHTTEXT) : g.getTextColor());
    auto font = g.select(m_font);
    if (sel >= 0) {
        const std::string text = itemText(sel);
        // Centred vertically; with a font taller than the item the text starts at the top and the
        // clip below cuts it.
        const int y = r.top + std::max(0, (r.height() - m_font.metrics().height) / 2);
        g.intersectClipRect(r);
        g.textOut(r.left + 1, y, text);
    }
    if (highlight) g.drawFocusRect(r);
}

void ComboBox::paint()
{
    PAINTSTRUCT ps;
    if (!beginPaint(m_hwnd, ps)) return;
    drawField(ps.hdc);
    endPaint(m_hwnd, ps);
}

// =================================================================================================
// 3. Opening and closing
// =================================================================================================

Size ComboBox::dropSize() const
{
    Rect r;
    getWindowRect(m_hwnd, r);
    const int width = std::max(r.width(), m_droppedWidth);
    const int border = 2; // WS_BORDER, one pixel each side
    const ListBox* lb = list();
    const int n = lb ? lb->count() : 0;
    const int itemH = lb ? lb->itemHeight(0) : m_fieldItemHeight;
    // One item when empty; otherwise the items' total, capped by the list height less the border
    // but never below one item. E.g. 10 items of 16 with m_listHeight 100: min(160, max(98, 16)) =
    // 98.
    int inside = n == 0 ? itemH : std::min(lb->heightOfItems(0, n), std::max(m_listHeight - border, itemH));
    if (!(m_style & CBS_NOINTEGRALHEIGHT) && !(m_style & CBS_OWNERDRAWVARIABLE) && itemH > 0)
        inside = std::max(1, inside / itemH) * itemH;
    return {width, inside + border};
}

Rect ComboBox::dropRect() const
{
    Rect anchor;
    getWindowRect(m_hwnd, anchor);
    return popupPlacement(anchor, dropSize());
}

void ComboBox::open()
{
    if (m_open || !m_list) return;
    // CBN_DROPDOWN goes out before anything changes; its handler may destroy the combo box or fill
    // the list, so both are checked again and the size is taken only afterwards.
    notify(CBN_DROPDOWN);
    if (!isWindow(m_hwnd) || !m_list) return;
    m_selAtOpen = static_cast<int>(toList(LB_GETCURSEL));
    PopupOptions o;
    o.keeper = m_hwnd;
    getWindowRect(m_hwnd, o.anchor);
    o.size = dropSize();
    const HWND self = m_hwnd;
    // Runs when the popup closes without close(); it looks the object up again from the handle
    // instead of holding this.
    o.onClose = [self](HWND, PopupCloseReason) {
        if (ComboBox* cb = from(self)) cb->finishClose(false);
    };
    // Set before openPopup, so messages it causes see the list as open; cleared again if opening
    // fails.
    m_open = true;
    // Scrolls the current selection to the top of the list.
    if (m_selAtOpen >= 0) toList(LB_SETTOPINDEX, static_cast<WPARAM>(m_selAtOpen));
    if (!openPopup(m_list, o)) {
        m_open = false;
        return;
    }
    invalidateRect(m_hwnd, nullptr, false);
}

void ComboBox::close(bool keep)
{
    if (!m_open) return;
    closePopup(m_list);
    finishClose(keep);
}

// The list is hidden already; the owner hears how it ended.
void ComboBox::finishClose(bool keep)
{
    // The m_open check makes any second call a no-op.
    if (!m_open) return;
    m_open = false;
    m_pressing = false;
    if (getCapture() == m_hwnd) releaseCapture();
    const HWND self = m_hwnd;
    // Order: CBN_SELENDOK or CBN_SELENDCANCEL, then on a cancel CBN_SELCHANGE if the selection was
    // put back, then CBN_CLOSEUP; each send may destroy the window, hence the checks.
    notify(keep ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!isWindow(self)) return;
    // E.g. the list opened on item 2 and the arrows moved it to 5: Escape puts back 2 and tells
    // the owner.
    if (!keep && static_cast<int>(toList(LB_GETCURSEL)) != m_selAtOpen) {
        toList(LB_SETCURSEL, static_cast<WPARAM>(m_selAtOpen));
        selectionChanged(true);
        if (!isWindow(self)) return;
    }
    notify(CBN_CLOSEUP);
    if (isWindow(self)) invalidateRect(m_hwnd, nullptr, false);
}

// =================================================================================================
// 4. Selection and the field's text
// =================================================================================================

std::string ComboBox::itemText(int index) const
{
    // Owner-drawn items without strings have no text; an error length below 0 also gives empty
    // text.
    if (!hasStrings()) return {};
    const LRESULT len = toList(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (len < 0) return {};
    // One byte more for the NUL LB_GETTEXT writes, trimmed off afterwards.
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    toList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(len));
    return text;
}

void ComboBox::setFieldText()
{
    if (!m_edit) return;
    const int sel = static_cast<int>(toList(LB_GETCURSEL));
    // The user did not edit this text: no CBN_EDITUPDATE / CBN_EDITCHANGE for it.
    m_fillingField = true;
    setWindowText(m_edit, sel >= 0 ? itemText(sel) : std::string());
    // Selects all the text, from 0 to the end (-1).
    sendMessage(m_edit, EM_SETSEL, 0, -1);
    m_fillingField = false;
}

void ComboBox::selectionChanged(bool notifyOwner)
{
    setFieldText();
    invalidateRect(m_hwnd, nullptr, false);
    if (notifyOwner) notify(CBN_SELCHANGE);
}

// =================================================================================================
// 5. Input
// =================================================================================================

void ComboBox::onButtonDown(Point p)
{
    // A press focuses the edit if there is one, else the combo box; focus handlers may destroy the
    // window, hence the check.
    const HWND target = m_edit ? m_edit : m_hwnd;
    if (getFocus() != target) setFocus(target);
    if (!isWindow(m_hwnd)) return;
    const bool onButton = buttonRect().contains(p);
    // In a drop-down the text part is for editing, so only the button opens it; a drop-down list
    // opens from anywhere on the field.
    if (!onButton && !dropDownList()) return;
    // (While open, a press here is outside the popup and has closed it already.)
    open();
    if (!m_open) return;
    m_pressing = true;
    // Capture keeps the drag going from the field into the popup list.
    setCapture(m_hwnd);
    invalidateRect(m_hwnd, nullptr, false);
}

void ComboBox::onMouseMove(Point p)
{
    if (!m_pressing || !m_open) return;
    // Dragging from the field into the list moves the selection with the pointer.
    Point screen = p;
    // The list is a separate top-level window, so the point crosses over in screen coordinates.
    clientToScreen(m_hwnd, screen);
    if (ListBox* lb = list()) lb->trackPoint(screen);
}

void ComboBox::onButtonUp(Point p)
{
    if (!m_pressing) return;
    m_pressing = false;
    if (getCapture() == m_hwnd) releaseCapture();
    invalidateRect(m_hwnd, nullptr, false);
    Point screen = p;
    clientToScreen(m_hwnd, screen);
    Rect listRect;
    // Released over the list: that item is the choice. Released elsewhere, the list stays open.
    if (m_open && getWindowRect(m_list, listRect) && listRect.contains(screen)) {
        Point local = screen;
        screenToClient(m_list, local);
        // The point goes in client coordinates as two 16-bit halves; a nonzero high word in the
        // answer is taken as no item, and the list stays open.
        const LRESULT hit = toList(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
        if (!HIWORD(static_cast<DWORD>(hit))) close(true);
    }
}

bool ComboBox::onKey(UINT vk, bool alt)
{
    // Alt+Up, Alt+Down and F4 without Alt toggle the list; closing this way keeps the selection.
    if ((alt && (vk == VK_DOWN || vk == VK_UP)) || (vk == kVkF4 && !alt)) {
        if (m_open) close(true);
        else open();
        return true;
    }
    // Other Alt combinations are left to the caller.
    if (alt) return false;
    if (m_open) {
        if (vk == VK_RETURN) {
            close(true);
            return true;
        }
        if (vk == VK_ESCAPE) {
            close(false);
            return true;
        }
    }
    switch (vk) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT:
        // With an edit field, Left/Right/Home/End edit the text.
        if (m_edit && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END)) return false;
        if (ListBox* lb = list()) {
            if (!m_open && vk == VK_DOWN && m_extendedUi) {
                open();
                return true;
            }
            // Otherwise the list moves its selection even while closed, so arrows on a closed
            // combo box change the choice through LBN_SELCHANGE.
            lb->navigate(vk);
        }
        // Navigation keys are taken even when there is no list.
        return true;
    default: return false;
    }
}

void ComboBox::gotFocus()
{
    if (m_focused) return;
    m_focused = true;
    invalidateRect(m_hwnd, nullptr, false);
    notify(CBN_SETFOCUS);
}

void ComboBox::lostFocus(HWND newFocus)
{
    // Focus moving between the combo box and its edit is no loss.
    if (newFocus && (newFocus == m_hwnd || newFocus == m_edit)) return;
    if (!m_focused) return;
    const HWND self = m_hwnd;
    // Losing focus cancels an open list, putting back the selection it opened with.
    close(false);
    if (!isWindow(self)) return;
    m_focused = false;
    invalidateRect(m_hwnd, nullptr, false);
    notify(CBN_KILLFOCUS);
}

// =================================================================================================
// 6. Messages
// =================================================================================================

LRESULT ComboBox::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND h = m_hwnd;
    // wParam read as a signed index, so CB_SETITEMHEIGHT, CB_GETITEMHEIGHT and CB_SETCURSEL can
    // recognise -1.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (msg) {
    case WM_CREATE: return create(*reinterpret_cast<const CREATESTRUCT*>(lParam)) ? 0 : -1;
    case WM_DESTROY: destroy(); break;
    case WM_STYLECHANGING:
        // Keeps scroll styles off the window after creation too, so the field never gets bars.
        if (wParam == static_cast<WPARAM>(GWL_STYLE)) reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew &= ~kScrollStyles;
        break;
    case WM_WINDOWPOSCHANGING: {
        // A taller window means a taller list; the window keeps the field's height.
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // Only with a list; fitHeight's own resize arrives with cy already equal to fieldHeight
        // and passes unchanged.
        if (!(wp->flags & SWP_NOSIZE) && m_list && wp->cy != fieldHeight()) {
            m_listHeight = std::max(0, wp->cy - fieldHeight());
            wp->cy = fieldHeight();
        }
        return 0;
    }
    case WM_SIZE:
        if (m_edit) {
            const Rect e = itemRect();
            moveWindow(m_edit, e.left, e.top, e.width(), e.height(), true);
        }
        break;
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
        if (m_edit) enableWindow(m_edit, wParam != 0);
        invalidateRect(h, nullptr, false);
        return 0;
    case WM_SETFONT: {
        const auto* f = reinterpret_cast<const Font*>(wParam);
        // A null or empty font falls back to the system font; the list and the edit get the same
        // wParam. An owner-drawn field keeps its measured height.
        m_font = f && !f->isNull() ? *f : Font::stock(SYSTEM_FONT);
        if (m_list) sendMessage(m_list, WM_SETFONT, wParam, 0);
        if (m_edit) sendMessage(m_edit, WM_SETFONT, wParam, 0);
        if (!ownerDraw()) {
            m_fieldItemHeight = m_font.metrics().height;
            fitHeight();
        }
        if (lParam) invalidateRect(h, nullptr, false);
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(&m_font);
    case WM_SETFOCUS:
        if (m_edit) {
            setFocus(m_edit);
            return 0;
        }
        gotFocus();
        return 0;
    case WM_KILLFOCUS: lostFocus(static_cast<HWND>(wParam)); return 0;
    // Arrows and characters come here in dialogs; while open every key does, so Enter and Escape
    // reach onKey.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_open ? DLGC_WANTMESSAGE : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: onButtonDown(pointOf(lParam)); return 0;
    case WM_MOUSEMOVE: onMouseMove(pointOf(lParam)); return 0;
    case WM_LBUTTONUP: onButtonUp(pointOf(lParam)); return 0;
    case WM_CAPTURECHANGED:
        m_pressing = false;
        return 0;
    case WM_MOUSEWHEEL:
        if (!m_open) {
            // The wheel delta is the signed high word: forward (positive) moves one item as VK_UP
            // does, backward as VK_DOWN.
            const int delta = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(wParam)));
            onKey(delta > 0 ? VK_UP : VK_DOWN, false);
        } else {
            sendMessage(m_list, msg, wParam, lParam);
        }
        return 0;
    case WM_KEYDOWN:
        if (onKey(static_cast<UINT>(wParam), false)) return 0;
        break;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam carries the Alt state.
        if (onKey(static_cast<UINT>(wParam), (lParam & (1 << 29)) != 0)) return 0;
        break;
    case WM_CHAR:
        // Typing in a drop-down list jumps to an item by its character; otherwise characters are
        // dropped.
        if (ListBox* lb = list(); lb && dropDownList()) lb->jumpToCharacter(static_cast<char32_t>(wParam));
        return 0;
    case WM_COMMAND: {
        const HWND from = static_cast<HWND>(lParam);
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        // The list's LBN_SELCHANGE, from mouse or keys, refills the field and tells the owner.
        if (from == m_list && code == LBN_SELCHANGE) selectionChanged(true);
        else if (from == m_edit && code == EN_CHANGE && !m_fillingField) notify(CBN_EDITCHANGE);
        else if (from == m_edit && code == EN_UPDATE && !m_fillingField) notify(CBN_EDITUPDATE);
        return 0;
    }
    // A choice reported by the list closes it and keeps the selection.
    case kComboListChosen: close(true); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        // The field asks through the combo box, in its own name.
        if (const HWND parent = getParent(h)) return sendMessage(parent, msg, wParam, lParam);
        return 0;
    case WM_SETTEXT:
        // With an edit, any text is set; without one it must match an item exactly, which then
        // becomes the selection without CBN_SELCHANGE.
        if (m_edit) return setWindowText(m_edit, lParam ? reinterpret_cast<const char*>(lParam) : "") ? TRUE : FALSE;
        {
            const LRESULT found = toList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
            if (found < 0) return CB_ERR;
            toList(LB_SETCURSEL, static_cast<WPARAM>(found));
            selectionChanged(false);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (m_edit) return sendMessage(m_edit, msg, wParam, lParam);
        const int sel = static_cast<int>(toList(LB_GETCURSEL));
        const std::string text = sel >= 0 ? itemText(sel) : std::string();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        // Copies at most wParam - 1 bytes and always terminates: a 4-byte buffer with "Hello" gets
        // "Hel" and 3 is returned.
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }

    // ---- the list's twins -----------------------------------------------------------------------
    case CB_ADDSTRING: return toList(LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return toList(LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        // Compared before deleting: if the current item goes, the field is refilled from whatever
        // selection remains.
        const bool wasCurrent = index == static_cast<int>(toList(LB_GETCURSEL));
        const LRESULT r = toList(LB_DELETESTRING, wParam);
        if (r >= 0 && wasCurrent) selectionChanged(false);
        return r;
    }
    case CB_RESETCONTENT:
        toList(LB_RESETCONTENT);
        selectionChanged(false);
        return CB_OKAY;
    case CB_GETCOUNT: return toList(LB_GETCOUNT);
    case CB_GETCURSEL: return toList(LB_GETCURSEL);
    case CB_SETCURSEL: {
        const LRESULT r = toList(LB_SETCURSEL, wParam);
        // Index -1 refreshes the field even when the list answers it with an error.
        if (r >= 0 || index == -1) selectionChanged(false);
        return r;
    }
    case CB_DIR: return toList(LB_DIR, wParam, lParam);
    case CB_GETLBTEXT: return toList(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return toList(LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING: return toList(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return toList(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        const LRESULT r = toList(LB_SELECTSTRING, wParam, lParam);
        if (r >= 0) selectionChanged(false);
        return r;
    }
    case CB_GETITEMDATA: return toList(LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA: return toList(LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX: return toList(LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return toList(LB_SETTOPINDEX, wParam);
    case CB_GETHORIZONTALEXTENT: return toList(LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT: return toList(LB_SETHORIZONTALEXTENT, wParam);
    case CB_SETITEMHEIGHT:
        if (index == -1) {
            // The selection field.
            const int height = LOWORD(static_cast<DWORD>(lParam));
            // Heights outside 1..255 are refused.
            if (height <= 0 || height > 255) return CB_ERR;
            m_fieldItemHeight = height;
            fitHeight();
            invalidateRect(h, nullptr, false);
            return CB_OKAY;
        }
        return toList(LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (index == -1) return m_fieldItemHeight;
        return toList(LB_GETITEMHEIGHT, wParam);
    case CB_SHOWDROPDOWN:
        // Closing this way sends only CBN_CLOSEUP: no CBN_SELENDOK or CBN_SELENDCANCEL and no
        // selection put back.
        if (wParam) open();
        else if (m_open) {
            closePopup(m_list);
            m_open = false;
            m_pressing = false;
            if (getCapture() == h) releaseCapture();
            notify(CBN_CLOSEUP);
            invalidateRect(h, nullptr, false);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE: return m_open ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<Rect*>(lParam);
        if (!out) return CB_ERR;
        // While closed, the rectangle the list would take is computed without opening it.
        if (m_open) getWindowRect(m_list, *out);
        else *out = dropRect();
        return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
        m_droppedWidth = std::max(0, index);
        // Answers the width in effect, never less than the combo box's own.
        return dropSize().cx;
    case CB_GETDROPPEDWIDTH: return dropSize().cx;
    case CB_SETEXTENDEDUI: m_extendedUi = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return m_extendedUi ? TRUE : FALSE;
    case CB_LIMITTEXT: return m_edit ? sendMessage(m_edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return m_edit ? sendMessage(m_edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!m_edit) return CB_ERR;
        // Start and end come as signed 16-bit halves of lParam, so -1 passes on as -1.
        sendMessage(m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)))),
                    static_cast<LPARAM>(static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))));
        return TRUE;
    default: break;
    }
    return defWindowProc(h, msg, wParam, lParam);
}

} // namespace ui

bool registerComboBoxClass()
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ui::ComboBox::proc;
    // Room for the ComboBox pointer at kStateOffset.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = ClassBackground::none();
    wc.lpszClassName = "ComboBox";
    return registerClass(wc) != 0;
}

bool registerComboLBoxClass()
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    // The drop-down list class shares ListBox::proc and the same extra-byte size with ordinary
    // list boxes.
    wc.lpfnWndProc = &ui::ListBox::proc;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = ClassBackground::systemColor(COLOR_WINDOW);
    wc.lpszClassName = "ComboLBox";
    return registerClass(wc) != 0;
}

} // namespace plat
