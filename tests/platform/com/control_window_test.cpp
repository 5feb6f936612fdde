// The control's window: in-place activation, painting on WM_PAINT, stock events from mouse and
// keyboard messages, key pre-translation, re-creation for a new border style. Headless back end on
// virtual time; the test control module stands in for a real control.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fake_site.h"
#include "platform/com/control/control_base.h"
#include "platform/com/server.h"
#include "platform/res/module.h"
#include "platform/sys/clock.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"
#include "sink.h"

using namespace plat::com;
using namespace testing_com;
namespace fs = std::filesystem;

namespace {

// Identifier of the control's event interface, used to find the connection point that the
// recording sink advises on; module_test.cpp uses the same value for the same purpose.
constexpr Guid kEventsIid = guid("{3F1E0A12-7C2B-4D5E-8A9F-0B1C2D3E4F50}");

// Passes every message to the default handling, so the form adds nothing of its own, and its white
// class background is what the captures show around the control.
plat::LRESULT formProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) { return plat::defWindowProc(h, m, w, l); }

class ControlWindowTest : public ::testing::Test {
protected:
    // Set-up order: the back end and the virtual clock first, then a private registry, then the
    // module registered into it, then the host form, and only then the control is created, sited,
    // given a known BackColor, wired to the sink and activated.
    void SetUp() override {
        // Selects the headless back end before any window is created below.
        setenv("QUILLON_BACKEND", "headless", 1);
        // With the clock in virtual mode, waitPastDoubleClickTime can move time forward with
        // advance() instead of sleeping.
        plat::sys::Clock::instance().setMode(plat::sys::Clock::Mode::Virtual);
        char tmpl[] = "/tmp/quillon-ctlwnd-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        // DllRegisterServer below writes into this private registry, which TearDown deletes
        // together with the directory.
        setenv("QUILLON_REGISTRY", (m_dir + "/registry").c_str(), 1);
        m_module = plat::res::loadLibrary("testctl");
        ASSERT_NE(m_module, 0u);
        auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(m_module, "DllRegisterServer"));
        ASSERT_EQ(reg(), S_OK);

        // The static makes the class registration run once per test process, not once per test,
        // and later tests only check its stored result.
        static const bool registered = [] {
            plat::WNDCLASS wc;
            wc.lpfnWndProc = &formProc;
            wc.hbrBackground = plat::ClassBackground::solid(0xFFFFFF);
            wc.lpszClassName = "TestForm";
            return plat::registerClass(wc) != 0;
        }();
        ASSERT_TRUE(registered);
        // The form sits at (0,0), so its client coordinates and the window rectangles read later
        // in BorderStyleRecreatesTheWindowInPlace agree.
        m_form = plat::createWindowEx(0, "TestForm", "Form", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 200, 150, 0);
        ASSERT_NE(m_form, 0u);

        m_ctl = createObject("QTESTCTL.TestCtlCtrl.1");
        m_control = queryInterface<IControlObject>(m_ctl);
        m_site = makeRef<FakeSite>();
        // UserMode true puts the control in run mode before initNew reads its ambients.
        m_site->ambients[DISPID_AMBIENT_USERMODE] = Variant(true);
        m_control->setClientSite(RefPtr<IControlSite>(m_site.get()));
        m_control->initNew();
        // Gives the control's face a colour that no other surface in the capture has, so pixels
        // can be attributed to it.
        dispPut(*m_ctl, "BackColor", Variant(std::int32_t{0x00204080}));
        m_sink = makeRef<RecordingSink>();
        std::uint32_t cookie = 0;
        queryInterface<IConnectionPointContainer>(m_ctl)->findConnectionPoint(kEventsIid)->advise(
            RefPtr<IDispatch>(m_sink.get()), cookie);
        // The rectangle is in form coordinates: 100 by 50 pixels with its top-left at (20,10),
        // which the paint and border tests check.
        m_hwnd = m_control->inPlaceActivate(m_form, plat::Rect{20, 10, 120, 60});
        ASSERT_NE(m_hwnd, 0u);
        // Handles the messages caused by activation, and the clear below drops the events they
        // fired, so each test sees only its own events.
        plat::processPendingMessages();
        m_sink->events.clear();
    }
    // Deactivates before the parent form is destroyed, then drops every reference before
    // freeUnusedLibraries and freeLibrary so the module can unload; m_control is called
    // unconditionally, which is why the release test creates a new object at its end.
    void TearDown() override {
        m_control->inPlaceDeactivate();
        plat::destroyWindow(m_form);
        plat::processPendingMessages();
        m_sink.reset();
        m_control.reset();
        m_ctl.reset();
        freeUnusedLibraries();
        plat::res::freeLibrary(m_module);
        unsetenv("QUILLON_REGISTRY");
        fs::remove_all(m_dir);
    }
    // Event identifiers in order, MouseMove left out (the pointer arriving at a spot moves first).
    std::vector<DISPID> eventIds() const {
        std::vector<DISPID> ids;
        for (const auto& e : m_sink->events) {
            if (e.id != DISPID_MOUSEMOVE) ids.push_back(e.id);
        }
        return ids;
    }
    // When no event has the id, it returns a static event with id 0 and no arguments, so the
    // returned reference stays valid after the call.
    const RecordingSink::Event& firstOf(DISPID id) const {
        for (const auto& e : m_sink->events) {
            if (e.id == id) return e;
        }
        static const RecordingSink::Event none{0, {}};
        return none;
    }
    // Later presses must not pair up with earlier ones into double clicks.
    void waitPastDoubleClickTime() { plat::sys::Clock::instance().advance(2000); }

    std::string m_dir;
    plat::res::HMODULE m_module = 0;
    plat::HWND m_form = 0;
    // The control's own window, returned by inPlaceActivate; tests compare it with the hWnd
    // property and with later windows.
    plat::HWND m_hwnd = 0;
    RefPtr<IDispatch> m_ctl;
    RefPtr<IControlObject> m_control;
    RefPtr<FakeSite> m_site;
    RefPtr<RecordingSink> m_sink;
};

} // namespace

