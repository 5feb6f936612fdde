// A control that superclasses the standard list box, in a container that reflects: the list's own
// behaviour is the default, and its owner-draw, command and colour messages come back to the control
// as OCM__BASE + message through the container. Headless back end on virtual time.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/com/control/control_base.h"
#include "platform/gfx/brush.h"
#include "platform/sys/clock.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/reflect.h"

using namespace plat::com;
using plat::DWORD;
using plat::HWND;
using plat::TRUE;
using plat::WORD;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

namespace {

// The dialog id given at activation; the tests check that the window reports it, also after the
// window is re-created.
constexpr plat::UINT_PTR kId = 0x123;

// A ControlBase whose window is a real list box. It handles the reflected owner-draw, command and
// colour messages itself and logs each one. Every other message goes to the base, which keeps the
// list box's own behaviour.
class ListCtrl : public ControlBase {
public:
    const ClassInfo& classInfo() const override
    {
        // Built once, on the first call; the static keeps the returned reference valid for the
        // rest of the program.
        static const ClassInfo info = [] {
            ClassInfo c;
            c.name = "ListCtrl";
            c.control = true;
            return c;
        }();
        return info;
    }

    // reflected lists the OCM_ messages this control handled, in the order they came. commands
    // holds the notification codes, taken from the high word of OCM_COMMAND's wParam.
    std::vector<UINT> reflected;      // the OCM_ messages, in order
    std::vector<WORD> commands;
    int mouseDowns = 0;
    // Returned for OCM_CTLCOLORLISTBOX; the test looks for its green below the last item.
    plat::Brush back{plat::RGB(0, 128, 0)};

protected:
    // Superclassing "LISTBOX" makes the control's window answer LB_ messages itself.
    std::string_view superclassName() const override { return "LISTBOX"; }
    DWORD windowStyle() const override
    {
        // Owner-draw-variable makes the list ask for each item's height and drawing, which come
        // back here. LBS_NOTIFY is what produces LBN_SELCHANGE. With no integral height the window
        // keeps the size it was given, so the empty area below the items stays visible.
        return ControlBase::windowStyle() | plat::LBS_OWNERDRAWVARIABLE | plat::LBS_HASSTRINGS | plat::LBS_NOTIFY
               | plat::LBS_NOINTEGRALHEIGHT;
    }
    void onMouseDown(std::int16_t button, plat::Point p, WPARAM keys) override
    {
        // Counted first, then passed on, so the base still raises its stock mouse event.
        ++mouseDowns;
        ControlBase::onMouseDown(button, p, keys);
    }
    LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case plat::OCM_MEASUREITEM: {
            reflected.push_back(msg);
            auto* m = reinterpret_cast<plat::MEASUREITEMSTRUCT*>(lParam);
            // Every item is 25 pixels tall. Three items fill rows 0–74: y=30 falls in item 1 (rows
            // 25–49), and y=120 lies below all items.
            m->itemHeight = 25;
            return TRUE;
        }
        case plat::OCM_DRAWITEM: {
            reflected.push_back(msg);
            const auto* d = reinterpret_cast<const plat::DRAWITEMSTRUCT*>(lParam);
            // Selected items are drawn red and the others blue; the test reads these colours back
            // from the captured surface.
            const plat::COLORREF c = (d->itemState & plat::ODS_SELECTED) ? plat::RGB(255, 0, 0) : plat::RGB(0, 0, 255);
            d->hDC->dc().fillRect(d->rcItem, plat::Brush(c));
            return TRUE;
        }
        case plat::OCM_COMMAND:
            reflected.push_back(msg);
            commands.push_back(plat::HIWORD(static_cast<DWORD>(wParam)));
            return 0;
        case plat::OCM_CTLCOLORLISTBOX:
            reflected.push_back(msg);
            // The brush's address is the result; containerProc passes it unchanged back to the
            // list as the background brush.
            return reinterpret_cast<LRESULT>(&back);
        default: return ControlBase::windowProc(msg, wParam, lParam);
        }
    }
};

