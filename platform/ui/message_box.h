#pragma once
// The modal message box. It never hangs without a user: an answer handler can be plugged in, and
// without one the headless answer is the box's "give up" choice, logged on standard error.

#include "platform/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace plat {

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using MessageBoxHandler = std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;

// A shorthand over setModalHandler (modal_answer.h) for code that answers only message boxes:
// installs a modal handler that answers boxes with `handler` and leaves dialogs to their default
// (an empty function removes the modal handler). Returns what this function installed before.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);
// The answer given when nobody answers: Cancel where the box has it, else No, else the button that
// closing the box means (OK; Abort for abort/retry/ignore).
int defaultMessageBoxAnswer(UINT type);
// Asks the modal answer handler; without one, shows the box window when a person can answer (a display), else
// answers by default. An answer that is not one of the box's buttons is replaced by the default
// answer. The owner is disabled while the box is up.
int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
// The box window itself with its modal loop: a dialog ("#32770") of a STATIC text (id 0xFFFF) and one
// BUTTON per answer (ids IDOK…IDNO), waiting for input even when nobody can give it (callers decide
// whether to show it). Buttons by mouse or access key, Enter for the default button (MB_DEFBUTTONn,
// which has the focus), Tab and arrows between buttons, Escape and the close box for the box's "give
// up" answer. A WM_QUIT arriving meanwhile ends the box with that answer and stays queued for the
// caller's loop.
int showMessageBoxWindow(HWND owner, std::string_view text, std::string_view caption, UINT type);

} // namespace plat