TEST_F(ControlWindowTest, ActivationGivesAWindowThatPaintsTheFace) {
    // The control reports the same window through its hWnd property.
    EXPECT_EQ(static_cast<plat::HWND>(dispGet(*m_ctl, "hWnd").i4()), m_hwnd);
    EXPECT_EQ(plat::getParent(m_hwnd), m_form);
    const plat::Surface shot = plat::headless::capture(m_form);
    // The control covers x 20 to 119 and y 10 to 59, so (119,59) is its last pixel and (120,59) is
    // already the form.
    EXPECT_EQ(plat::fromPixel(shot.pixel(20, 10)), 0x00204080u);
    EXPECT_EQ(plat::fromPixel(shot.pixel(119, 59)), 0x00204080u);
    EXPECT_EQ(plat::fromPixel(shot.pixel(120, 59)), 0x00FFFFFFu) << "the form around it";

    // A property change repaints through the window now, not through the site.
    const int siteRepaints = m_site->invalidations;
    dispPut(*m_ctl, "BackColor", Variant(std::int32_t{0x000000FF}));
    plat::processPendingMessages();
    // An unchanged invalidation count shows the site was not asked to repaint; the new colour at
    // (50,30), inside the control, shows the window repainted itself.
    EXPECT_EQ(m_site->invalidations, siteRepaints);
    EXPECT_EQ(plat::fromPixel(plat::headless::capture(m_form).pixel(50, 30)), 0x000000FFu);

    m_control->inPlaceDeactivate();
    EXPECT_FALSE(plat::isWindow(m_hwnd));
    // After deactivation the window is gone and the hWnd property reads 0.
    EXPECT_EQ(dispGet(*m_ctl, "hWnd").i4(), 0);
}

TEST_F(ControlWindowTest, MouseMessagesFireStockEventsInOrder) {
    // The point is in the control's client coordinates.
    plat::headless::click(m_hwnd, {5, 6});
    plat::processPendingMessages();
    EXPECT_EQ(eventIds(), (std::vector<DISPID>{DISPID_MOUSEDOWN, DISPID_MOUSEUP, DISPID_CLICK}));
    const auto& down = firstOf(DISPID_MOUSEDOWN).args;
    ASSERT_EQ(down.size(), 4u);
    // The MouseDown arguments are button, shift state, x and y: left button 1, no shift, and the
    // point (5,6) as given.
    EXPECT_EQ(down[0].i2(), 1);
    EXPECT_EQ(down[1].i2(), 0);
    EXPECT_EQ(down[2].i4(), 5);
    EXPECT_EQ(down[3].i4(), 6);

    // Pressed inside, released outside (the control has the capture): no Click.
    waitPastDoubleClickTime();
    m_sink->events.clear();
    plat::headless::mouseDown(m_hwnd, {5, 5});
    // x 150 lies outside the control's 100-pixel width; the release still reaches the control
    // because it holds the capture.
    plat::headless::mouseUp(m_hwnd, {150, 5});
    plat::processPendingMessages();
    EXPECT_EQ(eventIds(), (std::vector<DISPID>{DISPID_MOUSEDOWN, DISPID_MOUSEUP}));

    // The right button reports button 2 and never clicks.
    waitPastDoubleClickTime();
    m_sink->events.clear();
    plat::headless::click(m_hwnd, {7, 7}, plat::headless::Button::Right);
    plat::processPendingMessages();
    EXPECT_EQ(eventIds(), (std::vector<DISPID>{DISPID_MOUSEDOWN, DISPID_MOUSEUP}));
    EXPECT_EQ(firstOf(DISPID_MOUSEDOWN).args[0].i2(), 2);
}

TEST_F(ControlWindowTest, DoubleClickFiresDblClick) {
    // Without advancing the virtual clock, the second press pairs with the first: it fires
    // DblClick instead of a second MouseDown, then MouseUp, and no second Click.
    plat::headless::click(m_hwnd, {5, 5});
    plat::headless::click(m_hwnd, {5, 5});
    plat::processPendingMessages();
    EXPECT_EQ(eventIds(),
              (std::vector<DISPID>{DISPID_MOUSEDOWN, DISPID_MOUSEUP, DISPID_CLICK, DISPID_DBLCLICK, DISPID_MOUSEUP}));
}

