// The extender driven directly on a plain window with a list box, the module's own scheduler and
// virtual time: list items under the cursor (and below the last one), the popup class's life, a
// linked window that goes away, and the subclassing procedure.

#include "controls/extender/extender_ctrl.h"

#include "platform/com/site.h"
#include "platform/sys/clock.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace plat;
using namespace plat::com;
using zbext::CZbExtenderCtrl;

// SubClassProc is declared with C linkage so the test can install it on a window directly.
extern "C" LRESULT SubClassProc(HWND, UINT, WPARAM, LPARAM);

namespace {

// A client site that reports user mode as true and declines every other ambient.
class Site : public Object<IControlSite> {
public:
    bool ambient(DISPID id, Variant& out) override
    {
        if (id != DISPID_AMBIENT_USERMODE) return false;
        out = Variant(true);
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

// Counts each event the control fires, keyed by dispid. Name lookup always fails, because the
// control only calls invoke.
class Events : public Object<IDispatch> {
public:
    std::map<DISPID, int> count;
    HRESULT getIDsOfNames(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT invoke(DISPID id, WORD, std::span<Variant>, Variant*, ExcepInfo*) override
    {
        ++count[id];
        return S_OK;
    }
    const ClassInfo* typeInfo() override { return nullptr; }
};

LRESULT formProc(HWND h, UINT m, WPARAM w, LPARAM l) { return defWindowProc(h, m, w, l); }

class ExtenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QUILLON_BACKEND", "headless", 1);
        // Under virtual time, timers fire only when advance moves the clock.
        sys::Clock::instance().setMode(sys::Clock::Mode::Virtual);
        static const bool registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = &formProc;
            wc.hbrBackground = ClassBackground::solid(0xFFFFFF);
            wc.lpszClassName = "ExtenderTestForm";
            return registerClass(wc) != 0;
        }();
        ASSERT_TRUE(registered);
        m_form = createWindowEx(0, "ExtenderTestForm", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0);
        m_list = createWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE, 20, 20, 150, 120, m_form);
        for (const char* item : {"alpha", "beta", "gamma"}) sendMessage(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        m_itemHeight = static_cast<int>(sendMessage(m_list, LB_GETITEMHEIGHT, 0));
        ASSERT_GT(m_itemHeight, 0);
        // The list's client area is 120 high. Three items under 100 leave a row of space below the
        // last one for the "below the last item" cases.
        ASSERT_LT(3 * m_itemHeight, 100) << "the list needs room below its last item";
    }
    void TearDown() override
    {
        // Every control is deactivated while the form still exists, then the form is destroyed and
        // the pending messages drained.
        for (auto& c : m_controls) c->inPlaceDeactivate();
        m_controls.clear();
        destroyWindow(m_form);
        processPendingMessages();
    }
    RefPtr<CZbExtenderCtrl> make()
    {
        auto c = makeRef<CZbExtenderCtrl>();
        c->setClientSite(RefPtr<IControlSite>(m_site.get()));
        c->initNew();
        std::uint32_t cookie = 0;
        c->findConnectionPoint(c->classInfo().eventsIid)->advise(RefPtr<IDispatch>(m_events.get()), cookie);
        // Interval 100 and DelayTime 200 match the steps the tests advance: 100, then 300.
        dispPut(*c, "Interval", Variant(std::int32_t{100}));
        dispPut(*c, "DelayTime", Variant(std::int32_t{200}));
        EXPECT_NE(c->inPlaceActivate(m_form, Rect{300, 200, 380, 220}), 0u);
        processPendingMessages();
        m_controls.push_back(c);
        return c;
    }
    static void advance(std::uint64_t ms)
    {
        sys::Clock::instance().advance(ms);
        processPendingMessages();
    }
    std::string caption(CZbExtenderCtrl& c) { return dispGet(c, "Caption").str(); }
    int listIndex(CZbExtenderCtrl& c) { return dispGet(c, "ListIndex").i2(); }
    // The tip counts as shown only if the popup exists and is visible.
    bool tipShown(CZbExtenderCtrl& c) { return c.popup() && isWindowVisible(c.popup()); }

