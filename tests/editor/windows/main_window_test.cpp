// The main window follows what automation clients set and reports back what the user does.
#include <gtest/gtest.h>

#include <thread>

#include "editor/automation/rc_interface.h"
#include "editor/model/rc_error.h"
#include "editor/windows/event_loop.h"
#include "editor/windows/main_window.h"
#include "platform/ui/window.h"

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

}  // namespace
}  // namespace tramlex