// The container: everything its children send about themselves goes back to them.
LRESULT containerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // reflectMessage returns true only when it routed the message to a child and set r; in that
    // case r is the answer, otherwise default handling runs.
    if (LRESULT r = 0; plat::reflectMessage(hwnd, msg, wParam, lParam, r)) return r;
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

bool registerContainer()
{
    // Registered once per process, so later fixtures and tests reuse the first result and do not
    // register the class again.
    static const bool registered = [] {
        plat::WNDCLASS wc;
        wc.lpfnWndProc = &containerProc;
        wc.hbrBackground = plat::ClassBackground::solid(0xFFFFFF);
        wc.lpszClassName = "ReflectingContainer";
        return plat::registerClass(wc) != 0;
    }();
    return registered;
}

// Answers true for user mode and for message reflection. For every other ambient it returns false,
// so the control uses its own defaults.
class Site : public Object<IControlSite> {
public:
    bool ambient(DISPID id, Variant& out) override
    {
        if (id == DISPID_AMBIENT_USERMODE || id == DISPID_AMBIENT_MESSAGEREFLECT) {
            out = Variant(true);
            return true;
        }
        return false;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

class Superclass : public ::testing::Test {
protected:
    // Order matters here. The back end and the virtual clock are chosen before any window exists.
    // The site is set before initNew. In-place activation then creates the list window as a child
    // of form.
    void SetUp() override
    {
        // The last argument 0 keeps any value already set in the environment.
        setenv("QUILLON_BACKEND", "headless", 0);
        plat::sys::Clock::instance().setMode(plat::sys::Clock::Mode::Virtual);
        ASSERT_TRUE(registerContainer());
        form = plat::createWindowEx(0, "ReflectingContainer", "Form", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, 0, 0, 300, 250, 0);
        ctrl = makeRef<ListCtrl>();
        site = makeRef<Site>();
        ctrl->setClientSite(site);
        ctrl->initNew();
        hwnd = ctrl->inPlaceActivate(form, {10, 10, 160, 160}, kId);
        // A zero handle means activation failed; ASSERT stops the test before the handle is used.
        ASSERT_NE(hwnd, 0u);
    }
    void TearDown() override
    {
        // The control is deactivated before its parent form is destroyed. Pending messages are
        // then pumped so that deferred cleanup finishes before the next test.
        ctrl->inPlaceDeactivate();
        plat::destroyWindow(form);
        plat::processPendingMessages();
    }

    HWND form = 0;
    HWND hwnd = 0;
    RefPtr<ListCtrl> ctrl;
    RefPtr<Site> site;
};

TEST_F(Superclass, TheListIsTheDefaultAndItsMessagesComeBackReflected)
{
    EXPECT_EQ(plat::getDlgCtrlID(hwnd), static_cast<int>(kId));
    // Each LB_ADDSTRING makes the list ask for that item's height, and the request comes back to
    // the control as OCM_MEASUREITEM.
    for (const char* s : {"one", "two", "three"}) plat::sendMessage(hwnd, plat::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // The list box's own messages work on the control's window; measuring came back by id.
    EXPECT_EQ(plat::sendMessage(hwnd, plat::LB_GETCOUNT), 3);
    // 25 is the height the control gave in its OCM_MEASUREITEM answer, not a list-box default.
    EXPECT_EQ(plat::sendMessage(hwnd, plat::LB_GETITEMHEIGHT, 2), 25);
    EXPECT_EQ(std::count(ctrl->reflected.begin(), ctrl->reflected.end(), plat::OCM_MEASUREITEM), 3);

    // Painting the form paints the list, which sends the draw and colour messages that come back
    // reflected.
    plat::updateWindow(form);
    EXPECT_NE(std::find(ctrl->reflected.begin(), ctrl->reflected.end(), plat::OCM_DRAWITEM), ctrl->reflected.end());
    EXPECT_NE(std::find(ctrl->reflected.begin(), ctrl->reflected.end(), plat::OCM_CTLCOLORLISTBOX), ctrl->reflected.end());
    plat::Surface s = plat::headless::capture(hwnd);
    // (50,30) is inside unselected item 1, so it is blue. (50,120) is past the last item, which
    // ends at row 74, so the reflected green brush filled it. The mask drops the top byte of the
    // pixel.
    EXPECT_EQ(s.pixel(50, 30) & 0xFFFFFF, plat::toPixel(plat::RGB(0, 0, 255)) & 0xFFFFFF);  // an item, drawn by the control
    EXPECT_EQ(s.pixel(50, 120) & 0xFFFFFF, plat::toPixel(plat::RGB(0, 128, 0)) & 0xFFFFFF); // below: the reflected brush

    // A click is both the control's stock event and the list's selection, with its notice reflected.
    plat::headless::click(hwnd, {20, 30});
    // Pumping delivers the press and release that the headless click queued.
    plat::processPendingMessages();
    EXPECT_EQ(ctrl->mouseDowns, 1);
    // The click at y=30 lands in item 1, so item 1 becomes the selection.
    EXPECT_EQ(plat::sendMessage(hwnd, plat::LB_GETCURSEL), 1);
    EXPECT_NE(std::find(ctrl->commands.begin(), ctrl->commands.end(), plat::LBN_SELCHANGE), ctrl->commands.end());
    s = plat::headless::capture(hwnd);
    // Once selected, item 1 is redrawn in red.
    EXPECT_EQ(s.pixel(50, 30) & 0xFFFFFF, plat::toPixel(plat::RGB(255, 0, 0)) & 0xFFFFFF);

    // Re-created (a style change) the window keeps its id and its items start afresh.
    ASSERT_TRUE(ctrl->recreateControlWindow());
    EXPECT_EQ(plat::getDlgCtrlID(ctrl->hWnd()), static_cast<int>(kId));
    EXPECT_EQ(plat::sendMessage(ctrl->hWnd(), plat::LB_GETCOUNT), 0);
}

// A push button under the framework: the framework takes capture on the press and lets it go on the
// release, but only once the button has seen that release, which is what makes it a click.
class ButtonCtrl : public ControlBase {
public:
    const ClassInfo& classInfo() const override
    {
        static const ClassInfo info = [] {
            ClassInfo c;
            c.name = "ButtonCtrl";
            c.control = true;
            return c;
        }();
        return info;
    }

    std::vector<WORD> commands;
    int mouseUps = 0;

protected:
    std::string_view superclassName() const override { return "BUTTON"; }
    // BS_PUSHBUTTON gives a button that reports BN_CLICKED only after a press and release over it.
    DWORD windowStyle() const override { return ControlBase::windowStyle() | plat::BS_PUSHBUTTON; }
    void onMouseUp(std::int16_t button, plat::Point p, WPARAM keys) override
    {
        ++mouseUps;
        // Counted before the base runs its own release handling.
        ControlBase::onMouseUp(button, p, keys);
    }
    LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Only the reflected command is taken here; everything else, mouse handling included, goes
        // to the base.
        if (msg == plat::OCM_COMMAND) {
            commands.push_back(plat::HIWORD(static_cast<DWORD>(wParam)));
            return 0;
        }
        return ControlBase::windowProc(msg, wParam, lParam);
    }
};

TEST(SuperclassedButton, SeesTheReleaseBeforeTheFrameworkLetsCaptureGo)
{
    setenv("QUILLON_BACKEND", "headless", 0);
    plat::sys::Clock::instance().setMode(plat::sys::Clock::Mode::Virtual);
    ASSERT_TRUE(registerContainer());
    const HWND form = plat::createWindowEx(0, "ReflectingContainer", "Form", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, 0, 0, 300, 250, 0);
    auto ctrl = makeRef<ButtonCtrl>();
    ctrl->setClientSite(makeRef<Site>());
    ctrl->initNew();
    // The button is 100×30, so the click at (20,10) lands inside it.
    const HWND hwnd = ctrl->inPlaceActivate(form, {10, 10, 110, 40}, kId);
    ASSERT_NE(hwnd, 0u);

    plat::headless::click(hwnd, {20, 10});
    plat::processPendingMessages();
    EXPECT_EQ(ctrl->mouseUps, 1) << "the framework's MouseUp";
    // Exactly one BN_CLICKED shows that the button itself saw both the press and the release.
    EXPECT_EQ(ctrl->commands, std::vector<WORD>{plat::BN_CLICKED}) << "the button's own click, reflected";
    // Zero means no window still holds the mouse capture.
    EXPECT_EQ(plat::getCapture(), 0u) << "capture let go after the release";

    ctrl->inPlaceDeactivate();
    plat::destroyWindow(form);
    plat::processPendingMessages();
}

TEST(Reflection, TargetsTable)
{
    setenv("QUILLON_BACKEND", "headless", 0);
    // A class with only default handling; these windows are never shown, and only their parentage,
    // ownership and ids matter.
    static const bool registered = [] {
        plat::WNDCLASS wc;
        wc.lpfnWndProc = &plat::defWindowProc;
        wc.lpszClassName = "ReflectPlain";
        return plat::registerClass(wc) != 0;
    }();
    ASSERT_TRUE(registered);
    const HWND top = plat::createWindowEx(0, "ReflectPlain", "", plat::WS_POPUP, 0, 0, 100, 100, 0);
    // a is a direct child of top with id 5. inner is a's child with id 9, so no direct child of
    // top has id 9.
    const HWND a = plat::createWindowEx(0, "ReflectPlain", "", plat::WS_CHILD, 0, 0, 10, 10, top, 5);
    const HWND inner = plat::createWindowEx(0, "ReflectPlain", "", plat::WS_CHILD, 0, 0, 5, 5, a, 9);
    const HWND popup = plat::createWindowEx(0, "ReflectPlain", "", plat::WS_POPUP, 0, 0, 5, 5, top);
    // The property holds a's handle, which ties the popup to a, so its messages are routed there.
    plat::setProp(popup, plat::kReflectOwnerProp, reinterpret_cast<plat::HANDLE>(static_cast<std::uintptr_t>(a)));
    plat::DRAWITEMSTRUCT dis;
    dis.hwndItem = inner;
    plat::DELETEITEMSTRUCT del;
    del.hwndItem = a;
    // Each case gives a message, its wParam and lParam, and the child of top expected to receive
    // it, or 0 for none. WM_COMMAND and the colour messages name a window in lParam, draw and
    // delete name it in the struct's hwndItem, and measure names only an id in wParam.
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        HWND expected;
    } cases[] = {
        {plat::WM_COMMAND, 0, static_cast<LPARAM>(a), a},
        {plat::WM_COMMAND, 0, 0, 0},                               // menus and accelerators name no child
        {plat::WM_COMMAND, 0, static_cast<LPARAM>(inner), a},      // a grandchild belongs to its child
        {plat::WM_CTLCOLORLISTBOX, 0, static_cast<LPARAM>(popup), a}, // a popup names its child
        {plat::WM_CTLCOLORSTATIC, 0, static_cast<LPARAM>(top), 0},
        {plat::WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis), a},
        {plat::WM_DELETEITEM, 0, reinterpret_cast<LPARAM>(&del), a},
        {plat::WM_MEASUREITEM, 5, 0, a},                           // by id only
        {plat::WM_MEASUREITEM, 9, 0, 0},                           // not a direct child's id
        {plat::WM_PAINT, 0, static_cast<LPARAM>(a), 0},            // not a reflected message
    };
    // Every target is resolved relative to top, so a window named at top's own level, or any
    // message outside the reflected set, yields 0.
    for (const Case& c : cases) EXPECT_EQ(plat::reflectionTarget(top, c.msg, c.wp, c.lp), c.expected) << std::hex << c.msg;
    plat::destroyWindow(top);
}

} // namespace