    RefPtr<Site> m_site = makeRef<Site>();
    RefPtr<Events> m_events = makeRef<Events>();
    std::vector<RefPtr<CZbExtenderCtrl>> m_controls;
    HWND m_form = 0, m_list = 0;
    int m_itemHeight = 0;
};

TEST_F(ExtenderTest, ListLinkStylesFollowTheItemUnderTheCursor)
{
    struct Case {
        std::int16_t style;
        int y;             // cursor y in the list's client area
        int index;         // ListIndex expected
        const char* text;  // caption expected (nullptr: the caption set before stays)
        bool shown;
    };
    // Half an item down into each row, and below the last item.
    const int h = m_itemHeight;
    const Case cases[] = {
        {2, h / 2, 0, "alpha", true},
        {2, h + h / 2, 1, "beta", true},
        {2, 3 * h + h / 2, -1, "", false},
        {3, 2 * h + h / 2, 2, nullptr, true},
        {3, 3 * h + h / 2, -1, nullptr, true},
    };
    // A cursor half an item into row n gives index n, and 3h + h/2 falls below the last item.
    // Style 2 copies the item's text into the caption and hides the tip below the items. Style 3
    // leaves the caption as set and keeps the tip shown even there.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " y " << c.y);
        auto ext = make();
        dispPut(*ext, "LinkStyle", Variant(c.style));
        dispPut(*ext, "Caption", Variant(std::string("fixed")));
        dispPut(*ext, "LinkAutohWnd", Variant(static_cast<std::int32_t>(m_list)));
        headless::mouseMove(m_list, Point{30, c.y});
        advance(100);
        advance(300);
        EXPECT_EQ(listIndex(*ext), c.index);
        EXPECT_EQ(caption(*ext), c.text ? c.text : "fixed");
        EXPECT_EQ(tipShown(*ext), c.shown);
        if (c.shown && c.index >= 0) {
            // The tip sits on the item's row.
            Rect tip, list;
            getWindowRect(ext->popup(), tip);
            getWindowRect(m_list, list);
            // The tip's top is index rows down from the list's top, e.g. h below it for "beta".
            EXPECT_EQ(tip.top, list.top + c.index * h);
        }
        // The cursor is moved off the list and the clock advanced before deactivating. m_controls
        // is then cleared so TearDown does not deactivate this control a second time.
        headless::mouseMove(m_form, Point{390, 10});
        advance(100);
        ext->inPlaceDeactivate();
        m_controls.clear();
    }
}

TEST_F(ExtenderTest, PopupClassLivesFromTheFirstControlToTheLast)
{
    WNDCLASS info;
    // The popup class is absent before the first control and registered once for both, with 30
    // extra bytes per class and per window.
    EXPECT_FALSE(getClassInfo(zbext::kPopupClass, info));
    auto a = make();
    auto b = make();
    EXPECT_TRUE(getClassInfo(zbext::kPopupClass, info));
    EXPECT_EQ(info.cbClsExtra, 30);
    EXPECT_EQ(info.cbWndExtra, 30);
    EXPECT_EQ(zbext::popupClassUsers(), 2);
    EXPECT_EQ(getClassName(a->popup()), zbext::kPopupClass);
    // Each popup keeps its control's pointer at kPopupControlOffset.
    EXPECT_EQ(getWindowLongPtr(a->popup(), zbext::kPopupControlOffset), reinterpret_cast<LONG_PTR>(a.get()));
    a->inPlaceDeactivate();
    EXPECT_TRUE(getClassInfo(zbext::kPopupClass, info)) << "the second control still holds the class";
    b->inPlaceDeactivate();
    // The last deactivation unregisters the class and brings the user count back to 0.
    EXPECT_FALSE(getClassInfo(zbext::kPopupClass, info));
    EXPECT_EQ(zbext::popupClassUsers(), 0);
    m_controls.clear();
}

TEST_F(ExtenderTest, ALinkedWindowThatGoesAwayIsDropped)
{
    auto ext = make();
    dispPut(*ext, "LinkAutohWnd", Variant(static_cast<std::int32_t>(m_list)));
    headless::mouseMove(m_list, Point{30, 5});
    advance(400);
    ASSERT_TRUE(tipShown(*ext));
    // Once the linked list box is destroyed, the next 100 ms tick clears the link, hides the tip
    // and makes LinkAutohWnd read 0.
    destroyWindow(m_list);
    advance(100);
    EXPECT_EQ(ext->linkedWindow(), 0u);
    EXPECT_FALSE(tipShown(*ext));
    EXPECT_EQ(dispGet(*ext, "LinkAutohWnd").i4(), 0);
}

TEST_F(ExtenderTest, SubClassProcPassesMessagesOnAndRestoresTheProcedure)
{
    // seen is static so that the captureless Probe::proc can count its calls.
    static int seen = 0;
    struct Probe {
        static LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM l)
        {
            if (m == WM_USER + 7) return ++seen;
            return defWindowProc(h, m, w, l);
        }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = &Probe::proc;
    wc.lpszClassName = "ExtenderProbe";
    registerClass(wc);
    const HWND w = createWindowEx(0, "ExtenderProbe", "", WS_CHILD, 0, 0, 10, 10, m_form);
    auto ext = make();
    // The control pointer and the previous procedure are stored as window properties.
    // setWindowProc installs SubClassProc and returns the procedure it replaced, which is what
    // gets stored.
    setProp(w, zbext::kControlProp, reinterpret_cast<HANDLE>(ext.get()));
    setProp(w, "ZbTipPrevProc", reinterpret_cast<HANDLE>(setWindowProc(w, &SubClassProc)));
    // SubClassProc hands WM_USER + 7 on to Probe::proc, which returns 1.
    EXPECT_EQ(sendMessage(w, WM_USER + 7), 1) << "passed on to the previous procedure";
    EXPECT_EQ(getWindowProc(w), &SubClassProc);
    destroyWindow(w);
    // Destroying the window sends no further probe message, so seen stays at 1.
    EXPECT_EQ(seen, 1);
    // Unregistering lets a later run in the same process register the probe class again.
    unregisterClass("ExtenderProbe");
}

} // namespace