TEST_F(ControlWindowTest, KeysFireKeyEventsWithShiftState) {
    // Focus is set first so the key messages go to the control, and the events caused by the focus
    // change are cleared.
    plat::setFocus(m_hwnd);
    plat::processPendingMessages();
    m_sink->events.clear();
    plat::headless::keyDown(plat::VK_SHIFT);
    plat::headless::keyPress('A');
    plat::headless::keyUp(plat::VK_SHIFT);
    plat::processPendingMessages();
    std::vector<DISPID> keyEvents;
    for (const auto& e : m_sink->events) {
        // Only the KeyDown for 'A' is checked for shift state, because the Shift key's own KeyDown
        // also comes through.
        if (e.id == DISPID_KEYDOWN && e.args[0].i2() == 'A') {
            EXPECT_EQ(e.args[1].i2(), 1) << "Shift held";
        }
        if (e.id == DISPID_KEYPRESS) {
            EXPECT_EQ(e.args[0].i2(), 'A');
        }
        keyEvents.push_back(e.id);
    }
    // Only the presence of KeyPress and KeyUp is checked, not their order or number.
    EXPECT_NE(std::find(keyEvents.begin(), keyEvents.end(), DISPID_KEYPRESS), keyEvents.end());
    EXPECT_NE(std::find(keyEvents.begin(), keyEvents.end(), DISPID_KEYUP), keyEvents.end());
}

TEST_F(ControlWindowTest, NavigationKeysArePreTranslatedToTheControl) {
    struct Case {
        plat::UINT vk;
        bool taken;
    };
    // Arrow, page, Delete and Insert keys are taken by the control and fire exactly one event
    // each; Tab and Return are not taken and fire nothing.
    for (const Case c : {Case{plat::VK_LEFT, true}, Case{plat::VK_PRIOR, true}, Case{plat::VK_DELETE, true},
                         Case{plat::VK_INSERT, true}, Case{plat::VK_TAB, false}, Case{plat::VK_RETURN, false}}) {
        m_sink->events.clear();
        plat::MSG msg;
        msg.hwnd = m_hwnd;
        msg.message = plat::WM_KEYDOWN;
        msg.wParam = c.vk;
        EXPECT_EQ(m_control->preTranslateMessage(msg), c.taken) << c.vk;
        EXPECT_EQ(m_sink->events.size(), c.taken ? 1u : 0u) << c.vk;
    }
    plat::MSG other;
    other.hwnd = m_form;
    other.message = plat::WM_KEYDOWN;
    other.wParam = plat::VK_LEFT;
    // A message addressed to the form is never taken, even for a key the control would take.
    EXPECT_FALSE(m_control->preTranslateMessage(other)) << "a key for another window";
}

TEST_F(ControlWindowTest, ReleasingAnActiveControlTakesItsWindowAlong) {
    m_sink.reset();
    m_control.reset();
    m_ctl.reset(); // last reference: the control goes without being deactivated
    EXPECT_FALSE(plat::isWindow(m_hwnd));
    // The point (30,20) lies inside the control's former rectangle.
    plat::headless::click(m_form, {30, 20}); // where the control was: nothing may reach freed memory
    plat::processPendingMessages();
    // TearDown needs a live control to deactivate, so a fresh one is created.
    m_ctl = createObject("QTESTCTL.TestCtlCtrl.1");
    m_control = queryInterface<IControlObject>(m_ctl);
}

TEST_F(ControlWindowTest, BorderStyleRecreatesTheWindowInPlace) {
    EXPECT_EQ(plat::getWindowLong(m_hwnd, plat::GWL_STYLE) & static_cast<plat::LONG>(plat::WS_BORDER), 0);
    // Setting BorderStyle to 1 replaces the window: a new handle appears, the old one is
    // destroyed, and the new one has the border style.
    dispPut(*m_ctl, "BorderStyle", Variant(1));
    const auto h = static_cast<plat::HWND>(dispGet(*m_ctl, "hWnd").i4());
    ASSERT_NE(h, 0u);
    EXPECT_NE(h, m_hwnd);
    EXPECT_FALSE(plat::isWindow(m_hwnd));
    EXPECT_NE(plat::getWindowLong(h, plat::GWL_STYLE) & static_cast<plat::LONG>(plat::WS_BORDER), 0);
    plat::Rect r;
    plat::getWindowRect(h, r);
    // The new window keeps the activation rectangle: left 20, top 10, width 120 - 20 = 100.
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 100);

    dispPut(*m_ctl, "Enabled", Variant(false));
    // Enabled and Caption set after re-creation reach the new window.
    EXPECT_FALSE(plat::isWindowEnabled(h));
    dispPut(*m_ctl, "Caption", Variant("shown"));
    EXPECT_EQ(plat::getWindowText(h), "shown");
}
