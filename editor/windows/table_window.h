#pragma once
// A language table's window (Form1): an MDI child titled "{NAME} Resources" holding the two-column list
// MList (headed "RC Num" and "Setting"), the editing box Text1 and the buttons Command1(0) to (4).
//
// The window shows a table; it keeps nothing of its own. What the user does goes to its owner, which
// changes the project and then asks every window to show the project again (show()). The items sit on
// a child dialog that fills the window, so the dialog keys work there: Tab and Shift+Tab over MList,
// Text1 and the buttons, Alt+letter for the buttons' access keys.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/language_table.h"
#include "platform/types.h"

namespace tramlex {

class TableWindow;

// What the user does in a table window.
class TableWindowOwner {
public:
    virtual void tableActivated(TableWindow& window) = 0;
    virtual void rowSelected(TableWindow& window, int row) = 0;
    virtual void editTextChanged(TableWindow& window, const std::string& text) = 0;
    virtual void buttonPressed(TableWindow& window, int index) = 0;
    // The close box, Ctrl+F4 or the child's system menu: the owner decides whether the table goes.
    virtual void closeRequested(TableWindow& window) = 0;

protected:
    ~TableWindowOwner() = default;
};

class TableWindow {
public:
    static constexpr std::string_view kClassName = "TramlexTableWindow";
    static constexpr std::array<std::string_view, 5> kButtonCaptions{"&Add", "&Cut", "&Insert", "&Update", "Set D&efault"};
    // Item ids on the window's dialog.
    static constexpr int kHeadingNumberId = 10;
    static constexpr int kHeadingSettingId = 11;
    static constexpr int kListId = 12;
    static constexpr int kTextId = 13;
    static constexpr int kFirstButtonId = 20;

    // Creates the window in the MDI client (it becomes the active child). Throws std::runtime_error when
    // the windowing layer refuses it.
    TableWindow(plat::HWND client, const std::string& title, TableWindowOwner& owner);
    ~TableWindow();
    TableWindow(const TableWindow&) = delete;
    TableWindow& operator=(const TableWindow&) = delete;

    plat::HWND hwnd() const { return m_hwnd; }
    plat::HWND panel() const { return m_panel; }
    plat::HWND list() const { return m_list; }
    plat::HWND text() const { return m_text; }
    plat::HWND button(int index) const;
    const std::string& title() const { return m_title; }

    // Makes the list, the selection and the editing box show the table. Changes nothing that already
    // shows it, so calling it after every command is cheap and does not disturb the user's scrolling.
    void show(const LanguageTable& table);
    // The selected row the editing box was last filled from; the owner keeps it, so a command that
    // moves the selection (Add, Insert) brings the row's text into the box as a click would.
    int followedRow = -1;

    // The list item of a row: number, TAB, the text with control characters shown as escapes.
    static std::string itemText(const RcEntry& row);

private:
    static plat::LRESULT procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    plat::LRESULT panelMessage(plat::HWND dlg, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void layout();
    void replaceItems(const std::vector<RcEntry>& rows);

    TableWindowOwner& m_owner;
    std::string m_title;
    plat::HWND m_client = 0;
    plat::HWND m_hwnd = 0;
    plat::HWND m_panel = 0;
    plat::HWND m_list = 0;
    plat::HWND m_text = 0;
    plat::HWND m_lastFocus = 0;
    std::vector<std::string> m_shownRows;  // the rows the list shows, as the table held them
    bool m_showing = false;  // notifications caused by show() are not the user's
};

}  // namespace tramlex
