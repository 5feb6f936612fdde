#pragma once
// CKvAboutDlg: the about box every control's AboutBox shows. It is the ui layer's modal message box
// (so headless runs answer it through the message-box answer handler at once), captioned "About" plus
// the product name, with the product name and version and, when asked, the runtime library's line.

#include "platform/types.h"

#include <string>

namespace rt {

inline constexpr const char* kProductName = "Quillon Controls for Linux";
// The version the build stamps (the project's version).
const char* productVersion();

class CKvAboutDlg {
public:
    // `showLibrary`: add the line naming the runtime library and its file.
    CKvAboutDlg(plat::HWND parent, bool showLibrary);

    std::string caption() const;
    std::string text() const;
    // Shows the box modally over the parent (disabled meanwhile); returns the button that closed it.
    int DoModal();

private:
    plat::HWND m_parent;
    bool m_showLibrary;
};

} // namespace rt
