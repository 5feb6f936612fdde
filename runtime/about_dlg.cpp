/*
 * Builds the about box's caption and text from the product name, the build-stamped version and,
 * when asked, the runtime-library line, and shows them as an informational message box with one OK
 * button.
 */
#include "runtime/about_dlg.h"

#include "platform/ui/message_box.h"

namespace rt {

const char* productVersion()
{
    return QUILLON_VERSION;
}

CKvAboutDlg::CKvAboutDlg(plat::HWND parent, bool showLibrary) : m_parent(parent), m_showLibrary(showLibrary) {}

std::string CKvAboutDlg::caption() const
{
    return std::string("About ") + kProductName;
}

std::string CKvAboutDlg::text() const
{
    std::string t = std::string(kProductName) + "\nVersion " + productVersion();
    if (m_showLibrary) t += "\nRuntime library ZB32R60 (libzb32r60.so)";
    return t;
}

int CKvAboutDlg::DoModal()
{
    return plat::messageBox(m_parent, text(), caption(), plat::MB_OK | plat::MB_ICONINFORMATION);
}

} // namespace rt
