/*
 * Runs a language table's MDI child window. The window procedure finds its TableWindow through a
 * window property and creates a child dialog from panelTemplate holding the list, the editing box
 * and five buttons; layout() keeps these filling the window. User actions arrive in panelMessage
 * as WM_COMMAND notifications and go straight to the TableWindowOwner. The owner answers by
 * calling show(), which updates only what differs. m_shownRows mirrors the list, so replaceItems
 * can find the changed run of rows without building item texts.
 */
#include "editor/windows/table_window.h"

#include <cstdio>
#include <stdexcept>

#include "platform/gfx/text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mdi.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace tramlex {
namespace {

constexpr std::string_view kSelfProperty = "TramlexTableWindow";
// The window being made: its procedure takes it before the first message is answered.
thread_local TableWindow* g_creating = nullptr;

// Dialog units of the layout (4 across and 8 down to a character of the dialog font).
constexpr int kMargin = 4;
constexpr int kHeadingHeight = 8;
constexpr int kNumberColumn = 44;  // the "Setting" column starts this far into the list
constexpr int kTextHeight = 28;
constexpr int kButtonHeight = 14;
constexpr int kButtonWidth = 50;
constexpr int kGap = 4;
constexpr int kListTextInset = 3;  // pixels from the list's left edge to its text

// Registers the class on first use; later windows find it through getClassInfo, and the procedure
// passed then is not used.
bool registerOnce(plat::WNDPROC proc) {
    plat::WNDCLASS existing;
    if (plat::getClassInfo(TableWindow::kClassName, existing)) return true;
    plat::WNDCLASS wc;
    wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = plat::ClassBackground::systemColor(plat::COLOR_BTNFACE + 1);
    wc.lpszClassName = std::string(TableWindow::kClassName);
    return plat::registerClass(wc) != 0;
}

// Places the items in dialog units: the buttons sit in one row 54 units apart (kButtonWidth +
// kGap), at 4, 58, 112, 166 and 220. layout() moves everything again in pixels once the window has
// a size.
plat::DialogTemplate panelTemplate() {
    using namespace plat;
    DialogTemplate tpl;
    tpl.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | WS_CLIPCHILDREN;
    tpl.cx = 280;
    tpl.cy = 160;
    tpl.items = {
        {"STATIC", "RC Num", TableWindow::kHeadingNumberId, "RcNumHeading", SS_LEFT, kMargin, kMargin, 40, kHeadingHeight},
        {"STATIC", "Setting", TableWindow::kHeadingSettingId, "SettingHeading", SS_LEFT, kMargin + kNumberColumn, kMargin,
         100, kHeadingHeight},
        {"LISTBOX", "", TableWindow::kListId, "MList",
         LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, kMargin, 14,
         272, 90},
        {"EDIT", "", TableWindow::kTextId, "Text1",
         ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, kMargin, 108, 272,
         kTextHeight},
    };
    for (int i = 0; i < 5; ++i) {
        tpl.items.push_back({"BUTTON", std::string(TableWindow::kButtonCaptions[static_cast<std::size_t>(i)]),
                             TableWindow::kFirstButtonId + i, "Command1(" + std::to_string(i) + ")",
                             BS_PUSHBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), kMargin + i * (kButtonWidth + kGap), 140,
                             kButtonWidth, kButtonHeight});
    }
    return tpl;
}

// Control characters would draw as nothing or break the line: they show as their escapes.
std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x20 up pass through, including UTF-8 sequences, except 0x7F. Bytes 7 to 13
        // take their C escapes and any other byte becomes \xNN, so 0x01 shows as \x01 and "a",
        // TAB, "b" shows as a\tb.
        if (u >= 0x20 && u != 0x7F) {
            out += c;
            continue;
        }
        switch (u) {
            case 7: out += "\\a"; break;
            case 8: out += "\\b"; break;
            case 9: out += "\\t"; break;
            case 10: out += "\\n"; break;
            case 11: out += "\\v"; break;
            case 12: out += "\\f"; break;
            case 13: out += "\\r"; break;
            default: {
                // Eight bytes hold the four characters of \xNN plus the terminating null.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", u);
                out += hex;
            }
        }
    }
    return out;
}

}  // namespace

// The TAB lines up with the tab stop layout() sets, putting the text in the Setting column.
std::string TableWindow::itemText(const RcEntry& row) {
    std::string item(row.number());
    item += '\t';
    item += shownText(row.text());
    return item;
}

