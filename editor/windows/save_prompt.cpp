/*
 * Asks about unsaved changes only when the project is dirty, mapping Yes and No to their answers
 * and any other message box result to Cancel.
 */
#include "editor/windows/save_prompt.h"

#include "platform/ui/message_box.h"

namespace tramlex {

SaveAnswer savePrompt(const RcProject& project, plat::HWND owner) {
    if (!project.dirty()) return SaveAnswer::No;
    switch (plat::messageBox(owner, kSavePromptText, kApplicationTitle, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION)) {
        case plat::IDYES: return SaveAnswer::Yes;
        case plat::IDNO: return SaveAnswer::No;
        default: return SaveAnswer::Cancel;
    }
}

}  // namespace tramlex
