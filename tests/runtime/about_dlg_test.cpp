/*
 * Checks the About box by swapping in a recording message-box handler, then restoring the previous
 * handler before any assertion runs. The handler counts calls, records the owner, text and
 * caption, requires a plain OK box and answers IDOK.
 */
#include "runtime/about_dlg.h"

#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutDialog, IsAModalBoxWithTheProductNameAndVersion)
{
    std::string seenText, seenCaption;
    // Seeded with 99, so the later check for 0 proves the handler really received the dialog's
    // null owner.
    plat::HWND seenOwner = 99;
    int calls = 0;
    auto previous = plat::setMessageBoxHandler([&](plat::HWND owner, const std::string& text, const std::string& caption, plat::UINT type) {
        ++calls;
        seenOwner = owner;
        seenText = text;
        seenCaption = caption;
        EXPECT_EQ(type & plat::MB_TYPEMASK, plat::MB_OK);
        return plat::IDOK;
    });
    EXPECT_EQ(rt::CKvAboutDlg(0, true).DoModal(), plat::IDOK);
    plat::setMessageBoxHandler(previous);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenOwner, 0u);
    EXPECT_EQ(seenCaption, "About Quillon Controls for Linux");
    EXPECT_NE(seenText.find("Quillon Controls for Linux"), std::string::npos);
    EXPECT_NE(seenText.find(std::string("Version ") + rt::productVersion()), std::string::npos);
    EXPECT_NE(seenText.find("ZB32R60"), std::string::npos);
    EXPECT_EQ(rt::CKvAboutDlg(0, false).text().find("ZB32R60"), std::string::npos);
}

} // namespace
