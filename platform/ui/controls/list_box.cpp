// The standard list box: items, selection, scrolling, drawing (plain or owner-drawn), mouse and keys.
//
// Sections: 1 registration and the window procedure · 2 items (insert, sort, delete, find)
// · 3 selection · 4 geometry and scrolling · 5 drawing · 6 mouse and keyboard · 7 messages
//
// Order of what the owner hears when the user changes the selection (single selection, owner-drawn):
//   WM_DRAWITEM ODA_FOCUS (old caret loses the focus) · ODA_SELECT (old item deselected)
//   · ODA_SELECT (new item selected) · ODA_FOCUS (new caret) · WM_COMMAND LBN_SELCHANGE
// Program changes (LB_SETCURSEL, LB_SETSEL…) draw the same way but never notify.

#include "platform/ui/controls/list_box_impl.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/vkeys.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace plat {

namespace ui {

namespace {

// Both proc and from use this offset, and registerListBoxClass reserves exactly one pointer's
// worth of extra bytes for it.
constexpr int kStateOffset = 0; // the ListBox pointer in the window's extra bytes
// Measured in dialog units. pixelTabStops turns units into pixels as units * baseX / 4, so with a
// base width of 8 the default stops fall every 64 pixels.
constexpr int kDefaultTabUnits = 32;
// Rows scrolled per wheel notch of 120. A delta of 240 moves the top up by 6 rows.
constexpr int kWheelLines = 3;

// Only ASCII A–Z are folded. Bytes of multi-byte UTF-8 sequences and all other characters compare
// as raw bytes, so non-ASCII letters still match case-sensitively.
unsigned char fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Byte comparison after folding ASCII letters to lower case.
int compareFolded(std::string_view a, std::string_view b)
{
    // Compares only the common prefix first, then lets the shorter string sort first. For example,
    // "ab" against "AbC" matches for two bytes, then 2 < 3 gives -1.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An empty prefix matches every text, since its size fits and comparing two empty views gives 0.
bool startsFolded(std::string_view text, std::string_view prefix)
{
    return prefix.size() <= text.size() && compareFolded(text.substr(0, prefix.size()), prefix) == 0;
}

// Encodes one code point as 1 to 4 UTF-8 bytes chosen by its range. For example, U+00E9 gives 0xC3
// (0xC0 | 3) then 0xA9 (0x80 | 0x29).
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The coordinates are read as signed values, so positions left of or above the client area come
// out negative. onMouseMove needs this while the mouse is captured, to detect the pointer above
// the list and scroll.
Point pointOf(LPARAM lp)
{
    return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

// =================================================================================================
// 1. Registration and the window procedure
// =================================================================================================

ListBox* ListBox::from(HWND hwnd)
{
    // Returns whatever proc stored: null before WM_NCCREATE stores the object and after
    // WM_NCDESTROY clears it.
    return reinterpret_cast<ListBox*>(getWindowLongPtr(hwnd, kStateOffset));
}

// The ListBox object lives from WM_NCCREATE to WM_NCDESTROY. Any message that arrives while no
// object is stored goes straight to defWindowProc.
LRESULT ListBox::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // The window owns this allocation; it is deleted only in the WM_NCDESTROY branch below.
        auto* lb = new ListBox(hwnd);
        setWindowLongPtr(hwnd, kStateOffset, reinterpret_cast<LONG_PTR>(lb));
        // A drop-down list is told its combo box through the creation parameter.
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Only windows of the drop-down class read lpCreateParams as the combo box handle; a
        // standalone list box leaves m_combo as constructed.
        if (cs && getClassName(hwnd) == "ComboLBox")
            lb->m_combo = static_cast<HWND>(reinterpret_cast<std::uintptr_t>(cs->lpCreateParams));
    }
    // WM_NCCREATE also falls through to here, so handle sees it once the object exists.
    ListBox* lb = from(hwnd);
    if (!lb) return defWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // The slot is cleared before the delete so that the final defWindowProc call, and anything
        // it sends back, finds no object and cannot reach freed state.
        setWindowLongPtr(hwnd, kStateOffset, 0);
        delete lb;
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    return lb->handle(msg, wParam, lParam);
}

// =================================================================================================
// 2. Items
// =================================================================================================

HWND ListBox::ownerWindow() const
{
    // For a drop-down, the owner is the combo box's parent rather than the combo itself.
    // WM_MEASUREITEM, WM_DRAWITEM, WM_DELETEITEM and WM_CTLCOLORLISTBOX all go to this window.
    return getParent(m_combo ? m_combo : m_hwnd);
}

// The control type and id that owner messages carry describe the combo box when there is one, so
// the owner sees a single control.
UINT ListBox::ownerCtlType() const
{
    return m_combo ? ODT_COMBOBOX : ODT_LISTBOX;
}

UINT ListBox::ownerId() const
{
    return static_cast<UINT>(getDlgCtrlID(m_combo ? m_combo : m_hwnd));
}

// At creation (all == true) every style bit is copied. Later style changes update only the four
// bits in `restyled`; owner-draw, string and scroll-bar bits keep their creation values.
void ListBox::readStyleBits(DWORD style, bool all)
{
    constexpr DWORD restyled = LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_SORT | LBS_NOTIFY;
    m_style = all ? style : (m_style & ~restyled) | (style & restyled);
}

void ListBox::create(const CREATESTRUCT& cs)
{
    (void)cs;
    // The style as it stands now: a superclass may have changed it in WM_NCCREATE.
    readStyleBits(static_cast<DWORD>(getWindowLong(m_hwnd, GWL_STYLE)), true);
    // With LBS_NOREDRAW, updateScrollBars and invalidateAll do nothing until WM_SETREDRAW turns
    // redrawing on.
    m_redraw = !(m_style & LBS_NOREDRAW);
    m_font = Font::stock(SYSTEM_FONT);
    // The default row height comes from the font. WM_SETFONT recomputes it later unless the list
    // is owner-drawn.
    m_itemHeight = m_font.metrics().height;
    if (m_style & LBS_OWNERDRAWFIXED) {
        // Fixed items are measured once, now.
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ownerCtlType();
        mis.CtlID = ownerId();
        // itemID is 0 even when the list is empty, because a fixed-height list asks once for all
        // its rows.
        mis.itemID = 0;
        mis.itemHeight = static_cast<UINT>(m_itemHeight);
        sendMessage(ownerWindow(), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        // A zero answer keeps the font height; larger answers are capped, so 300 becomes 255.
        if (mis.itemHeight > 0) m_itemHeight = static_cast<int>(std::min<UINT>(mis.itemHeight, 255));
    }
    // Resizing to the current size passes through WM_WINDOWPOSCHANGING, where applyIntegralHeight
    // trims the height to whole rows.
    if (integral()) {
        Rect r;
        getWindowRect(m_hwnd, r);
        setWindowPos(m_hwnd, 0, 0, 0, r.width(), r.height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    updateScrollBars();
}

void ListBox::measure(int index)
{
    // Only variable-height lists measure each item; fixed lists keep the height asked for once in
    // create.
    if (!variable() || !valid(index)) return;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ownerCtlType();
    mis.CtlID = ownerId();
    mis.itemID = static_cast<UINT>(index);
    mis.itemHeight = static_cast<UINT>(m_itemHeight);
    mis.itemData = at(index).data;
    // The owner may destroy the window or change the items while handling the message. The handle
    // and index are checked again before the answer is stored.
    const HWND self = m_hwnd;
    sendMessage(ownerWindow(), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (!isWindow(self) || !valid(index)) return;
    // The answer is clamped to 1..255, so 0 becomes 1 and 400 becomes 255.
    at(index).height = static_cast<int>(std::clamp<UINT>(mis.itemHeight, 1, 255));
}

// A binary search that relies on the items already being in compareFolded order. With items "a",
// "B", "b", "c", inserting "b" lands at index 3, after both equal items.
int ListBox::sortedPosition(const std::string& text) const
{
    // After every equal item: equal items keep their insertion order.
    auto it = std::upper_bound(m_items.begin(), m_items.end(), text,
                               [](const std::string& t, const std::unique_ptr<Item>& item) { return compareFolded(t, item->text) < 0; });
    return static_cast<int>(it - m_items.begin());
}

int ListBox::insert(int index, LPARAM lParam, bool sorted)
{
    Item item;
    // In a list with strings, lParam is a character pointer whose text is copied, and a null
    // pointer becomes empty text. In a list without strings, the value itself becomes the item
    // data.
    if (hasStrings()) {
        const char* s = reinterpret_cast<const char*>(lParam);
        item.text = s ? s : "";
    } else {
        item.data = static_cast<std::uintptr_t>(lParam);
    }
    // A sorted insert into a list without strings appends, because there is no text to order by.
    // Index -1 also appends, and an index past the end fails with LB_ERR.
    if (sorted && hasStrings()) index = sortedPosition(item.text);
    else if (index < 0 || sorted) index = count();
    if (index > count()) return LB_ERR;
    item.height = m_itemHeight;
    m_items.insert(m_items.begin() + index, std::make_unique<Item>(std::move(item)));
    // Indexes at or after the new item move down one.
    if (m_sel >= index) ++m_sel;
    if (m_caret >= index) ++m_caret;
    if (m_anchor >= index) ++m_anchor;
    // The item is measured after the indexes are shifted, so the owner is asked with the item's
    // final index.
    measure(index);
    updateScrollBars();
    invalidateAll();
    return index;
}

void ListBox::sendDelete(int index)
{
    // Owner-drawn lists report every deletion; other lists report only items whose data is
    // nonzero.
    if (!ownerDraw() && !at(index).data) return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = ownerCtlType();
    dis.CtlID = ownerId();
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = itemWindow();
    dis.itemData = at(index).data;
    sendMessage(ownerWindow(), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// On success, returns the number of items left.
LRESULT ListBox::remove(int index)
{
    if (!valid(index)) return LB_ERR;
    sendDelete(index);
    // sendDelete hands control to the owner, which may remove items itself, so the index is
    // checked again before erasing.
    if (!valid(index)) return LB_ERR; // the owner changed the list meanwhile
    m_items.erase(m_items.begin() + index);
    // A selection or anchor on the removed item becomes -1; those after it move up by one.
    auto shift = [&](int& i) {
        if (i == index) i = -1;
        else if (i > index) --i;
    };
    shift(m_sel);
    shift(m_anchor);
    // The caret keeps its index, which now names the next item, unless it was on the last item.
    // Then it steps back: with 3 items and the caret on 2, removing 2 leaves the caret at 1.
    // Emptying the list leaves it at -1.
    if (m_caret > index || (m_caret == index && m_caret >= count())) --m_caret;
    // The upper bound is at least 0, so an empty list gets top 0 and the clamp always has lo <=
    // hi.
    m_top = std::clamp(m_top, 0, std::max(0, count() - 1));
    updateScrollBars();
    invalidateAll();
    return count();
}

void ListBox::reset()
{
    // The owner hears about every item while the list is still whole, before anything is cleared.
    for (int i = 0; i < count(); ++i) sendDelete(i);
    m_items.clear();
    m_sel = m_caret = m_anchor = -1;
    m_top = 0;
    m_xOffset = 0;
    updateScrollBars();
    invalidateAll();
}

void ListBox::destroy()
{
    // The owner frees its item data while the list is still whole.
    for (int i = 0; i < count(); ++i) sendDelete(i);
    m_items.clear();
}

// Start -1 searches from item 0, and any out-of-range start is treated as -1. With 5 items and
// start 3, the order is 4, 0, 1, 2, 3, so the start item itself is tried last.
int ListBox::find(int start, const char* text, bool exact) const
{
    const int n = count();
    if (n == 0) return static_cast<int>(LB_ERR);
    if (start < -1 || start >= n) start = -1;
    // Without strings the "text" is the data to look for and must not be read.
    const std::string_view wanted = hasStrings() && text ? text : "";
    // Starts after `start` and wraps round to it.
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        const Item& item = at(i);
        const bool match = hasStrings() ? (exact ? compareFolded(item.text, wanted) == 0 : startsFolded(item.text, wanted))
                                        : item.data == reinterpret_cast<std::uintptr_t>(text);
        if (match) return i;
    }
    return static_cast<int>(LB_ERR);
}

// =================================================================================================
// 3. Selection
// =================================================================================================

bool ListBox::itemSelected(int i) const
{
    // Multi-selection lists use each item's own flag; single-selection lists compare against m_sel
    // only, and the item flags play no part.
    if (!valid(i)) return false;
    return multi() ? at(i).selected : i == m_sel;
}

int ListBox::current() const
{
    // The item the user is "on": the caret in multi-selection lists and the selection otherwise.
    // onMouseMove and trackPoint skip repeats of it.
    return multi() ? m_caret : m_sel;
}

int ListBox::selectedCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const std::unique_ptr<Item>& i) { return i->selected; }));
}

// m_caret changes before the old item is redrawn, so drawItem sees that item without the focus and
// erases its mark. The focus is drawn only while the list has the keyboard focus.
void ListBox::setCaret(int index, bool scroll)
{
    if (index == m_caret) {
        // Even when the caret stays put, a scroll request still brings it into view.
        if (scroll && valid(index)) ensureVisible(index);
        return;
    }
    const int old = m_caret;
    m_caret = index;
    if (m_focused && valid(old)) redrawItem(old, ODA_FOCUS);
    if (scroll && valid(index)) ensureVisible(index);
    if (m_focused && valid(index)) redrawItem(index, ODA_FOCUS);
}

void ListBox::setSingle(int index, bool notifyOwner)
{
    const int old = m_sel;
    if (index == old) {
        setCaret(index, true);
        return;
    }
    // The old caret loses its focus mark before the selection moves.
    if (m_focused && valid(m_caret) && m_caret != index) {
        const int oldCaret = m_caret;
        // The caret is cleared before this redraw so drawItem reports no focus for the old item.
        m_caret = -1;
        redrawItem(oldCaret, ODA_FOCUS);
    }
    m_sel = index;
    if (valid(old)) redrawItem(old, ODA_SELECT);
    if (valid(index)) {
        // Scrolling comes before the new item is drawn, so itemRect uses the final top row.
        ensureVisible(index);
        // The new item is selected and focused in one state; its focus mark follows.
        m_caret = index;
        redrawItem(index, ODA_SELECT);
        if (m_focused) redrawItem(index, ODA_FOCUS);
    }
    // Only user actions pass notifyOwner; program messages such as LB_SETCURSEL pass false.
    if (notifyOwner) notify(LBN_SELCHANGE);
}

void ListBox::selectRange(int from, int to, bool on)
{
    // The bounds may come in either order, so 5 to 2 covers 2 through 5. They are clamped to
    // existing items, and an empty list runs no steps.
    if (from > to) std::swap(from, to);
    for (int i = std::max(from, 0); i <= std::min(to, count() - 1); ++i) {
        Item& item = at(i);
        // Only items whose state actually changes are redrawn. No notification is sent.
        if (item.selected == on) continue;
        item.selected = on;
        redrawItem(i, ODA_SELECT);
    }
}

void ListBox::clearAll()
{
    selectRange(0, count() - 1, false);
}

// =================================================================================================
// 4. Geometry and scrolling
// =================================================================================================

Size ListBox::clientSize() const
{
    Rect r;
    getClientRect(m_hwnd, r);
    return r.size();
}

// Fixed-height lists return m_itemHeight for any index, even an invalid one. LB_GETITEMHEIGHT and
// empty-list painting rely on this.
int ListBox::itemHeight(int index) const
{
    if (variable() && valid(index)) return at(index).height;
    return m_itemHeight;
}

int ListBox::heightOfItems(int first, int lines) const
{
    int h = 0;
    for (int i = first; i < first + lines && i < count(); ++i) h += itemHeight(i);
    return h;
}

// Counts the whole rows that fit from m_top down. At the end of a fixed-height list, empty rows
// also count: client height 100, rows of 16, 3 items and top 0 give 3 from the loop, then 100 / 16
// = 6. The result is at least 1, even when the first row is taller than the client area.
int ListBox::visibleLines() const
{
    const int height = clientSize().cy;
    int n = 0;
    int y = 0;
    for (int i = m_top; i < count(); ++i) {
        y += itemHeight(i);
        if (y > height) break;
        ++n;
    }
    if (!variable() && m_itemHeight > 0 && m_top + n >= count()) n = std::max(n, height / m_itemHeight);
    return std::max(n, 1);
}

// y is measured from the client top and is negative for items above m_top. The rectangle spans the
// larger of the client width and the horizontal extent, shifted left by the scroll offset.
Rect ListBox::itemRect(int index) const
{
    int y = 0;
    if (index >= m_top) {
        for (int i = m_top; i < index; ++i) y += itemHeight(i);
    } else {
        for (int i = index; i < m_top; ++i) y -= itemHeight(i);
    }
    const int width = std::max(clientSize().cx, m_extent);
    return {-m_xOffset, y, width - m_xOffset, y + itemHeight(index)};
}

// Only the height matters: any x maps to the row at that height. Points below the last item, and
// points above the client area, give -1.
int ListBox::itemFromPoint(Point client) const
{
    if (client.y < 0) return -1;
    int y = 0;
    for (int i = m_top; i < count(); ++i) {
        y += itemHeight(i);
        if (client.y < y) return i;
    }
    return -1;
}

// An item above the top becomes the top. An item below moves the top down just far enough for the
// item's bottom to fit, stopping at the item itself when it is taller than the client area.
void ListBox::ensureVisible(int index)
{
    if (!valid(index)) return;
    if (index < m_top) {
        setTop(index);
        return;
    }
    // Scroll down until the item's bottom is inside the client area.
    const int height = clientSize().cy;
    int top = m_top;
    auto bottomOf = [&](int t) {
        int y = 0;
        for (int i = t; i <= index; ++i) y += itemHeight(i);
        return y;
    };
    while (top < index && bottomOf(top) > height) ++top;
    if (top != m_top) setTop(top);
}

// maxTop is found by stacking rows upward from the last one. With a client height of 100 and ten
// rows of 30, rows 9, 8 and 7 give 90, row 6 would give 120, so maxTop is 7.
void ListBox::setTop(int index)
{
    // The last page stays full: the top never goes past the point where the last item is at the bottom.
    int maxTop = count() - 1;
    {
        const int height = clientSize().cy;
        int y = 0;
        for (int i = count() - 1; i >= 0; --i) {
            y += itemHeight(i);
            if (y > height) break;
            maxTop = i;
        }
    }
    // The max with 0 keeps the bounds ordered when the list is empty, since maxTop is then -1.
    index = std::clamp(index, 0, std::max(0, maxTop));
    if (index == m_top) return;
    m_top = index;
    updateScrollBars();
    invalidateAll();
}

void ListBox::setHorizontal(int offset)
{
    // When the extent is no wider than the client area, the offset is pinned to 0.
    const int maxOffset = std::max(0, m_extent - clientSize().cx);
    offset = std::clamp(offset, 0, maxOffset);
    if (offset == m_xOffset) return;
    m_xOffset = offset;
    updateScrollBars();
    invalidateAll();
}

// The scroll bars are shown if either the stored style or the window's current style asks for
// them. Nothing is updated while redrawing is off; WM_SETREDRAW calls this again when it is turned
// back on.
void ListBox::updateScrollBars()
{
    if (!m_redraw) return;
    const DWORD style = static_cast<DWORD>(getWindowLong(m_hwnd, GWL_STYLE));
    // With LBS_DISABLENOSCROLL, a bar that is not needed stays visible but disabled.
    const DWORD keep = (m_style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if ((m_style | style) & WS_VSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | keep;
        si.nMin = 0;
        si.nMax = std::max(0, count() - 1);
        // The page is capped at the item count. With 3 items and 6 visible lines, the page is 3
        // against a range of 0..2, so everything fits in one page.
        si.nPage = static_cast<UINT>(std::min(visibleLines(), std::max(count(), 1)));
        si.nPos = m_top;
        setScrollInfo(m_hwnd, SB_VERT, si, true);
    }
    if ((m_style | style) & WS_HSCROLL) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | keep;
        si.nMin = 0;
        si.nMax = std::max(0, m_extent - 1);
        si.nPage = static_cast<UINT>(std::max(clientSize().cx, 0));
        si.nPos = m_xOffset;
        setScrollInfo(m_hwnd, SB_HORZ, si, true);
    }
}

void ListBox::onVScroll(WORD code)
{
    // A page step is one row less than the visible lines, so one row stays on screen across the
    // step; it is at least 1.
    const int page = std::max(1, visibleLines() - 1);
    switch (code) {
    case SB_LINEUP: setTop(m_top - 1); break;
    case SB_LINEDOWN: setTop(m_top + 1); break;
    case SB_PAGEUP: setTop(m_top - page); break;
    case SB_PAGEDOWN: setTop(m_top + page); break;
    case SB_TOP: setTop(0); break;
    // setTop clamps this to maxTop, so "bottom" shows a full last page rather than only the last
    // item.
    case SB_BOTTOM: setTop(count() - 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        // The thumb position goes through setTop, so it is clamped the same way as every other
        // scroll.
        if (getScrollInfo(m_hwnd, SB_VERT, si)) setTop(si.nTrackPos);
        break;
    }
    default: break;
    }
}

void ListBox::onHScroll(WORD code)
{
    // One horizontal line is the font's average character width.
    const int line = std::max(1, m_font.metrics().aveCharWidth);
    const int page = std::max(1, clientSize().cx);
    switch (code) {
    case SB_LINELEFT: setHorizontal(m_xOffset - line); break;
    case SB_LINERIGHT: setHorizontal(m_xOffset + line); break;
    case SB_PAGELEFT: setHorizontal(m_xOffset - page); break;
    case SB_PAGERIGHT: setHorizontal(m_xOffset + page); break;
    case SB_LEFT: setHorizontal(0); break;
    // setHorizontal clamps this to the extent minus the client width.
    case SB_RIGHT: setHorizontal(m_extent); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        if (getScrollInfo(m_hwnd, SB_HORZ, si)) setHorizontal(si.nTrackPos);
        break;
    }
    default: break;
    }
}

// The height is trimmed to whole rows of m_itemHeight, even in variable-height lists. With a
// window 110 high and a client area 100 high, the frame is 10; a requested height of 95 leaves 85,
// which holds 5 rows of 16, so the height becomes 90.
void ListBox::applyIntegralHeight(WINDOWPOS& wp) const
{
    if ((wp.flags & SWP_NOSIZE) || m_itemHeight <= 0) return;
    Rect window;
    Rect client;
    getWindowRect(m_hwnd, window);
    getClientRect(m_hwnd, client);
    const int frame = window.height() - client.height();
    const int inside = wp.cy - frame;
    if (inside <= 0) return;
    // Whole items only: the client area shrinks to the last item that fits (at least one).
    const int lines = std::max(1, inside / m_itemHeight);
    wp.cy = frame + lines * m_itemHeight;
}

// =================================================================================================
// 5. Drawing
// =================================================================================================

std::vector<int> ListBox::pixelTabStops() const
{
    // Dialog units become pixels as units * baseX / 4.
    const int baseX = LOWORD(static_cast<DWORD>(getDialogBaseUnits()));
    std::vector<int> stops;
    if (m_tabUnits.empty()) {
        // With no stops set, there are 64 evenly spaced default stops.
        for (int i = 1; i <= 64; ++i) stops.push_back(baseX * kDefaultTabUnits * i / 4);
    } else if (m_tabUnits.size() == 1) {
        // One stop repeats at its own interval.
        const int step = std::max(1, baseX * m_tabUnits[0] / 4);
        for (int i = 1; i <= 64; ++i) stops.push_back(step * i);
    } else {
        // Two or more stops are used exactly as given, with no repetition after the last one.
        for (int u : m_tabUnits) stops.push_back(baseX * u / 4);
    }
    return stops;
}

// The owner receives the drawing context and the list's own handle. Its reply is read as a brush
// pointer, and 0 makes the callers fall back to the window colour.
const Brush* ListBox::askColors(WindowDc& dc)
{
    // A drop-down asks its combo box's parent, naming itself.
    const HWND to = ownerWindow();
    const LRESULT r = to ? sendMessage(to, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(&dc), static_cast<LPARAM>(m_hwnd)) : 0;
    return reinterpret_cast<const Brush*>(r);
}

// Owner-drawn lists hand every row to the owner, including index -1 with data 0. Plain rows are
// filled, and their text starts 2 pixels in and is centred vertically.
void ListBox::drawItem(WindowDc& dc, int index, UINT action, const Brush& background)
{
    const Rect r = itemRect(index);
    const bool selected = itemSelected(index);
    const bool focus = m_focused && index == m_caret;
    // The disabled look follows the combo box when there is one.
    const bool enabled = isWindowEnabled(m_combo ? m_combo : m_hwnd);
    if (ownerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ownerCtlType();
        dis.CtlID = ownerId();
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = action;
        dis.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = itemWindow();
        dis.hDC = &dc;
        dis.rcItem = r;
        dis.itemData = valid(index) ? at(index).data : 0;
        sendMessage(ownerWindow(), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (!valid(index)) return;
    Dc& g = dc.dc();
    const COLORREF back = selected ? sysColor(COLOR_HIGHLIGHT) : background.color();
    if (selected) g.fillRect(r, Brush(back));
    else g.fillRect(r, background);
    g.setBkMode(TRANSPARENT);
    // Text is grey when disabled and the highlight text colour when selected. Otherwise the colour
    // the caller set stays, or whatever the owner's WM_CTLCOLORLISTBOX reply chose.
    g.setTextColor(!enabled ? sysColor(COLOR_GRAYTEXT) : selected ? sysColor(COLOR_HIGHLIGHTTEXT) : g.getTextColor());
    auto font = g.select(m_font);
    const std::string& text = at(index).text;
    // For a row of 20 and a font of 16, text starts 2 pixels down; rows shorter than the font
    // start at their top.
    const int y = r.top + std::max(0, (r.height() - m_font.metrics().height) / 2);
    if (m_style & LBS_USETABSTOPS) {
        const std::vector<int> stops = pixelTabStops();
        g.tabbedTextOut(r.left + 2, y, text, stops, r.left + 2);
    } else {
        g.textOut(r.left + 2, y, text);
    }
    if (focus) g.drawFocusRect(r);
}

// Draws at once through a window context instead of invalidating, so the owner gets its
// WM_DRAWITEM messages in the order the callers issue them. Hidden windows, rows off screen and
// lists with redrawing off are skipped.
void ListBox::redrawItem(int index, UINT action)
{
    if (!m_redraw || !isWindowVisible(m_hwnd) || !valid(index)) return;
    const Rect r = itemRect(index);
    const Size client = clientSize();
    if (r.bottom <= 0 || r.top >= client.cy) return;
    WindowDc dc = getDC(m_hwnd);
    if (dc.isNull()) return;
    // The window context is clipped to the client area, so a partly visible bottom row does not
    // spill past it.
    dc.dc().intersectClipRect({0, 0, client.cx, client.cy});
    const COLORREF text = sysColor(COLOR_WINDOWTEXT);
    dc.dc().setTextColor(text);
    const Brush* asked = askColors(dc);
    const Brush background = asked ? *asked : Brush(sysColor(COLOR_WINDOW));
    // Plain items are simply drawn again whole (with their focus mark when they have it).
    drawItem(dc, index, ownerDraw() ? action : ODA_DRAWENTIRE, background);
}

void ListBox::invalidateAll()
{
    // The erase flag has no visible effect, because WM_ERASEBKGND returns 1 and paint fills the
    // whole client area itself.
    if (m_redraw) invalidateRect(m_hwnd, nullptr, true);
}

// Only rows that overlap the update rectangle are drawn. Each row is drawn between saveDC and
// restoreDC, so changes the owner makes to the context do not carry over to the next row.
void ListBox::paint()
{
    PAINTSTRUCT ps;
    if (!beginPaint(m_hwnd, ps)) return;
    const Size client = clientSize();
    Dc& g = ps.hdc.dc();
    g.setTextColor(sysColor(COLOR_WINDOWTEXT));
    g.setBkColor(sysColor(COLOR_WINDOW));
    const Brush* asked = askColors(ps.hdc);
    const Brush background = asked ? *asked : Brush(sysColor(COLOR_WINDOW));
    int y = 0;
    for (int i = m_top; i < count() && y < client.cy; ++i) {
        const int h = itemHeight(i);
        if (y + h > ps.rcPaint.top && y < ps.rcPaint.bottom) {
            const int saved = g.saveDC();
            drawItem(ps.hdc, i, ODA_DRAWENTIRE, background);
            g.restoreDC(saved);
        }
        y += h;
    }
    // Space below the last row is filled with the same background as the rows.
    if (y < client.cy) g.fillRect({0, y, client.cx, client.cy}, background);
    // An empty owner-drawn list with the focus still shows where the focus is.
    if (count() == 0 && m_focused && ownerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ownerCtlType();
        dis.CtlID = ownerId();
        dis.itemID = static_cast<UINT>(-1);
        dis.itemAction = ODA_FOCUS;
        dis.itemState = ODS_FOCUS;
        dis.hwndItem = itemWindow();
        dis.hDC = &ps.hdc;
        // The focus rectangle covers one fixed-height row at the top of the client area.
        dis.rcItem = {0, 0, client.cx, m_itemHeight};
        sendMessage(ownerWindow(), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
    endPaint(m_hwnd, ps);
}

// =================================================================================================
// 6. Mouse and keyboard
// =================================================================================================

void ListBox::notify(WORD code)
{
    // Focus codes are always sent; other codes only when notifies() holds. A drop-down reports to
    // its combo box, but always with its own id and handle.
    const bool focusCode = code == LBN_SETFOCUS || code == LBN_KILLFOCUS;
    if (!focusCode && !notifies()) return;
    const HWND to = m_combo ? m_combo : getParent(m_hwnd);
    if (!to) return;
    const WORD id = static_cast<WORD>(getDlgCtrlID(m_hwnd));
    sendMessage(to, WM_COMMAND, MAKELONG(id, code), static_cast<LPARAM>(m_hwnd));
}

// The user picked `index` (mouse or keys), with the key state deciding what happens to the others.
void ListBox::userSelect(int index, WPARAM keys, bool fromMouse)
{
    if (!valid(index)) return;
    if (!multi()) {
        // Picking the item that is already selected only moves the caret into view and sends no
        // LBN_SELCHANGE.
        if (index != m_sel) setSingle(index, true);
        else setCaret(index, true);
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    if (!extended()) {
        // Multiple selection: a click toggles; keys only move the caret (Space toggles).
        setCaret(index, true);
        if (fromMouse) {
            Item& item = at(index);
            item.selected = !item.selected;
            redrawItem(index, ODA_SELECT);
            notify(LBN_SELCHANGE);
        }
        return;
    }
    if (shift) {
        // Shift with no anchor yet starts the range at the picked item.
        if (!valid(m_anchor)) m_anchor = index;
        // Shift with Ctrl adds the range to the existing selection instead of replacing it.
        if (!ctrl) clearAll();
        selectRange(m_anchor, index, true);
    } else if (ctrl) {
        // Ctrl from the keyboard changes no selection here; only a Ctrl+click toggles the item and
        // moves the anchor to it.
        if (fromMouse) {
            Item& item = at(index);
            item.selected = !item.selected;
            redrawItem(index, ODA_SELECT);
            m_anchor = index;
        }
    } else {
        clearAll();
        selectRange(index, index, true);
        m_anchor = index;
    }
    setCaret(index, true);
    // Only Ctrl without Shift, from the keyboard, skips the notification, since that is the one
    // case that selected nothing.
    if (shift || !ctrl || fromMouse) notify(LBN_SELCHANGE);
}

void ListBox::onButtonDown(Point p, WPARAM keys, bool doubleClick)
{
    // A drop-down never takes the focus: the keyboard stays with its combo box.
    if (!m_combo && getFocus() != m_hwnd) setFocus(m_hwnd);
    // Taking the focus sends focus messages, during which the owner may destroy the list, so the
    // window is checked before it is used again.
    if (!isWindow(m_hwnd)) return;
    const int index = itemFromPoint(p);
    if (doubleClick) {
        // A double-click arrives after an ordinary press has already selected the item, so it only
        // notifies; the class needs CS_DBLCLKS for this message.
        if (valid(index)) notify(LBN_DBLCLK);
        return;
    }
    m_tracking = true;
    setCapture(m_hwnd);
    if (valid(index)) userSelect(index, keys, true);
    // Set after the press is handled. In a multiple-selection list, dragging across rows then
    // changes nothing, so a single click toggles only one item.
    m_dragToggle = multi() && !extended();
}

void ListBox::onMouseMove(Point p, WPARAM keys)
{
    // An open drop-down follows the pointer even without a press; a list follows a drag.
    if (!m_tracking && !m_combo) return;
    if (m_dragToggle) return;
    const Size client = clientSize();
    if (p.y < 0) {
        // While the button is held above the list, the row above the top is picked, and that
        // scrolls it into view. Extended lists force Shift and drop Ctrl, so the range stretches
        // from the anchor.
        if (m_tracking) userSelect(std::max(0, m_top - 1), extended() ? (keys | MK_SHIFT) & ~MK_CONTROL : keys, false);
        return;
    }
    if (p.y >= client.cy) {
        // Below the list, the row just past the last visible one is picked, clamped to the last
        // item.
        if (m_tracking) userSelect(std::min(count() - 1, m_top + visibleLines()), extended() ? (keys | MK_SHIFT) & ~MK_CONTROL : keys, false);
        return;
    }
    if (p.x < 0 || p.x >= client.cx) return;
    const int index = itemFromPoint(p);
    // Staying on the same row does nothing, so a steady drag sends no repeated selection changes.
    if (!valid(index) || index == current()) return;
    // Dragging in an extended list stretches the range from the anchor.
    userSelect(index, extended() ? (keys | MK_SHIFT) & ~MK_CONTROL : keys, false);
}

// Tracking always ends and the capture is released. Only a drop-down that was tracking, released
// over an item, tells its combo box that an item was chosen.
void ListBox::onButtonUp(Point p)
{
    const bool wasTracking = m_tracking;
    m_tracking = false;
    m_dragToggle = false;
    if (getCapture() == m_hwnd) releaseCapture();
    if (!m_combo || !wasTracking) return;
    const Size client = clientSize();
    if (p.x >= 0 && p.y >= 0 && p.x < client.cx && p.y < client.cy && valid(itemFromPoint(p)))
        sendMessage(m_combo, kComboListChosen, 0, 0);
}

// The point arrives in screen coordinates and is converted first. Points outside the client area
// are ignored, and the pick uses no key state.
void ListBox::trackPoint(Point screen)
{
    Point p = screen;
    screenToClient(m_hwnd, p);
    const Size client = clientSize();
    if (p.x < 0 || p.y < 0 || p.x >= client.cx || p.y >= client.cy) return;
    const int index = itemFromPoint(p);
    if (valid(index) && index != current()) userSelect(index, 0, false);
}

bool ListBox::navigate(UINT vk)
{
    return onKey(vk);
}

bool ListBox::onKey(UINT vk)
{
    if (count() == 0) return false;
    // The starting item is the caret, otherwise the selection, otherwise -1 for "nowhere yet".
    // From -1, Up and Page Up go to 0, and Down gives -1 + 1 = 0.
    const int from = valid(m_caret) ? m_caret : (valid(m_sel) ? m_sel : -1);
    const int page = std::max(1, visibleLines() - 1);
    int to = from;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = from + 1; break;
    case VK_PRIOR: to = from < 0 ? 0 : from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count() - 1; break;
    case VK_SPACE:
        // Space only means something in multi-selection lists with a valid caret; otherwise the
        // key is not used.
        if (multi() && valid(m_caret)) {
            const bool ctrl = getKeyState(VK_CONTROL) < 0;
            // Multiple-selection lists, or Ctrl+Space in extended lists, toggle the caret item and
            // make it the anchor. Plain Space in an extended list selects the caret item alone, or
            // with Shift the range from the anchor.
            if (!extended() || ctrl) {
                Item& item = at(m_caret);
                item.selected = !item.selected;
                redrawItem(m_caret, ODA_SELECT);
                m_anchor = m_caret;
            } else {
                userSelect(m_caret, getKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0, false);
                return true;
            }
            notify(LBN_SELCHANGE);
            return true;
        }
        return false;
    default: return false;
    }
    // Moves past either end stop at the first or last item, so Up at item 0 gives 0 again.
    to = std::clamp(to, 0, count() - 1);
    // A move that stays on an already selected item changes nothing, and the key is reported as
    // unused.
    if (to == from && valid(from) && itemSelected(from)) return false;
    WPARAM keys = 0;
    if (getKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    if (getKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    // Ctrl with arrows in an extended list moves only the caret: no selection change and no
    // notification.
    if (extended() && (keys & MK_CONTROL) && !(keys & MK_SHIFT)) {
        setCaret(to, true); // Ctrl moves the caret alone
        return true;
    }
    userSelect(to, keys, false);
    return true;
}

bool ListBox::jumpToCharacter(char32_t ch)
{
    // Without strings there is no text to search. Control characters and DEL are ignored.
    if (!hasStrings() || ch < 0x20 || ch == 0x7F) return false;
    const std::string prefix = utf8(ch);
    // The search starts after the current item and wraps round, so repeated presses cycle through
    // matches. With "apple", "Avocado", "banana" and the current item at 0, pressing 'a' selects
    // 1.
    const int found = find(current(), prefix.c_str(), false);
    if (found < 0) return false;
    userSelect(found, 0, false);
    return true;
}

// =================================================================================================
// 7. Messages
// =================================================================================================

LRESULT ListBox::handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND h = m_hwnd;
    // wParam is read as signed, so -1 arrives as -1 for the messages that use it.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (msg) {
    case WM_CREATE:
        create(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_DESTROY:
        destroy();
        break;
    // Only a change between single and multiple selection moves state. Going from single with
    // m_sel 4 to multiple flags item 4 and sets m_sel to -1; going back makes the caret the
    // selection.
    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
            const auto* ss = reinterpret_cast<const STYLESTRUCT*>(lParam);
            const bool wasMulti = multi();
            readStyleBits(ss->styleNew, false);
            if (wasMulti != multi()) {
                // The selection changes its kind: keep what is current.
                const int cur = wasMulti ? m_caret : m_sel;
                for (auto& item : m_items) item->selected = false;
                m_sel = multi() ? -1 : cur;
                if (multi() && valid(cur)) at(cur).selected = true;
                invalidateAll();
            }
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (integral()) applyIntegralHeight(*reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_SIZE:
        updateScrollBars();
        // Re-setting the same top clamps it again after a resize, so the last page stays full.
        setTop(m_top);
        break;
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1; // painting fills every pixel
    case WM_SETREDRAW:
        // The default procedure is also told about the redraw setting.
        m_redraw = wParam != 0;
        defWindowProc(h, msg, wParam, lParam);
        if (m_redraw) {
            updateScrollBars();
            invalidateAll();
        }
        return 0;
    case WM_SETFONT: {
        const auto* f = reinterpret_cast<const Font*>(wParam);
        // A null or empty font falls back to the system font; the list keeps its own Font object.
        m_font = f && !f->isNull() ? *f : Font::stock(SYSTEM_FONT);
        // Owner-drawn lists keep their measured row height when the font changes.
        if (!ownerDraw()) m_itemHeight = m_font.metrics().height;
        updateScrollBars();
        // A nonzero lParam asks for an immediate repaint.
        if (lParam) invalidateAll();
        return 0;
    }
    // The reply is the address of the list's own font object, valid while that object is
    // unchanged.
    case WM_GETFONT: return reinterpret_cast<LRESULT>(&m_font);
    case WM_SETFOCUS:
        m_focused = true;
        if (valid(m_caret)) redrawItem(m_caret, ODA_FOCUS);
        else if (count() == 0) invalidateAll();
        notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (m_focused && valid(m_caret)) {
            m_focused = false;
            redrawItem(m_caret, ODA_FOCUS);
        }
        m_focused = false;
        // Losing the focus in the middle of a drag ends the tracking. The point lies outside the
        // list, so a drop-down reports no choice.
        if (m_tracking) onButtonUp({-1, -1});
        notify(LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE: invalidateAll(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: onButtonDown(pointOf(lParam), wParam, false); return 0;
    case WM_LBUTTONDBLCLK: onButtonDown(pointOf(lParam), wParam, true); return 0;
    case WM_MOUSEMOVE: onMouseMove(pointOf(lParam), wParam); return 0;
    case WM_LBUTTONUP: onButtonUp(pointOf(lParam)); return 0;
    case WM_CAPTURECHANGED:
        m_tracking = false;
        return 0;
    case WM_MOUSEWHEEL: {
        const int delta = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(wParam)));
        // One notch (120) moves the top up 3 rows and -240 moves it down 6. Integer division drops
        // partial notches, so a delta of 60 does nothing.
        setTop(m_top - delta / 120 * kWheelLines);
        return 0;
    }
    case WM_VSCROLL: onVScroll(LOWORD(static_cast<DWORD>(wParam))); return 0;
    case WM_HSCROLL: onHScroll(LOWORD(static_cast<DWORD>(wParam))); return 0;
    case WM_KEYDOWN:
        onKey(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        jumpToCharacter(static_cast<char32_t>(wParam));
        return 0;

    // ---- items ----------------------------------------------------------------------------------
    case LB_ADDSTRING: return insert(-1, lParam, (m_style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        // Inserting never sorts. -1 appends, and count() itself is also accepted.
        if (index < -1 || index > count()) return LB_ERR;
        return insert(index, lParam, false);
    // Returns the number of items left, or LB_ERR.
    case LB_DELETESTRING: return remove(index);
    case LB_RESETCONTENT: reset(); return 0;
    case LB_GETCOUNT: return count();
    case LB_GETTEXTLEN:
        if (!valid(index)) return LB_ERR;
        // Without strings, the "text" is the item data, so its length is the size of the data.
        return hasStrings() ? static_cast<LRESULT>(at(index).text.size())
                            : static_cast<LRESULT>(sizeof(std::uintptr_t));
    case LB_GETTEXT: {
        // The caller's buffer must take the text plus its terminator, that is, LB_GETTEXTLEN + 1
        // bytes.
        if (!valid(index) || !lParam) return LB_ERR;
        const Item& item = at(index);
        if (!hasStrings()) {
            std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
            return static_cast<LRESULT>(sizeof item.data);
        }
        std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETITEMDATA:
        if (!valid(index)) return LB_ERR;
        return static_cast<LRESULT>(at(index).data);
    case LB_SETITEMDATA:
        if (!valid(index)) return LB_ERR;
        at(index).data = static_cast<std::uintptr_t>(lParam);
        return LB_OKAY;
    case LB_DIR: {
        if (!hasStrings() || !lParam) return LB_ERR;
        // Each listed name is added as LB_ADDSTRING would add it. The reply is the index of the
        // last one added, and an empty listing gives LB_ERR.
        const fs::DirListing listing = fs::dirListing(reinterpret_cast<const char*>(lParam), static_cast<UINT>(wParam));
        if (listing.items.empty()) return LB_ERR;
        int last = static_cast<int>(LB_ERR);
        for (const std::string& item : listing.items) {
            last = insert(-1, reinterpret_cast<LPARAM>(item.c_str()), (m_style & LBS_SORT) != 0);
            if (last < 0) return LB_ERRSPACE;
        }
        return last;
    }
    case LB_FINDSTRING: return find(index, reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT: return find(index, reinterpret_cast<const char*>(lParam), true);
    case LB_SELECTSTRING: {
        const int found = find(index, reinterpret_cast<const char*>(lParam), false);
        if (found < 0) return LB_ERR;
        // Multi-selection lists add the match to the selection without clearing the rest; single
        // lists replace the selection. Neither notifies the owner.
        if (multi()) {
            selectRange(found, found, true);
            setCaret(found, true);
        } else {
            setSingle(found, false);
        }
        return found;
    }

    // ---- selection ------------------------------------------------------------------------------
    case LB_SETCURSEL:
        if (multi()) return LB_ERR;
        if (index == -1) {
            setSingle(-1, false);
            return LB_ERR; // as the platform answers a cleared selection
        }
        if (!valid(index)) return LB_ERR;
        setSingle(index, false);
        return index;
    case LB_GETCURSEL:
        // Multi-selection lists answer with the caret instead of a selection.
        if (multi()) return valid(m_caret) ? m_caret : LB_ERR;
        return valid(m_sel) ? m_sel : LB_ERR;
    case LB_SETSEL: {
        if (!multi()) return LB_ERR;
        const int which = static_cast<int>(lParam);
        // -1 applies the state to every item and leaves the caret and anchor where they are.
        if (which == -1) {
            selectRange(0, count() - 1, wParam != 0);
            return LB_OKAY;
        }
        if (!valid(which)) return LB_ERR;
        selectRange(which, which, wParam != 0);
        // Selecting moves the anchor and the caret to the item; deselecting leaves both alone.
        if (wParam) {
            m_anchor = which;
            setCaret(which, true);
        }
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!valid(index)) return LB_ERR;
        return itemSelected(index) ? 1 : 0;
    case LB_GETSELCOUNT:
        if (!multi()) return LB_ERR;
        return selectedCount();
    case LB_GETSELITEMS: {
        if (!multi()) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the capacity of the caller's array, and filling stops when it is full.
        for (int i = 0; i < count() && n < index && out; ++i)
            if (at(i).selected) out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE: {
        if (!multi()) return LB_ERR;
        // The bounds come from 16-bit halves, so lParam with low 2 and high 5 covers items 2..5,
        // and reversed halves are swapped by selectRange.
        const int first = LOWORD(static_cast<DWORD>(lParam));
        const int last = HIWORD(static_cast<DWORD>(lParam));
        // Only the lower bound must name an item; selectRange clamps the upper one.
        if (!valid(std::min(first, last))) return LB_ERR;
        selectRange(first, last, wParam != 0);
        return LB_OKAY;
    }
    case LB_SETCARETINDEX:
        if (!valid(index)) return LB_ERR;
        // A zero low word in lParam scrolls the caret into view; a nonzero one leaves the scroll
        // position alone.
        setCaret(index, !LOWORD(static_cast<DWORD>(lParam)));
        return LB_OKAY;
    case LB_GETCARETINDEX:
        if (valid(m_caret)) return m_caret;
        // With neither a caret nor a selection, the answer is 0 rather than an error.
        return valid(m_sel) ? m_sel : 0;
    case LB_SETANCHORINDEX:
        if (!valid(index)) return LB_ERR;
        m_anchor = index;
        return LB_OKAY;
    case LB_GETANCHORINDEX: return valid(m_anchor) ? m_anchor : LB_ERR;

    // ---- geometry -------------------------------------------------------------------------------
    case LB_GETTOPINDEX: return m_top;
    case LB_SETTOPINDEX:
        // An empty list still accepts index 0.
        if (!valid(index) && !(index == 0 && count() == 0)) return LB_ERR;
        setTop(index);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        auto* out = reinterpret_cast<Rect*>(lParam);
        // An empty list still gives a rectangle for index 0, one default row high.
        if (!out || !(valid(index) || (index == 0 && count() == 0))) return LB_ERR;
        *out = itemRect(index);
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        const int i = itemFromPoint(pointOf(lParam));
        const bool outside = i < 0;
        // A point below the items reports the last item with the high word set. For example, with
        // 4 items the reply is 3 with 1 in the high word.
        const int result = outside ? std::max(0, count() - 1) : i;
        return MAKELONG(static_cast<WORD>(result), outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT: {
        const int height = LOWORD(static_cast<DWORD>(lParam));
        // Heights outside 1..255 fail. Variable lists set one item's height; fixed lists set every
        // row.
        if (height <= 0 || height > 255) return LB_ERR;
        if (variable()) {
            if (!valid(index)) return LB_ERR;
            at(index).height = height;
        } else {
            m_itemHeight = height;
        }
        updateScrollBars();
        invalidateAll();
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        // Fixed lists answer for any index; variable lists need a valid index once they have
        // items.
        if (variable() && count() > 0 && !valid(index)) return LB_ERR;
        return itemHeight(index);
    case LB_SETTABSTOPS: {
        const auto* stops = reinterpret_cast<const int*>(lParam);
        // wParam is the number of stops. 0 clears them back to the default spacing, and a single
        // stop repeats at its own interval.
        if (index < 0 || (index > 0 && !stops)) return FALSE;
        m_tabUnits.assign(stops, stops + index);
        // The stops must grow from left to right.
        for (std::size_t i = 1; i < m_tabUnits.size(); ++i)
            if (m_tabUnits[i] <= m_tabUnits[i - 1]) {
                m_tabUnits.clear();
                return FALSE;
            }
        invalidateAll();
        return TRUE;
    }
    case LB_GETHORIZONTALEXTENT: return m_extent;
    case LB_SETHORIZONTALEXTENT:
        // The extent comes from wParam, with negative values becoming 0. setHorizontal then
        // re-clamps the current offset to the new width.
        m_extent = std::max(0, index);
        setHorizontal(m_xOffset);
        updateScrollBars();
        invalidateAll();
        return 0;
    default: break;
    }
    return defWindowProc(h, msg, wParam, lParam);
}

} // namespace ui

bool registerListBoxClass()
{
    // The same list serves the standalone class and the combo box's drop-down.
    WNDCLASS wc;
    // CS_DBLCLKS makes the window receive the WM_LBUTTONDBLCLK messages that onButtonDown handles.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ui::ListBox::proc;
    // Room for the one ListBox pointer that proc stores at kStateOffset.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = ClassBackground::systemColor(COLOR_WINDOW);
    wc.lpszClassName = "ListBox";
    return registerClass(wc) != 0;
}

} // namespace plat
