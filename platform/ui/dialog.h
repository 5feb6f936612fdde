#pragma once
// Dialogs: windows of class "#32770" built from a template given in code, modal (dialogBox, whose
// loop runs only when a person can answer) or modeless (createDialog, whose keys the caller's loop
// hands to isDialogMessage), the dialog procedure with defDlgProc behind it, and the dialog keys:
// Tab and Shift+Tab over WS_TABSTOP items, arrows inside a WS_GROUP group, Enter for the default
// button, Escape for IDCANCEL and Alt+mnemonic (or the mnemonic alone where the focus takes no
// characters).

#include "platform/types.h"
#include "platform/ui/message_box.h" // IDOK, IDCANCEL …
#include "platform/ui/window.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// Offsets of the dialog's window data (getWindowLong / setWindowLong).
constexpr int DWL_MSGRESULT = 0; // what a message the procedure handled answers
constexpr int DWL_USER = 8;
constexpr int DLGWINDOWEXTRA = 30;

// The dialog procedure: returns nonzero when it handled the message (the answer is then
// DWL_MSGRESULT, except for WM_INITDIALOG, WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM and
// WM_CHARTOITEM, which answer the returned value itself), zero to leave it to defDlgProc.
// WM_INITDIALOG gets the first focus candidate in wParam and answers TRUE to have it focused.
using DLGPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// One item: its class by name, text, id, a name for headless answers, style and rectangle in
// dialog units. Items are visible children; WS_CHILD | WS_VISIBLE are added.
struct DialogItem {
    std::string className;
    std::string text;
    int id = 0;
    std::string name;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD exStyle = 0;
};

struct DialogTemplate {
    std::string caption;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = 0;
    int x = 0; // dialog units, relative to the owner's top-left (or the screen) unless DS_CENTER
    int y = 0;
    int cx = 0;
    int cy = 0;
    // The dialog font: 8-point "MS Sans Serif" (a pinned sans-serif face) unless set.
    std::string fontFace;
    int pointSize = 0;
    std::vector<DialogItem> items;
};

// Creates a modeless dialog (shown when the template has WS_VISIBLE). 0 when an item's class is
// not registered (nothing is created then, and the reason goes to standard error) or the
// procedure refused WM_INITDIALOG's window by destroying it.
HWND createDialog(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM initParam = 0);
// Runs a modal dialog: the owner is disabled until it ends. Answers the endDialog result, -1 when
// the dialog cannot be created. Without a person to ask, the modal answer handler answers
// (see modal_answer.h); no loop waits for input then.
LRESULT dialogBox(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM initParam = 0);
// Ends a modal dialog with a result (the window goes when its loop returns); destroys nothing
// for a modeless one, which its owner destroys.
bool endDialog(HWND dlg, LRESULT result);
// Handles msg when it is for dlg or one of its items (dialog keys included); true when it did
// (the message must then not be dispatched again).
bool isDialogMessage(HWND dlg, MSG& msg);
LRESULT defDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

HWND getDlgItem(HWND dlg, int id);
LRESULT sendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool setDlgItemText(HWND dlg, int id, std::string_view text);
std::string getDlgItemText(HWND dlg, int id);
bool setDlgItemInt(HWND dlg, int id, int value);
// The item's text as a whole decimal number; ok (when given) says whether it was one.
int getDlgItemInt(HWND dlg, int id, bool* ok = nullptr);
bool checkDlgButton(HWND dlg, int id, UINT check);
UINT isDlgButtonChecked(HWND dlg, int id);
// Checks `check` and clears the other buttons with ids first..last.
bool checkRadioButton(HWND dlg, int first, int last, int check);
// Dialog units to pixels by the dialog's font (x * average width / 4, y * height / 8).
bool mapDialogRect(HWND dlg, Rect& rect);
// The next (or previous) enabled, visible WS_TABSTOP item after ctl, wrapping.
HWND getNextDlgTabItem(HWND dlg, HWND ctl, bool previous);
// The next (or previous) enabled, visible item of ctl's WS_GROUP group, wrapping inside it.
HWND getNextDlgGroupItem(HWND dlg, HWND ctl, bool previous);
// The name an item had in its template ("" for none).
std::string dialogItemName(HWND item);

namespace ui::controls {
bool registerDialogClass();
}

} // namespace plat