TableWindow::TableWindow(plat::HWND client, const std::string& title, TableWindowOwner& owner)
    : m_owner(owner), m_title(title), m_client(client) {
    if (!registerOnce(&TableWindow::procedure)) throw std::runtime_error("cannot register the table window class");
    plat::MDICREATESTRUCT mcs;
    mcs.szClass = std::string(kClassName);
    mcs.szTitle = title;
    mcs.style = plat::WS_CLIPCHILDREN;
    // g_creating hands this object to procedure during the synchronous WM_MDICREATE. It is cleared
    // right afterwards so that another window's WM_CREATE cannot pick it up.
    g_creating = this;
    const auto made = static_cast<plat::HWND>(plat::sendMessage(client, plat::WM_MDICREATE, 0, reinterpret_cast<plat::LPARAM>(&mcs)));
    g_creating = nullptr;
    // m_panel stays 0 when the child dialog could not be made; a frame created without it is
    // destroyed again before throwing.
    if (made == 0 || m_panel == 0) {
        if (made != 0) plat::sendMessage(client, plat::WM_MDIDESTROY, made);
        throw std::runtime_error("cannot create the window of " + title);
    }
    m_hwnd = made;
    layout();
}

TableWindow::~TableWindow() {
    // m_hwnd is 0 once WM_DESTROY has run, so a window that is already destroyed is left alone.
    if (m_hwnd == 0 || !plat::isWindow(m_hwnd)) return;
    // With the property removed first, messages sent during the destruction go to defMDIChildProc
    // instead of reaching this object.
    plat::removeProp(m_hwnd, kSelfProperty);
    // While the MDI client exists, the child is destroyed through it; otherwise it is destroyed
    // directly.
    if (plat::isWindow(m_client)) {
        plat::sendMessage(m_client, plat::WM_MDIDESTROY, m_hwnd);
    } else {
        plat::destroyWindow(m_hwnd);
    }
}

plat::HWND TableWindow::button(int index) const { return plat::getDlgItem(m_panel, kFirstButtonId + index); }

void TableWindow::show(const LanguageTable& table) {
    m_showing = true;
    // Done clears m_showing whether show() returns or throws, so user notifications are never left
    // ignored.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_showing};

    replaceItems(table.rows());
    // A selection past the last row becomes -1 (no selection); for example, selected 5 with 5 rows
    // gives -1.
    const int selected = table.selected() < static_cast<int>(table.rows().size()) ? table.selected() : -1;
    // Setting only what differs leaves the list and the caret in the editing box undisturbed when
    // nothing changed. Any notifications these calls raise arrive while m_showing is set and are
    // dropped.
    if (plat::sendMessage(m_list, plat::LB_GETCURSEL) != selected) {
        plat::sendMessage(m_list, plat::LB_SETCURSEL, static_cast<plat::WPARAM>(selected));
    }
    if (plat::getWindowText(m_text) != table.editText()) plat::setWindowText(m_text, table.editText());
}

