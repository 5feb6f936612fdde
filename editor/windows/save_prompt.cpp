#include "editor/windows/save_prompt.h"

#include <string>

#include "editor/model/rc_error.h"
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

bool confirmClose(RcProject& project, plat::HWND owner) {
    switch (savePrompt(project, owner)) {
        case SaveAnswer::No: return true;
        case SaveAnswer::Cancel: return false;
        case SaveAnswer::Yes: break;
    }
    // There is no Save As dialog yet to ask for a name, so Yes saves under the project's own name.
    if (project.fileName().empty()) {
        plat::messageBox(owner, "The project has no file name yet; save it with SaveRC first.", kApplicationTitle,
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    try {
        project.save(project.fileName());
        return true;
    } catch (const RcError& e) {
        plat::messageBox(owner, std::string("The project was not saved: ") + e.what(), kApplicationTitle,
                         plat::MB_OK | plat::MB_ICONSTOP);
        return false;
    }
}

}  // namespace tramlex
