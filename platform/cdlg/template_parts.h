#pragma once
// Pieces every common dialog's template is made of: item styles, a label, and the OK / Cancel pair.
// Internal to platform/cdlg.

#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace plat::cdlg::parts {

inline constexpr DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT;
inline constexpr DWORD kChoice = CBS_DROPDOWNLIST | WS_TABSTOP;
inline constexpr DWORD kText = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

inline DialogItem label(std::string text, int x, int y, int cx)
{
    return {"STATIC", std::move(text), -1, "", SS_LEFT, x, y, cx, 9};
}

// OK (the default) above Cancel, in a column starting at x, y.
inline void addButtons(DialogTemplate& t, int x, int y)
{
    t.items.push_back({"BUTTON", "OK", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, x, y, 50, 14});
    t.items.push_back({"BUTTON", "Cancel", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, x, y + 18, 50, 14});
}

} // namespace plat::cdlg::parts
