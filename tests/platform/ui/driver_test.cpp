// A program driven by a test: the idle moments of its loops, and boxes that wait for the test's input.
#include "ui_fixture.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/driver.h"
#include "platform/ui/message_box.h"

namespace uitest {
namespace {

class Driver : public UiTest {
protected:
    void TearDown() override
    {
        ui::setIdleHandler({});
        ui::setDrivenByTest(false);
        UiTest::TearDown();
    }
};

struct Child {
    std::string cls;
    std::string text;
    int id;
};

std::vector<Child> childrenOf(HWND hwnd)
{
    std::vector<Child> out;
    enumChildWindows(hwnd, [&](HWND h) {
        out.push_back({getClassName(h), getWindowText(h), getDlgCtrlID(h)});
        return true;
    });
    return out;
}

TEST_F(Driver, IdleComesOnceEverythingQueuedIsHandledInTheMainLoopAndInAModalOne)
{
    const HWND owner = topLevel();
    postMessage(owner, WM_USER + 5);
    std::vector<std::string> seen;
    HWND box = 0;
    ui::setIdleHandler([&] {
        box = findWindow("#32770", "Question");
        if (!box) {
            // The main loop: the posted message was handled before the loop fell idle.
            seen.push_back(recordsOf(owner, WM_USER + 5).size() == 1 ? "main, after the post" : "main, too early");
            postQuitMessage(0);
            return true;
        }
        // Inside the box's own loop: the box shows its text and buttons as child windows.
        seen.push_back("box");
        const std::vector<Child> items = childrenOf(box);
        EXPECT_EQ(items.size(), 4u);
        if (items.size() == 4) {
            EXPECT_EQ(items[0].cls, "STATIC");
            EXPECT_EQ(items[0].text, "Save the file?");
            EXPECT_EQ(items[1].text, "&Yes");
            EXPECT_EQ(items[2].text, "&No");
            EXPECT_EQ(items[3].text, "Cancel");
            EXPECT_EQ(items[3].id, IDCANCEL);
        }
        EXPECT_FALSE(isWindowEnabled(owner)) << "the owner waits for the box";
        EXPECT_EQ(getFocus(), getDlgItem(box, IDNO)) << "the default button has the focus";
        headless::click(getDlgItem(box, IDYES), {5, 5});
        return true; // input queued: look again before sleeping
    });
    MSG m;
    while (getMessage(m) > 0) dispatchMessage(m);
    ASSERT_EQ(seen, std::vector<std::string>{"main, after the post"});

    // Driven by the test, a box waits for input even on the headless back end.
    ui::setDrivenByTest(true);
    seen.clear();
    EXPECT_EQ(messageBox(owner, "Save the file?", "Question", MB_YESNOCANCEL | MB_DEFBUTTON2), IDYES);
    EXPECT_EQ(seen, std::vector<std::string>{"box"});
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(findWindow("#32770", "Question"), 0u);
}

TEST_F(Driver, BoxKeysAnswerAsInAnyDialog)
{
    const HWND owner = topLevel();
    ui::setDrivenByTest(true);
    struct Case {
        UINT type;
        std::vector<UINT> keys; // pressed once the box waits
        int expected;
    };
    const Case cases[] = {
        {MB_YESNO, {VK_RETURN}, IDYES},                    // Enter: the default button
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO, {VK_ESCAPE}, IDNO},                     // no Cancel: Escape gives up
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_ABORTRETRYIGNORE, {VK_TAB, VK_TAB, VK_SPACE}, IDIGNORE},
        {MB_YESNOCANCEL, {VK_RIGHT, VK_RETURN}, IDNO},     // arrows walk the buttons
        {MB_YESNOCANCEL, {'N'}, IDNO},                     // an access key
        {MB_RETRYCANCEL, {'R'}, IDRETRY},
    };
    for (const Case& c : cases) {
        bool pressed = false;
        ui::setIdleHandler([&] {
            if (pressed) return false;
            pressed = true;
            for (UINT vk : c.keys) headless::keyPress(vk);
            return true;
        });
        EXPECT_EQ(messageBox(owner, "text", "Keys", c.type), c.expected) << c.type << " " << c.keys.front();
        EXPECT_TRUE(pressed);
    }
}

TEST_F(Driver, DialogsWaitForTheTestInsteadOfTheirUnattendedAnswer)
{
    const HWND owner = topLevel();
    DialogTemplate tpl;
    tpl.caption = "Name";
    tpl.cx = 120;
    tpl.cy = 50;
    tpl.items = {{"EDIT", "", 100, "name", WS_TABSTOP | WS_BORDER, 5, 5, 110, 12},
                 {"BUTTON", "OK", IDOK, {}, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 30, 50, 14},
                 {"BUTTON", "Cancel", IDCANCEL, {}, WS_TABSTOP, 60, 30, 50, 14}};
    std::string typed;
    auto proc = [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDOK || id == IDCANCEL) {
            typed = getDlgItemText(dlg, 100);
            endDialog(dlg, id);
        }
        return TRUE;
    };
    ui::setDrivenByTest(true);
    int idles = 0;
    ui::setIdleHandler([&] {
        if (++idles == 1) {
            headless::typeText(U"a.rc");
            headless::keyPress(VK_RETURN);
            return true;
        }
        return false;
    });
    EXPECT_EQ(dialogBox(tpl, owner, proc), IDOK);
    EXPECT_EQ(typed, "a.rc");
}

} // namespace
} // namespace uitest
