#pragma once
// The question about unsaved changes, asked before the project is let go, and the main window's use of
// it when the user closes the window.

#include "editor/model/rc_project.h"
#include "platform/types.h"

namespace tramlex {

enum class SaveAnswer { Yes, No, Cancel };

inline constexpr const char* kApplicationTitle = "Tramlex";
inline constexpr const char* kSavePromptText = "File has Changed.  Save Now!";

// Asks "File has Changed.  Save Now!" (Yes, No, Cancel, a question icon) when the project is dirty; a
// clean project counts as No without a question.
SaveAnswer savePrompt(const RcProject& project, plat::HWND owner);

// The user closes the main window: true lets it close. Yes saves the project under its own name and
// closes; a project without a name, or a save that fails (reported in a box), keeps the window open so
// nothing is lost. No closes, Cancel keeps it open.
bool confirmClose(RcProject& project, plat::HWND owner);

}  // namespace tramlex
