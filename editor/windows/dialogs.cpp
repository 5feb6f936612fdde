/*
 * Builds the editor's three modal dialogs from in-memory templates and runs each one through
 * dialogBox. A lambda serves as the dialog procedure and writes its result into variables captured
 * from the calling function. Select Country fills its list at WM_INITDIALOG and takes the
 * selection on OK or a double click. Rc Info lays out one label and one edit per version field,
 * and at WM_INITDIALOG it swaps the procedure of the two version edits for a filter of typed
 * characters. When OK copies changed values back, maskedValue turns what such a field holds into
 * the stored form.
 */
#include "editor/windows/dialogs.h"

#include <array>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace tramlex {
namespace {

using namespace plat;

constexpr int kListId = 100;
// The row is added to the base, so row 3's field has id 303; WM_INITDIALOG and OK find the fields
// again by this sum.
constexpr int kLabelId = 200;   // + row
constexpr int kFieldId = 300;   // + row
constexpr std::size_t kFileVersionRow = 2;
constexpr std::size_t kProductVersionRow = 7;
// Passed to EM_LIMITTEXT so that a field holds no more characters than the shown mask.
constexpr int kMaskedLength = 11;  // "00.00.00.00"

bool isMaskedRow(std::size_t row) { return row == kFileVersionRow || row == kProductVersionRow; }

// The masked fields are EDIT fields that refuse what the mask would not take; editing keys (Backspace,
// Ctrl+A/C/V/X/Z) pass, and a paste is brought back to form when the dialog stores it.
WNDPROC g_editProcedure = nullptr;

LRESULT maskedProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Characters below 0x20 are what Backspace and the Ctrl combinations send as WM_CHAR, so they
    // pass; any other character that maskedAccepts refuses is swallowed by returning 0 before the
    // EDIT procedure sees it.
    if (msg == WM_CHAR && wParam >= 0x20 && !maskedAccepts(static_cast<char32_t>(wParam))) return 0;
    return callWindowProc(g_editProcedure, hwnd, msg, wParam, lParam);
}

void makeMasked(HWND field) {
    // setWindowProc hands back the procedure it replaced. The first one kept serves every masked
    // field, since each of them is an EDIT.
    WNDPROC previous = setWindowProc(field, &maskedProcedure);
    if (g_editProcedure == nullptr) g_editProcedure = previous;
    sendMessage(field, EM_LIMITTEXT, kMaskedLength);
}

}  // namespace

bool maskedAccepts(char32_t ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == ' '; }

std::string maskedValue(std::string_view typed) {
    // Also catches an empty string, because find_first_not_of then gives npos.
    if (typed.find_first_not_of(" .") == std::string_view::npos) return {};
    // With points the groups lie between them (a blank is an unfilled place, as the mask shows it);
    // without, runs of blanks part them, as the mask "99 99 99 99" is typed.
    const bool pointed = typed.find('.') != std::string_view::npos;
    std::array<std::string, 4> groups;
    std::size_t group = 0;
    bool inGroup = false;
    for (char c : typed) {
        const bool separator = pointed ? c == '.' : c == ' ';
        if (separator) {
            // Without points a blank advances only after a group has begun, so runs of blanks and
            // leading blanks count once or not at all. A fourth separator ends the scan:
            // "1.2.3.4.5" ignores the 5.
            if ((pointed || inGroup) && ++group == groups.size()) break;
            inGroup = false;
            continue;
        }
        inGroup = true;
        // Non-digits inside a group mark it as begun but are not kept.
        if (c >= '0' && c <= '9' && groups[group].size() < 2) groups[group] += c;
    }
    std::string value;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) value += '.';
        // Zeros go in front, so "5" in a group becomes "05" and an empty group becomes "00".
        value.append(2 - groups[i].size(), '0');
        value += groups[i];
    }
    return value;
}