// Only the run of rows that differs is replaced (an edit touches one row, Add appends one), so a
// command on a long table costs what it changed, and the list keeps its scroll position. The rows last
// shown are kept as they were, so finding the change compares texts and builds no items.
void TableWindow::replaceItems(const std::vector<RcEntry>& rows) {
    std::vector<std::string>& old = m_shownRows;
    const std::size_t common = std::min(old.size(), rows.size());
    // prefix counts the equal leading rows and suffix the equal trailing rows; suffix stops at
    // common - prefix so the two runs never overlap. Editing row 4 of 10 gives prefix 4, suffix 5,
    // removed 1 and added 1, while appending to 10 rows gives prefix 10, suffix 0, removed 0 and
    // added 1.
    std::size_t prefix = 0;
    while (prefix < common && old[prefix] == rows[prefix].row()) ++prefix;
    std::size_t suffix = 0;
    while (suffix < common - prefix && old[old.size() - 1 - suffix] == rows[rows.size() - 1 - suffix].row()) ++suffix;
    const std::size_t removed = old.size() - prefix - suffix;
    const std::size_t added = rows.size() - prefix - suffix;
    if (removed == 0 && added == 0) return;

    // Redraw stays off while items change, so the list repaints once at the end rather than once
    // per item.
    plat::sendMessage(m_list, plat::WM_SETREDRAW, plat::FALSE);
    // For the edit above, 1 + 1 is not over 10 / 2 + 8 = 13, so the one item is swapped in place.
    if (removed + added > rows.size() / 2 + 8) {
        // Most of it changed (another file, another table): filling afresh is cheaper.
        const auto top = plat::sendMessage(m_list, plat::LB_GETTOPINDEX);
        plat::sendMessage(m_list, plat::LB_RESETCONTENT);
        for (const RcEntry& row : rows) {
            const std::string item = itemText(row);
            plat::sendMessage(m_list, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(item.c_str()));
        }
        plat::sendMessage(m_list, plat::LB_SETTOPINDEX, static_cast<plat::WPARAM>(top > 0 ? top : 0));
    } else {
        // Each deletion at prefix removes the next changed row, because the later rows move up.
        for (std::size_t i = 0; i < removed; ++i) plat::sendMessage(m_list, plat::LB_DELETESTRING, prefix);
        for (std::size_t i = 0; i < added; ++i) {
            const std::string item = itemText(rows[prefix + i]);
            plat::sendMessage(m_list, plat::LB_INSERTSTRING, prefix + i, reinterpret_cast<plat::LPARAM>(item.c_str()));
        }
    }
    plat::sendMessage(m_list, plat::WM_SETREDRAW, plat::TRUE);
    plat::invalidateRect(m_list, nullptr, true);
    // Either branch leaves the list equal to rows, and the same splice brings m_shownRows there
    // too, copying only the added rows' texts.
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(prefix), old.begin() + static_cast<std::ptrdiff_t>(prefix + removed));
    std::vector<std::string> inserted;
    inserted.reserve(added);
    for (std::size_t i = 0; i < added; ++i) inserted.push_back(rows[prefix + i].row());
    old.insert(old.begin() + static_cast<std::ptrdiff_t>(prefix), std::make_move_iterator(inserted.begin()),
               std::make_move_iterator(inserted.end()));
}

void TableWindow::layout() {
    if (m_panel == 0) return;
    plat::Rect area;
    plat::getClientRect(m_hwnd, area);
    plat::moveWindow(m_panel, 0, 0, area.width(), area.height());
    // mapDialogRect turns 4 by 8 dialog units into pixels; if it gives 6 by 13, px(4) is 6 and
    // py(14) is 14 * 13 / 8 = 22.
    plat::Rect unit{0, 0, 4, 8};  // one character: pixels per 4 dialog units across, 8 down
    plat::mapDialogRect(m_panel, unit);
    auto px = [&](int du) { return du * unit.right / 4; };
    auto py = [&](int du) { return du * unit.bottom / 8; };
    // The width never drops below the button row (5 * 50 + 4 * 4 = 266 units), the buttons never
    // rise above 80 units, and the list keeps at least 16 units of height. Shrinking the window
    // therefore cannot push the items over one another.
    const int width = std::max(area.width() - 2 * px(kMargin), px(5 * kButtonWidth + 4 * kGap));
    const int buttonsTop = std::max(area.height() - py(kMargin + kButtonHeight), py(80));
    const int textTop = buttonsTop - py(kGap + kTextHeight);
    const int listTop = py(kMargin + kHeadingHeight + 2);
    plat::moveWindow(m_list, px(kMargin), listTop, width, std::max(textTop - py(kGap) - listTop, py(16)));
    // The "Setting" column of the list starts under its heading. The list counts its tab stops in the
    // system's dialog units, not in this dialog's, and its text starts inside its border.
    const int listBase = std::max(1, static_cast<int>(plat::LOWORD(static_cast<plat::DWORD>(plat::getDialogBaseUnits()))));
    // With px(44) = 66 pixels, the inset of 3 and a system base width of 8, the stop is (66 - 3) *
    // 4 / 8 = 31.
    int stop = std::max(1, (px(kNumberColumn) - kListTextInset) * 4 / listBase);
    plat::sendMessage(m_list, plat::LB_SETTABSTOPS, 1, reinterpret_cast<plat::LPARAM>(&stop));
    plat::moveWindow(m_text, px(kMargin), textTop, width, py(kTextHeight));
    for (int i = 0; i < 5; ++i) {
        plat::moveWindow(button(i), px(kMargin + i * (kButtonWidth + kGap)), buttonsTop, px(kButtonWidth), py(kButtonHeight));
    }
}

