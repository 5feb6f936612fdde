#pragma once
// The question about unsaved changes, asked before the project is let go (New, Open, Exit).

#include "editor/model/rc_project.h"
#include "platform/types.h"

namespace tramlex {

enum class SaveAnswer { Yes, No, Cancel };

inline constexpr const char* kApplicationTitle = "Tramlex";
inline constexpr const char* kSavePromptText = "File has Changed.  Save Now!";

// Asks "File has Changed.  Save Now!" (Yes, No, Cancel, a question icon) when the project is dirty; a
// clean project counts as No without a question.
SaveAnswer savePrompt(const RcProject& project, plat::HWND owner);

}  // namespace tramlex
