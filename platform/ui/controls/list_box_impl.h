#pragma once
// The list box's state, shared by the "LISTBOX" class and the combo box's drop-down list
// ("ComboLBox"), which is the same list in a popup that reports to its combo box. Private to
// platform/ui/controls.

#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::ui {

// Sent by a drop-down list to its combo box when the user chose an item with the mouse.
constexpr UINT kComboListChosen = WM_USER + 0x0F01;

class ListBox {
public:
    struct Item {
        std::string text;
        std::uintptr_t data = 0;
        int height = 0;       // variable owner-draw items only
        bool selected = false; // multiple and extended selection
    };

    explicit ListBox(HWND hwnd) : m_hwnd(hwnd) {}
    static ListBox* from(HWND hwnd);
    static LRESULT proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);

    // --- what the combo box asks of its drop-down list ---------------------------------------------
    void linkToCombo(HWND combo) { m_combo = combo; }
    int count() const { return static_cast<int>(m_items.size()); }
    int current() const;
    int itemHeight(int index) const;
    // Total height of `lines` items from the top (for sizing the drop-down).
    int heightOfItems(int first, int lines) const;
    // Selects the item under a screen point (the pointer moving over an open drop-down).
    void trackPoint(Point screen);
    // Keys of the combo box while the list is open or closed; true when the key moved the selection.
    bool navigate(UINT vk);
    bool jumpToCharacter(char32_t ch);

private:
    bool multi() const { return (m_style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool extended() const { return (m_style & LBS_EXTENDEDSEL) != 0; }
    bool ownerDraw() const { return (m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool variable() const { return (m_style & LBS_OWNERDRAWVARIABLE) != 0; }
    bool hasStrings() const { return !ownerDraw() || (m_style & LBS_HASSTRINGS); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    Item& at(int i) { return *m_items[static_cast<std::size_t>(i)]; }
    const Item& at(int i) const { return *m_items[static_cast<std::size_t>(i)]; }
    bool notifies() const { return m_combo || (m_style & LBS_NOTIFY); }

    // Who hears about the items: the parent, or for a drop-down the combo box's parent in the
    // combo box's name.
    HWND ownerWindow() const;
    UINT ownerCtlType() const;
    UINT ownerId() const;
    HWND itemWindow() const { return m_combo ? m_combo : m_hwnd; }

    void create(const CREATESTRUCT& cs);
    void readStyleBits(DWORD style, bool all);
    void destroy();
    int insert(int index, LPARAM lParam, bool sorted);
    int sortedPosition(const std::string& text) const;
    LRESULT remove(int index);
    void reset();
    void sendDelete(int index);
    void measure(int index);
    int find(int start, const char* text, bool exact) const;
    bool itemSelected(int i) const;
    int selectedCount() const;
    void setSingle(int index, bool notify);
    void setCaret(int index, bool scroll);
    void selectRange(int from, int to, bool on);
    void clearAll();

    // Geometry and scrolling.
    Size clientSize() const;
    int visibleLines() const; // whole items that fit from the top
    Rect itemRect(int index) const;
    int itemFromPoint(Point client) const;
    void ensureVisible(int index);
    void setTop(int index);
    void setHorizontal(int offset);
    void updateScrollBars();
    void onVScroll(WORD code);
    void onHScroll(WORD code);
    void applyIntegralHeight(WINDOWPOS& wp) const;
    bool integral() const { return !variable() && !(m_style & LBS_NOINTEGRALHEIGHT) && !m_combo; }

    // Drawing.
    void paint();
    void drawItem(WindowDc& dc, int index, UINT action, const Brush& background);
    void redrawItem(int index, UINT action);
    void invalidateAll();
    const Brush* askColors(WindowDc& dc);
    std::vector<int> pixelTabStops() const;

    // Input.
    void onButtonDown(Point p, WPARAM keys, bool doubleClick);
    void onMouseMove(Point p, WPARAM keys);
    void onButtonUp(Point p);
    bool onKey(UINT vk);
    void userSelect(int index, WPARAM keys, bool fromMouse);
    void notify(WORD code);

    HWND m_hwnd = 0;
    HWND m_combo = 0;
    DWORD m_style = 0;
    // Items live apart from the index so that inserting into a long sorted list moves pointers only.
    std::vector<std::unique_ptr<Item>> m_items;
    int m_sel = -1;      // single selection
    int m_caret = -1;    // the focus item
    int m_anchor = -1;   // extended selection's fixed end
    int m_top = 0;
    int m_xOffset = 0;
    int m_itemHeight = 0;   // fixed items
    int m_extent = 0;       // horizontal extent
    std::vector<int> m_tabUnits; // dialog units; empty: every 32 units
    Font m_font;
    bool m_focused = false;
    bool m_redraw = true;
    bool m_tracking = false;   // the left button went down in the list
    bool m_dragToggle = false; // multiple selection: a press toggled, the drag does nothing more
};

} // namespace plat::ui
