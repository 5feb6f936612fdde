#pragma once
// The connect and disconnect dialogs: what each shows, what its OK does, and who answers it.
//
// A dialog is a set of named fields. The connect dialog offers "Drive" (preset to the first free
// letter), "FreeDrives" (the free letters, "D:;E:;…") and "Path" (the "\\server\share" to connect);
// the disconnect dialog offers "Drive" (preset to the first connected letter) and "Connected" (the
// connected drives, "F: \\srv\pub;…"). An answer handler fills the fields and says OK or Cancel:
// the dialog manager's window when one is installed, a test or a headless script otherwise.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace plat::net {

using DialogFields = std::map<std::string, std::string>;
// `dialog` is "WNetConnectionDialog" or "WNetDisconnectDialog"; returns false for Cancel.
using NetDialogHandler = std::function<bool(std::string_view dialog, DialogFields& fields)>;
// Installs the answer handler (nullptr removes it); returns the previous one.
NetDialogHandler setNetDialogHandler(NetDialogHandler handler);

// Letters A: … Z: that no drive uses, in order.
std::vector<std::string> freeDriveLetters();

DialogFields connectDialogFields();
// OK of the connect dialog: connects fields "Drive" to "Path" (password left to the user's default).
DWORD acceptConnectDialog(const DialogFields& fields);
DialogFields disconnectDialogFields();
// OK of the disconnect dialog: cancels the connection of field "Drive", not forcing it.
DWORD acceptDisconnectDialog(const DialogFields& fields);

// 0 after a connection was made or cancelled, 1223 when the user cancelled (or nobody answers),
// 87 for a resource type other than disk (1), else the error of the connection call.
DWORD WNetConnectionDialog(std::uint32_t owner, DWORD type);
DWORD WNetDisconnectDialog(std::uint32_t owner, DWORD type);

} // namespace plat::net