std::string selectCountry(HWND owner, const std::vector<std::string>& languages) {
    DialogTemplate tpl;
    tpl.caption = std::string(kSelectCountryCaption);
    tpl.style |= DS_CENTER;
    tpl.cx = 160;
    tpl.cy = 140;
    tpl.items = {
        {"LISTBOX", "", kListId, "List1", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 6, 6, 148,
         108},
        {"BUTTON", "OK", IDOK, "Command1(0)", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 30, 120, 50, 14},
        {"BUTTON", "Cancel", IDCANCEL, "Command1(1)", BS_PUSHBUTTON | WS_TABSTOP, 86, 120, 50, 14},
    };
    std::string chosen;
    auto take = [&](HWND dlg) {
        const HWND list = getDlgItem(dlg, kListId);
        // LB_GETCURSEL gives a negative value when nothing is selected. The bounds check then
        // leaves `chosen` empty and the dialog ends with IDCANCEL.
        const auto index = sendMessage(list, LB_GETCURSEL);
        if (index >= 0 && static_cast<std::size_t>(index) < languages.size()) chosen = languages[static_cast<std::size_t>(index)];
        endDialog(dlg, chosen.empty() ? IDCANCEL : IDOK);
    };
    dialogBox(tpl, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            const HWND list = getDlgItem(dlg, kListId);
            // Redraw stays off while names are added, so the list repaints once rather than after
            // each name.
            sendMessage(list, WM_SETREDRAW, FALSE);
            for (const std::string& name : languages) sendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            sendMessage(list, WM_SETREDRAW, TRUE);
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        // A double click in the list acts as OK on the clicked row.
        if (id == IDOK || (id == kListId && code == LBN_DBLCLK)) {
            take(dlg);
        } else if (id == IDCANCEL) {
            chosen.clear();
            endDialog(dlg, IDCANCEL);
        }
        return TRUE;
    });
    return chosen;
}

bool editProjectInfo(HWND owner, VersionFields& fields) {
    DialogTemplate tpl;
    tpl.caption = std::string(kInfoCaption);
    tpl.style |= DS_CENTER;
    tpl.cx = 230;
    // Rows step 16 units from y = 6, and the height leaves room for eight rows plus the buttons.
    tpl.cy = 8 * 16 + 30;
    int maskedIndex = 0;
    for (std::size_t row = 0; row < fields.size(); ++row) {
        const int y = 6 + static_cast<int>(row) * 16;
        const int r = static_cast<int>(row);
        tpl.items.push_back({"STATIC", fields[row].label, kLabelId + r, "Label1(" + std::to_string(row) + ")",
                             SS_LEFT | SS_NOPREFIX, 6, y + 2, 76, 8});
        // maskedIndex advances only on masked rows, so their names count in row order.
        const std::string name = isMaskedRow(row) ? "Masked1(" + std::to_string(maskedIndex++) + ")"
                                                  : "Text1(" + std::to_string(row) + ")";
        tpl.items.push_back({"EDIT", fields[row].value, kFieldId + r, name,
                             ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | (row == 0 ? WS_GROUP : 0), 84, y,
                             isMaskedRow(row) ? 60 : 140, 12});
    }
    const int buttonsY = 6 + 8 * 16 + 4;
    tpl.items.push_back({"BUTTON", "OK", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 110, buttonsY, 50, 14});
    tpl.items.push_back({"BUTTON", "Cancel", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 166, buttonsY, 50, 14});

    bool stored = false;
    dialogBox(tpl, owner, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            // The template creates plain EDITs; the filter is installed here, before any input can
            // arrive.
            makeMasked(getDlgItem(dlg, kFieldId + static_cast<int>(kFileVersionRow)));
            makeMasked(getDlgItem(dlg, kFieldId + static_cast<int>(kProductVersionRow)));
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            // Only what the user changed is stored: a value read from a file in another form stays
            // exactly as it was unless the user edits it.
            for (std::size_t row = 0; row < fields.size(); ++row) {
                std::string now = getDlgItemText(dlg, kFieldId + static_cast<int>(row));
                if (now == fields[row].value) continue;
                fields[row].value = isMaskedRow(row) ? maskedValue(now) : std::move(now);
                // Set only when some field differed, so OK with no edits returns false, just as
                // Cancel does.
                stored = true;
            }
            endDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
        }
        return TRUE;
    });
    return stored;
}

void showAbout(HWND owner) {
    DialogTemplate tpl;
    tpl.caption = std::string(kAboutCaption);
    tpl.style |= DS_CENTER;
    tpl.cx = 160;
    tpl.cy = 60;
    tpl.items = {
        {"STATIC", std::string(kAboutText), -1, "Version", SS_CENTER | SS_NOPREFIX, 6, 12, 148, 10},
        {"BUTTON", "OK", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 36, 50, 14},
    };
    dialogBox(tpl, owner, [](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) return TRUE;
        if (msg == WM_COMMAND) {
            const int id = LOWORD(static_cast<DWORD>(wParam));
            // Escape arrives as IDCANCEL, so both it and OK close the box.
            if (id == IDOK || id == IDCANCEL) endDialog(dlg, id);
            return TRUE;
        }
        return FALSE;
    });
}

}  // namespace tramlex
