/*
 * Builds the open/save, printer set-up and network connect/disconnect dialogs as templates on the
 * dialog manager, and drives each through a dialog procedure lambda that refers to local state.
 * The file dialog keeps its state in a FileDialogModel plus a drive list. Each control action
 * calls a model method, and then refreshFileLists redraws the name, folder and lists from the
 * model. OK goes through acceptFile, which feeds the type, drive and name controls into the model
 * and acts on the Outcome it returns. Printer set-up copies its controls into a PrintSetupModel
 * and ends only when that model accepts them. The network windows read and write a named-fields
 * map, and a namespace-scope initializer registers them as the network dialog handler during
 * static initialisation.
 */
#include "platform/cdlg/common_dialogs.h"

#include <memory>

#include "platform/cdlg/print_setup.h"
#include "platform/cdlg/template_parts.h"
#include "platform/net/connections.h"
#include "platform/net/net_dialogs.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace plat::cdlg {

namespace {

// ---- Item helpers ------------------------------------------------------------------------------

using parts::addButtons;
using parts::kChoice;
using parts::kList;
using parts::kText;
using parts::label;

// Empties the control first, so repeated refreshes replace the entries rather than add to them.
// `combo` picks the CB_ or LB_ message family.
void fillList(HWND dlg, int id, const std::vector<std::string>& items, bool combo)
{
    sendDlgItemMessage(dlg, id, combo ? CB_RESETCONTENT : LB_RESETCONTENT);
    for (const auto& item : items)
        sendDlgItemMessage(dlg, id, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

// Callers treat a negative result as "nothing selected" and check it before using the index.
int selection(HWND dlg, int id, bool combo)
{
    return static_cast<int>(sendDlgItemMessage(dlg, id, combo ? CB_GETCURSEL : LB_GETCURSEL));
}

// refreshFileLists and connectWindow pass the -1 that indexOf gives for "no match", so an
// unmatched value leaves no item selected.
void select(HWND dlg, int id, int index, bool combo)
{
    sendDlgItemMessage(dlg, id, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index));
}

// Asks for the item's length first, allocates one extra byte for the terminator, then trims back
// to the length. For example, an item "a.txt" gets a 6-byte buffer that is resized to 5. A
// negative index or a negative length gives "".
std::string itemText(HWND dlg, int id, int index, bool combo)
{
    if (index < 0) return {};
    const LRESULT len = sendDlgItemMessage(dlg, id, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (len < 0) return {};
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    sendDlgItemMessage(dlg, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(len));
    return text;
}

// Exact, case-sensitive match; returns the first index that matches, or -1 when none does.
int indexOf(const std::vector<std::string>& items, const std::string& item)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return static_cast<int>(i);
    return -1;
}

// ---- Open and save -----------------------------------------------------------------------------

enum FileIds { kName = 100, kFiles, kFolder, kFolders, kTypes, kDrives };

// The drives are read once per dialog, so a combo index maps straight to the same position in
// `drives`.
struct FileDialogRun {
    FileDialogModel model;
    std::vector<std::string> drives;
};

// The fourth string of each item ("Name", "Files", …) is the field name a headless answer
// addresses. The caption falls back to "Save As" or "Open" when no title is given.
DialogTemplate fileTemplate(const FileDialogOptions& o)
{
    DialogTemplate t;
    t.caption = !o.title.empty() ? o.title : (o.save ? "Save As" : "Open");
    t.style |= DS_CENTER;
    t.cx = 280;
    t.cy = 164;
    t.items = {
        label("File &name:", 6, 6, 90),
        {"EDIT", "", kName, "Name", kText, 6, 16, 110, 12},
        {"LISTBOX", "", kFiles, "Files", kList, 6, 32, 110, 82},
        label("&Folders:", 124, 6, 90),
        {"STATIC", "", kFolder, "", SS_LEFT, 124, 16, 92, 9},
        {"LISTBOX", "", kFolders, "Folders", kList, 124, 32, 92, 82},
        label("List files of &type:", 6, 120, 110),
        {"COMBOBOX", "", kTypes, "Types", kChoice, 6, 130, 110, 60},
        label("Dri&ves:", 124, 120, 92),
        {"COMBOBOX", "", kDrives, "Drives", kChoice, 124, 130, 92, 60},
    };
    addButtons(t, 224, 16);
    return t;
}

// Refills the file and folder lists from the model, but only reselects the type and drive combos;
// their entries were filled once at WM_INITDIALOG.
void refreshFileLists(HWND dlg, FileDialogRun& run)
{
    setDlgItemText(dlg, kName, run.model.name());
    setDlgItemText(dlg, kFolder, run.model.folder());
    fillList(dlg, kFiles, run.model.files(), false);
    fillList(dlg, kFolders, run.model.folders(), false);
    select(dlg, kTypes, run.model.typeIndex(), true);
    const std::string& folder = run.model.folder();
    // Rebuilds the drive item from the folder's letter, for example "C:\WORK" becomes "[-c-]". A
    // folder without a drive letter gives "", which usually matches nothing and so clears the
    // drive selection.
    const std::string current =
        folder.size() >= 2 && folder[1] == ':' ? std::string("[-") + static_cast<char>(std::tolower(folder[0])) + "-]" : "";
    select(dlg, kDrives, indexOf(run.drives, current), true);
}

// OK: the choices the user (or an answer) left in the type and drive lists count before the name.
void acceptFile(HWND dlg, FileDialogRun& run)
{
    const int type = selection(dlg, kTypes, true);
    // setType is called only on a real change, because it clears a typed wildcard pattern; an
    // unchanged type keeps that pattern in force.
    if (type >= 0 && type != run.model.typeIndex()) run.model.setType(type);
    const int drive = selection(dlg, kDrives, true);
    const std::string driveItem = drive >= 0 && drive < static_cast<int>(run.drives.size()) ? run.drives[drive] : "";
    const std::string& folder = run.model.folder();
    // driveItem[2] is the letter inside "[-x-]". The drive is opened only when it differs from the
    // current folder's drive, because openFolder would otherwise jump back to that drive's root.
    if (!driveItem.empty() && !(folder.size() >= 2 && std::tolower(folder[0]) == driveItem[2]))
        run.model.openFolder(driveItem);
    std::string name = getDlgItemText(dlg, kName);
    // An empty name field falls back to the text of the selected file.
    if (name.empty()) name = itemText(dlg, kFiles, selection(dlg, kFiles, false), false);
    run.model.setName(name);
    // AskOverwrite is settled by a Yes/No box through confirmOverwrite, which gives Done or Stay.
    // Error shows the model's message, and the dialog stays open.
    auto outcome = run.model.accept();
    const std::string caption = getWindowText(dlg);
    if (outcome == FileDialogModel::Outcome::AskOverwrite) {
        const bool yes = messageBox(dlg, run.model.message(), caption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
        outcome = run.model.confirmOverwrite(yes);
    } else if (outcome == FileDialogModel::Outcome::Error) {
        messageBox(dlg, run.model.message(), caption, MB_OK | MB_ICONEXCLAMATION);
    }
    // Every outcome other than Done redraws the lists, so a typed wildcard filter or a folder
    // entered by name shows at once.
    if (outcome == FileDialogModel::Outcome::Done) {
        endDialog(dlg, IDOK);
        return;
    }
    refreshFileLists(dlg, run);
}

// The lambda refers to `run`, which lives until dialogBox returns. The model's path is returned
// only when the dialog ended with IDOK; otherwise the result is "".
std::string runFileDialog(const FileDialogOptions& options, HWND owner)
{
    FileDialogRun run{FileDialogModel(options), {}};
    run.drives = run.model.drives();
    DLGPROC proc = [&run](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            // The type and drive lists are filled only here; later refreshes change just their
            // selection.
            fillList(dlg, kTypes, run.model.types(), true);
            fillList(dlg, kDrives, run.drives, true);
            refreshFileLists(dlg, run);
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            acceptFile(dlg, run);
        } else if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
        } else if (id == kFiles && code == LBN_SELCHANGE) {
            // A single click copies the clicked file's text into the name field, so OK then
            // accepts that file.
            setDlgItemText(dlg, kName, itemText(dlg, kFiles, selection(dlg, kFiles, false), false));
        } else if (id == kFiles && code == LBN_DBLCLK) {
            acceptFile(dlg, run);
        } else if (id == kFolders && code == LBN_DBLCLK) {
            // The folder is entered only when openFolder succeeds; the name is cleared so a name
            // from the old folder is not carried over.
            if (run.model.openFolder(itemText(dlg, kFolders, selection(dlg, kFolders, false), false))) {
                run.model.setName({});
                refreshFileLists(dlg, run);
            }
        } else if (id == kTypes && code == CBN_SELCHANGE) {
            run.model.setType(selection(dlg, kTypes, true));
            refreshFileLists(dlg, run);
        } else if (id == kDrives && code == CBN_SELCHANGE) {
            const int drive = selection(dlg, kDrives, true);
            // Bounds-checks the index against `drives` before opening, because the combo may
            // report no selection.
            if (drive >= 0 && drive < static_cast<int>(run.drives.size()) && run.model.openFolder(run.drives[drive]))
                refreshFileLists(dlg, run);
        } else {
            // Commands not handled here return FALSE, which leaves them to the dialog manager.
            return FALSE;
        }
        return TRUE;
    };
    const LRESULT result = dialogBox(fileTemplate(options), owner, proc);
    return result == IDOK ? run.model.path() : std::string();
}

// ---- Printer set-up ----------------------------------------------------------------------------

enum PrintIds { kOutput = 200, kPaper, kOrientation, kResolution };

// The fourth strings ("OutputFile", "Paper", …) are the field names a headless answer uses.
DialogTemplate printTemplate()
{
    DialogTemplate t;
    t.caption = "Print Setup";
    t.style |= DS_CENTER;
    t.cx = 230;
    t.cy = 100;
    t.items = {
        label("Output &file:", 6, 8, 60),
        {"EDIT", "", kOutput, "OutputFile", kText, 70, 6, 100, 12},
        label("&Paper:", 6, 26, 60),
        {"COMBOBOX", "", kPaper, "Paper", kChoice, 70, 24, 100, 50},
        label("&Orientation:", 6, 44, 60),
        {"COMBOBOX", "", kOrientation, "Orientation", kChoice, 70, 42, 100, 50},
        label("&Resolution:", 6, 62, 60),
        {"COMBOBOX", "", kResolution, "Resolution", kChoice, 70, 60, 100, 60},
    };
    addButtons(t, 176, 6);
    return t;
}

// ---- Network connections -----------------------------------------------------------------------

enum NetIds { kDrive = 300, kFreeDrives, kPath, kConnected };

// Pre-fills the Drive and Path edits from `fields` and writes both back only on OK, so Cancel
// leaves the map untouched.
bool connectWindow(net::DialogFields& fields)
{
    DialogTemplate t;
    t.caption = "Connect Network Drive";
    t.style |= DS_CENTER;
    t.cx = 250;
    t.cy = 96;
    t.items = {
        label("&Drive:", 6, 8, 40),
        {"EDIT", "", kDrive, "Drive", kText, 50, 6, 40, 12},
        {"LISTBOX", "", kFreeDrives, "FreeDrives", kList, 50, 22, 40, 66},
        label("&Path:", 98, 8, 40),
        {"EDIT", "", kPath, "Path", kText, 98, 20, 90, 12},
    };
    addButtons(t, 194, 6);
    const auto free = net::freeDriveLetters();
    DLGPROC proc = [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            setDlgItemText(dlg, kDrive, fields["Drive"]);
            fillList(dlg, kFreeDrives, free, false);
            // Highlights the free letter that equals the preset drive text exactly, or nothing
            // when there is no match.
            select(dlg, kFreeDrives, indexOf(free, fields["Drive"]), false);
            setDlgItemText(dlg, kPath, fields["Path"]);
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (id == kFreeDrives && code == LBN_SELCHANGE) {
            // Picking a free drive copies its text into the Drive edit, and OK reads the value
            // from there.
            setDlgItemText(dlg, kDrive, itemText(dlg, kFreeDrives, selection(dlg, kFreeDrives, false), false));
        } else if (id == IDOK) {
            fields["Drive"] = getDlgItemText(dlg, kDrive);
            fields["Path"] = getDlgItemText(dlg, kPath);
            endDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
        } else {
            return FALSE;
        }
        return TRUE;
    };
    return dialogBox(t, 0, proc) == IDOK;
}

// Lists each connection as its letter, ": " and the remote name, for example "F: remote". OK
// stores the first two characters ("F:") as "Drive", or "" when nothing is selected.
bool disconnectWindow(net::DialogFields& fields)
{
    DialogTemplate t;
    t.caption = "Disconnect Network Drive";
    t.style |= DS_CENTER;
    t.cx = 250;
    t.cy = 90;
    t.items = {
        label("&Connected drives:", 6, 6, 120),
        {"LISTBOX", "", kConnected, "Connected", kList, 6, 18, 180, 66},
    };
    addButtons(t, 194, 6);
    std::vector<std::string> connected;
    for (const auto& e : net::readConnections()) connected.push_back(std::string(1, e.letter) + ": " + e.remoteName);
    DLGPROC proc = [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            fillList(dlg, kConnected, connected, false);
            // The first connection starts selected, so pressing OK without a choice disconnects
            // it.
            select(dlg, kConnected, connected.empty() ? -1 : 0, false);
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            const int chosen = selection(dlg, kConnected, false);
            fields["Drive"] = chosen >= 0 && chosen < static_cast<int>(connected.size()) ? connected[chosen].substr(0, 2) : "";
            endDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
        } else {
            return FALSE;
        }
        return TRUE;
    };
    return dialogBox(t, 0, proc) == IDOK;
}