plat::LRESULT TableWindow::panelMessage(plat::HWND dlg, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) {
    // This message arrives during createDialog inside WM_CREATE, so the handles are set before the
    // constructor checks m_panel.
    if (msg == plat::WM_INITDIALOG) {
        m_panel = dlg;
        m_list = plat::getDlgItem(dlg, kListId);
        m_text = plat::getDlgItem(dlg, kTextId);
        return plat::FALSE;
    }
    if (msg != plat::WM_COMMAND || m_showing) return plat::FALSE;
    const int id = plat::LOWORD(static_cast<plat::DWORD>(wParam));
    const plat::WORD code = plat::HIWORD(static_cast<plat::DWORD>(wParam));
    if (id == kListId && code == plat::LBN_SELCHANGE) {
        // The list holds one item per row in table order, so its selection index is the row index.
        m_owner.rowSelected(*this, static_cast<int>(plat::sendMessage(m_list, plat::LB_GETCURSEL)));
        return plat::TRUE;
    }
    if (id == kTextId && code == plat::EN_CHANGE) {
        m_owner.editTextChanged(*this, plat::getWindowText(m_text));
        return plat::TRUE;
    }
    // The index is the id minus kFirstButtonId, in kButtonCaptions order, so id 23 is Update.
    if (id >= kFirstButtonId && id < kFirstButtonId + 5 && code == plat::BN_CLICKED) {
        m_owner.buttonPressed(*this, id - kFirstButtonId);
        return plat::TRUE;
    }
    return plat::FALSE;
}

plat::LRESULT TableWindow::procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    auto* self = static_cast<TableWindow*>(plat::getProp(hwnd, kSelfProperty));
    // Only a WM_CREATE for a window the constructor is making binds an object. Messages before
    // that, or for a window without the property, go to defMDIChildProc.
    if (self == nullptr && g_creating != nullptr && msg == plat::WM_CREATE) {
        self = g_creating;
        self->m_hwnd = hwnd;
        plat::setProp(hwnd, kSelfProperty, self);
        plat::DialogTemplate tpl = panelTemplate();
        plat::createDialog(tpl, hwnd, [self](plat::HWND dlg, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
            return self->panelMessage(dlg, m, w, l);
        });
        // Returning -1 when the panel failed lets the constructor see either no window or no
        // panel, and it throws in both cases.
        return self->m_panel != 0 ? 0 : -1;
    }
    if (self == nullptr) return plat::defMDIChildProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case plat::WM_SIZE: {
            // Default handling runs first; layout is skipped while the window is minimized.
            const plat::LRESULT r = plat::defMDIChildProc(hwnd, msg, wParam, lParam);
            if (wParam != plat::SIZE_MINIMIZED) self->layout();
            return r;
        }
        case plat::WM_MDIACTIVATE:
            // lParam is the child being activated: when it is this one, the owner is told;
            // otherwise this window is losing the front.
            if (static_cast<plat::HWND>(lParam) == hwnd) {
                self->m_owner.tableActivated(*self);
            } else if (plat::HWND f = plat::getFocus(); f != 0 && plat::isChild(self->m_panel, f)) {
                // Losing the front: the item that had the keyboard gets it back on return.
                self->m_lastFocus = f;
            }
            return 0;
        case plat::WM_SETFOCUS: {
            plat::defMDIChildProc(hwnd, msg, wParam, lParam);
            // A remembered item that was destroyed or is no longer on the panel is not used; the
            // list takes the focus instead.
            const plat::HWND back = plat::isWindow(self->m_lastFocus) && plat::isChild(self->m_panel, self->m_lastFocus)
                                        ? self->m_lastFocus
                                        : self->m_list;
            plat::setFocus(back);
            return 0;
        }
        case plat::WM_CLOSE:
            // WM_CLOSE is not passed on, so the window stays open unless the owner removes it.
            self->m_owner.closeRequested(*self);
            return 0;
        case plat::WM_DESTROY:
            plat::removeProp(hwnd, kSelfProperty);
            // Clearing the handles tells the destructor and layout() that the window is gone.
            self->m_hwnd = 0;
            self->m_panel = 0;
            break;
        default: break;
    }
    return plat::defMDIChildProc(hwnd, msg, wParam, lParam);
}

}  // namespace tramlex
