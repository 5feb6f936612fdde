#pragma once
// The common dialogs as windows on the dialog manager: open, save and printer set-up, and the windows
// of the network connect and disconnect dialogs. Each is answerable without a person through the
// modal answer handler (app.onDialog in scripts) by its named fields:
//
//   open / save    "Name" (text), "Files", "Folders" (lists), "Types", "Drives" (choices)
//   printer set-up "OutputFile" (text), "Paper", "Orientation", "Resolution" (choices)
//   network        "Drive" (text), "FreeDrives" (list), "Path" (text); "Connected" (list)
//
// A headless answer sets fields and presses a button once: a name the dialog refuses (a missing file,
// a bad name) shows its message box, then the dialog ends as Cancel.

#include <string>

#include "platform/cdlg/file_dialog.h"
#include "platform/types.h"

namespace plat::cdlg {

// The chosen DOS path, or "" when the user cancelled.
std::string getOpenFileName(const FileDialogOptions& options, HWND owner = 0);
std::string getSaveFileName(FileDialogOptions options, HWND owner = 0);
// True when OK stored new print settings.
bool printSetupDialog(HWND owner = 0);

// Puts the network dialogs' windows behind WNetConnectionDialog and WNetDisconnectDialog (done once
// when the platform library loads; tests that link the areas statically call it themselves).
void installNetworkDialogWindows();

} // namespace plat::cdlg
