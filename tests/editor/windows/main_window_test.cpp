// The main window follows what automation clients set and reports back what the user does.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "editor/automation/rc_interface.h"
#include "editor/model/rc_error.h"
#include "editor/windows/event_loop.h"
#include "editor/windows/main_window.h"
#include "editor/windows/save_prompt.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "tests/editor/model/temp_dir.h"

namespace tramlex {
namespace {

struct Seen {
    bool visible;
    bool iconic;
    bool zoomed;
    bool operator==(const Seen&) const = default;
};

// Windows closed without a loop of their own leave a WM_QUIT behind; a test with a loop starts afresh.
void drainQueue() {
    plat::MSG msg;
    while (plat::peekMessage(msg, 0, 0, 0, plat::PM_REMOVE)) {
    }
}

Seen seen(plat::HWND hwnd) { return {plat::isWindowVisible(hwnd), plat::isIconic(hwnd), plat::isZoomed(hwnd)}; }

class MainWindowTest : public ::testing::Test {
protected:
    RcProject m_project;
    EditorWindow m_state;
    RCInterface m_object{m_project, m_state};
};

TEST_F(MainWindowTest, IsATopLevelWindowWithTheCaptionHiddenUntilAClientAttaches) {
    MainWindow window(m_state);
    ASSERT_NE(window.hwnd(), 0u);
    EXPECT_EQ(plat::getWindowText(window.hwnd()), "Quillon Resource Designer");
    EXPECT_EQ(plat::getParent(window.hwnd()), 0u);
    EXPECT_EQ(plat::findWindow(MainWindow::kClassName, MainWindow::kCaption), window.hwnd());
    EXPECT_EQ(seen(window.hwnd()), (Seen{false, false, false}));
    m_object.attach();
    EXPECT_EQ(seen(window.hwnd()), (Seen{true, false, false}));
    EXPECT_TRUE(m_object.visible());
}

TEST_F(MainWindowTest, VisibleAndWindowStateReachTheWindow) {
    MainWindow window(m_state);
    const plat::HWND hwnd = window.hwnd();
    struct Step {
        const char* what;
        int visible;  // -1: leave
        int state;    // -1: leave
        Seen expected;
    };
    const Step steps[] = {
        {"show", 1, -1, {true, false, false}},
        {"minimise", -1, 1, {true, true, false}},
        {"maximise from minimised", -1, 2, {true, false, true}},
        {"restore", -1, 0, {true, false, false}},
        {"maximise", -1, 2, {true, false, true}},
        {"hide keeps the state", 0, -1, {false, false, true}},
        {"minimise while hidden stays hidden", -1, 1, {false, false, true}},
        {"showing takes the state set while hidden", 1, -1, {true, true, false}},
        {"hide a minimised window", 0, -1, {false, true, false}},
        {"show it minimised again", 1, -1, {true, true, false}},
        {"restore from minimised", -1, 0, {true, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.visible >= 0) m_object.setVisible(step.visible != 0);
        if (step.state >= 0) m_object.setWindowState(static_cast<std::int16_t>(step.state));
        EXPECT_EQ(seen(hwnd), step.expected);
        if (step.expected.visible) {
            EXPECT_EQ(m_object.windowState(), step.expected.iconic ? 1 : step.expected.zoomed ? 2 : 0);
        }
    }
    // A refused state changes neither the object nor the window.
    EXPECT_THROW(m_object.setWindowState(3), RcError);
    EXPECT_EQ(seen(hwnd), (Seen{true, false, false}));
    EXPECT_EQ(m_object.windowState(), 0);
}

TEST_F(MainWindowTest, TheUsersFrameCommandsChangeTheStateClientsRead) {
    MainWindow window(m_state);
    m_object.setVisible(true);
    plat::sendMessage(window.hwnd(), plat::WM_SYSCOMMAND, plat::SC_MAXIMIZE);
    EXPECT_EQ(m_object.windowState(), 2);
    plat::sendMessage(window.hwnd(), plat::WM_SYSCOMMAND, plat::SC_MINIMIZE);
    EXPECT_EQ(m_object.windowState(), 1);
    plat::sendMessage(window.hwnd(), plat::WM_SYSCOMMAND, plat::SC_RESTORE);
    EXPECT_EQ(m_object.windowState(), 2);  // a window minimised from maximised goes back to maximised
    EXPECT_EQ(m_object.rememberedWindowState(), 0);  // what the object was told stays as told
}

// Unloading, by a client or by the user, destroys the window and ends the message loop.
TEST_F(MainWindowTest, TerminateAndClosingEndTheLoop) {
    drainQueue();
    for (bool byClient : {true, false}) {
        SCOPED_TRACE(byClient ? "Terminate" : "closed by the user");
        RcProject project;
        EditorWindow state;
        RCInterface object(project, state);
        MainWindow window(state);
        object.attach();
        const plat::HWND hwnd = window.hwnd();
        EventLoop loop;
        int served = 0;
        // The loop's other source does the unloading, as the bus would.
        loop.wake();
        const int code = loop.run([&] {
            ++served;
            if (byClient) object.terminate();
            else plat::postMessage(hwnd, plat::WM_SYSCOMMAND, plat::SC_CLOSE);
            return true;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(served, 1);
        EXPECT_FALSE(plat::isWindow(hwnd));
        EXPECT_EQ(window.hwnd(), 0u);
        EXPECT_TRUE(object.closed());
        EXPECT_FALSE(object.visible());
    }
}

TEST_F(MainWindowTest, WakesFromAnotherThreadReachServeAndAFailingSourceEndsTheLoop) {
    drainQueue();
    MainWindow window(m_state);
    EventLoop loop;
    int served = 0;
    std::thread other([&loop] { loop.wake(); });
    const int code = loop.run([&] {
        ++served;
        return false;
    });
    other.join();
    EXPECT_EQ(served, 1);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(plat::isWindow(window.hwnd()));  // the window goes with its owner, not with the loop
}

// The user closing the window with unsaved changes is asked first; nothing unsaved goes without a Yes
// that saved or a No.
TEST(ClosingWithUnsavedChanges, AsksAndKeepsTheWindowUnlessSavedOrDeclined) {
    struct Case {
        const char* what;
        bool dirty;
        bool named;        // the project has a file name
        bool folderGone;   // its folder has gone, so saving fails
        int answer;        // to the save question
        bool closes;
        int boxes;         // questions and reports shown
        bool saved;
    };
    const Case cases[] = {
        {"clean: no question", false, true, false, plat::IDYES, true, 0, false},
        {"No closes without saving", true, true, false, plat::IDNO, true, 1, false},
        {"Cancel keeps the window", true, true, false, plat::IDCANCEL, false, 1, false},
        {"Yes saves and closes", true, true, false, plat::IDYES, true, 1, true},
        {"Yes without a file name keeps the window", true, false, false, plat::IDYES, false, 2, false},
        {"Yes with a failing save keeps the window", true, true, true, plat::IDYES, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = c.folderGone ? dir.file("gone/p.rc") : dir.file("p.rc");
        RcProject project;
        if (c.named) project.setFileName(path);
        if (c.dirty) project.editCommand(EditMode::Add, {}, "Hello");
        EditorWindow state;
        MainWindow window(state);
        window.setCloseQuery([&] { return confirmClose(project, window.hwnd()); });
        state.visible = true;
        state.notify();
        const plat::HWND hwnd = window.hwnd();

        std::vector<std::string> asked;
        auto previous = plat::setMessageBoxHandler([&](plat::HWND, const std::string& text, const std::string& caption,
                                                       plat::UINT type) {
            asked.push_back(text);
            EXPECT_EQ(caption, "Tramlex");
            if (asked.size() == 1) {
                EXPECT_EQ(text, "File has Changed.  Save Now!");
                EXPECT_EQ(type, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
                return c.answer;
            }
            return plat::IDOK;
        });
        plat::sendMessage(hwnd, plat::WM_SYSCOMMAND, plat::SC_CLOSE);
        plat::setMessageBoxHandler(previous);

        EXPECT_EQ(plat::isWindow(hwnd), !c.closes);
        EXPECT_EQ(state.closed, c.closes);
        EXPECT_EQ(static_cast<int>(asked.size()), c.boxes);
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
        EXPECT_EQ(project.dirty(), c.dirty && !c.saved);
    }
}

// A client's Terminate unloads the window without the question, whatever is unsaved.
TEST(ClosingWithUnsavedChanges, TerminateAsksNothing) {
    RcProject project;
    project.editCommand(EditMode::Add, {}, "Hello");
    EditorWindow state;
    RCInterface object(project, state);
    MainWindow window(state);
    int asked = 0;
    window.setCloseQuery([&] {
        ++asked;
        return false;
    });
    object.attach();
    object.terminate();
    EXPECT_EQ(window.hwnd(), 0u);
    EXPECT_EQ(asked, 0);
}

// A wake arriving while a modal box runs its own loop (here the question on closing) is served there:
// the bus must not go deaf while the user thinks.
TEST(EventLoopWakes, AreServedInsideModalLoopsToo) {
    drainQueue();
    RcProject project;
    project.editCommand(EditMode::Add, {}, "Hello");
    EditorWindow state;
    MainWindow window(state);
    window.setCloseQuery([&] { return confirmClose(project, window.hwnd()); });
    state.visible = true;
    state.notify();
    EventLoop loop;
    int served = 0;
    int servedInsideBox = -1;
    auto previous = plat::setMessageBoxHandler([&](plat::HWND, const std::string&, const std::string&, plat::UINT) {
        // Stands for the box's modal loop: it dispatches what arrives until the bus has been served.
        loop.wake();
        plat::MSG msg;
        while (served < 1 && plat::getMessage(msg) > 0) plat::dispatchMessage(msg);
        servedInsideBox = served;
        loop.wake();  // lets the loop end after the box
        return plat::IDCANCEL;
    });
    plat::postMessage(window.hwnd(), plat::WM_SYSCOMMAND, plat::SC_CLOSE);
    const int code = loop.run([&] { return ++served < 2; });
    plat::setMessageBoxHandler(previous);
    EXPECT_EQ(servedInsideBox, 1);
    EXPECT_EQ(served, 2);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(plat::isWindow(window.hwnd()));  // Cancel kept it
}

}  // namespace
}  // namespace tramlex