// Registers the network windows during static initialisation. The flag itself is never read.
[[maybe_unused]] const bool g_installed = [] {
    installNetworkDialogWindows();
    return true;
}();

} // namespace

// Forces Open mode on a copy, so the caller's options are not changed.
std::string getOpenFileName(const FileDialogOptions& options, HWND owner)
{
    FileDialogOptions o = options;
    o.save = false;
    return runFileDialog(o, owner);
}

// Takes the options by value so it can set Save mode without touching the caller's copy.
std::string getSaveFileName(FileDialogOptions options, HWND owner)
{
    options.save = true;
    return runFileDialog(options, owner);
}

// Control values are copied into the model on OK. When accept refuses them, a message box shows
// why and the dialog stays open.
bool printSetupDialog(HWND owner)
{
    PrintSetupModel model;
    DLGPROC proc = [&model](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            setDlgItemText(dlg, kOutput, model.outputFile);
            fillList(dlg, kPaper, PrintSetupModel::paperNames(), true);
            fillList(dlg, kOrientation, PrintSetupModel::orientationNames(), true);
            fillList(dlg, kResolution, PrintSetupModel::resolutionNames(), true);
            select(dlg, kPaper, model.paper, true);
            select(dlg, kOrientation, model.orientation, true);
            select(dlg, kResolution, model.resolution, true);
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            model.outputFile = getDlgItemText(dlg, kOutput);
            model.paper = selection(dlg, kPaper, true);
            model.orientation = selection(dlg, kOrientation, true);
            model.resolution = selection(dlg, kResolution, true);
            // The dialog ends as IDOK only after the model accepts the values, so a true result
            // means accept succeeded.
            if (model.accept()) endDialog(dlg, IDOK);
            else messageBox(dlg, model.message(), getWindowText(dlg), MB_OK | MB_ICONEXCLAMATION);
        } else if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
        } else {
            return FALSE;
        }
        return TRUE;
    };
    return dialogBox(printTemplate(), owner, proc) == IDOK;
}

// Only "WNetConnectionDialog" gets the connect window; every other dialog name gets the disconnect
// window.
void installNetworkDialogWindows()
{
    net::setNetDialogHandler([](std::string_view dialog, net::DialogFields& fields) {
        return dialog == "WNetConnectionDialog" ? connectWindow(fields) : disconnectWindow(fields);
    });
}

} // namespace plat::cdlg
