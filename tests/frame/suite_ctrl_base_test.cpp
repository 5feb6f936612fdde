/*
 * Exercises the shared control base through a small test control placed on a headless form: the
 * mouse pointer and mouse icon properties, border style, write-only action properties, error
 * mapping, keyboard forwarding, colour messages, the about box and metafile drawing. Each test
 * gets a fresh control wired to a fake site, which answers ambient properties from a map and logs
 * modal-dialog notifications, and to a sink that records the dispids of changed properties. Tests
 * that need a real window call withWindow. It activates the control on a form and subclasses the
 * control's window, so every message the window receives lands in a global log before the
 * control's own procedure handles it.
 */
#include "frame/suite_ctrl_base.h"
#include "frame/suite_members.h"

#include "platform/com/control/stock.h"
#include "platform/com/propbag.h"
#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/metafile.h"
#include "platform/ui/styles.h"
#include "platform/gfx/syscolor.h"
#include "platform/res/resources.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

#include "runtime/about_dlg.h"
#include "tests/runtime/fake_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace plat::com;
using plat::HWND;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

// ---- a control on the frame ------------------------------------------------------------------------

class TestCtrl : public frame::CSuiteCtrlBase {
public:
    const ClassInfo& classInfo() const override;
    // Target of the FileWrite action member; it only stores the value so a test can confirm the
    // dispatch put reached it.
    void setFileWrite(std::int16_t v) { written = v; }
    using frame::CSuiteCtrlBase::onDrawMetafile;
    std::int16_t written = 0;
    bool halves = false; // draw a red left half and a blue right half instead of the background

protected:
    // With halves off, drawing is left to the base class. With halves on, the bounds are split at
    // the integer midpoint: for 0..80 that is 40, so red covers x 0..39 and blue covers 40..79,
    // which the metafile replay test reads back pixel by pixel.
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override
    {
        if (!halves) return CSuiteCtrlBase::onDraw(dc, bounds, invalid);
        const int mid = (bounds.left + bounds.right) / 2;
        dc.fillRect({bounds.left, bounds.top, mid, bounds.bottom}, plat::Brush(plat::RGB(255, 0, 0)));
        dc.fillRect({mid, bounds.top, bounds.right, bounds.bottom}, plat::Brush(plat::RGB(0, 0, 255)));
    }
    // The base exchange runs first, then the pointer and icon are added. Without these two calls
    // the persistence test would find no MousePointer or MouseIcon entry in the saved bag.
    void doPropExchange(PropExchange& px) override
    {
        CSuiteCtrlBase::doPropExchange(px);
        exchangeMousePointer(px);
        exchangeMouseIcon(px);
    }
    // These dispids must match the ones given to the member table below (78 and 80), because the
    // change sink is expected to report exactly these numbers.
    DISPID mouseIconDispid() const override { return 80; }
    DISPID mousePointerDispid() const override { return 78; }
};

// Member table: stock colours and about box, then the shared frame members. MousePointer is bound
// to its enumeration, and FileWrite is an action with dispid 90 whose put calls setFileWrite.
constexpr MemberInfo kMembers[] = {
    stock::BackColor,
    stock::ForeColor,
    stock::AboutBox,
    frame::members::borderStyle(),
    frame::members::mousePointer(78, &frame::kZbMousePointer),
    frame::members::mouseIcon(80),
    frame::members::action<&TestCtrl::setFileWrite>("FileWrite", 90, Type::Short, "Writes the chart."),
};

const ClassInfo& TestCtrl::classInfo() const
{
    // Built once, on the first call, by the immediately invoked lambda; every later call returns
    // the same object.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TestCtrl";
        c.typeName = "TestCtrl Control";
        c.members = kMembers;
        c.control = true;
        return c;
    }();
    return info;
}

// Minimal client site: ambients come from a test-filled map, there is no extender or container,
// and invalidation is ignored.
class Site : public Object<IControlSite> {
public:
    std::map<DISPID, Variant> ambients;
    std::vector<bool> modal;
    // Returns false for any id not placed in the map, so the control sees that ambient as
    // unavailable.
    bool ambient(DISPID id, Variant& out) override
    {
        auto it = ambients.find(id);
        if (it == ambients.end()) return false;
        out = it->second;
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    // Logs true when a modal dialog starts and false when it ends; the about box test checks that
    // order.
    void onModalDialog(bool starting) override { modal.push_back(starting); }
};

// Records each changed dispid in arrival order and always allows edits.
class Changes : public Object<IPropertyNotifySink> {
public:
    std::vector<DISPID> ids;
    void onChanged(DISPID id) override { ids.push_back(id); }
    bool onRequestEdit(DISPID) override { return true; }
};

// ---- the control's window, watched through a subclass -------------------------------------------------

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared between the subclass procedure and the tests, cleared before each check so only the
// messages under test remain.
std::vector<Logged> g_log;
// The control's own window procedure, saved when the window is subclassed so watchProc can pass
// every message on unchanged.
plat::WNDPROC g_controlProc = nullptr;

LRESULT watchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_log.push_back({hwnd, msg, wParam, lParam});
    return plat::callWindowProc(g_controlProc, hwnd, msg, wParam, lParam);
}

// Window procedure of the form class; it gives plain default handling only.
LRESULT formProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

class Frame : public ::testing::Test {
protected:
    // setenv is called with overwrite 0, so a backend already chosen in the environment is kept.
    // The form class is registered once for the whole suite.
    static void SetUpTestSuite()
    {
        setenv("QUILLON_BACKEND", "headless", 0);
        plat::WNDCLASS wc;
        wc.lpfnWndProc = formProc;
        wc.lpszClassName = "SuiteFrameTest";
        plat::registerClass(wc);
    }

    // The site, with user mode set to true, is attached before initNew. The design-mode test turns
    // that ambient off to show the pointer then has no effect. The change sink is advised after
    // initialisation and the log is cleared, so neither step leaves entries behind.
    void SetUp() override
    {
        ctrl = makeRef<TestCtrl>();
        site = makeRef<Site>();
        changes = makeRef<Changes>();
        site->ambients[DISPID_AMBIENT_USERMODE] = Variant(true);
        ctrl->setClientSite(site);
        ctrl->initNew();
        ctrl->advisePropertyNotify(changes);
        g_log.clear();
    }
    void TearDown() override
    {
        // The control is deactivated before its parent form is destroyed.
        ctrl->inPlaceDeactivate();
        if (top) plat::destroyWindow(top);
    }

    // The control activated in place on a form, its window watched.
    HWND withWindow()
    {
        // A visible 300 x 200 form; the control is placed at 10,10 to 110,60, giving a 100 x 50
        // window.
        top = plat::createWindowEx(0, "SuiteFrameTest", "Form", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, 0, 0, 300, 200, 0);
        const HWND window = ctrl->inPlaceActivate(top, {10, 10, 110, 60});
        // Subclassed after activation, then the log is cleared so creation messages don't count.
        g_controlProc = plat::setWindowProc(window, watchProc);
        g_log.clear();
        return window;
    }

    // Goes through dispatch by name, so validation, errors and change notification run as they
    // would for a script.
    void setPointer(int value) { dispPut(*ctrl, "MousePointer", Variant(static_cast<std::int16_t>(value))); }

    // Returns the dispatch error number, or 0 when f returns normally; exceptions of other types
    // are not caught.
    static int errorNumber(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const DispException& e) {
            return e.number();
        }
        return 0;
    }

    RefPtr<TestCtrl> ctrl;
    RefPtr<Site> site;
    RefPtr<Changes> changes;
    HWND top = 0;
};

// A 4 x 4 bitmap in one colour; its size is what the custom cursor is later checked against.
plat::Bitmap smallBitmap()
{
    plat::Bitmap b(4, 4);
    for (auto& p : b.surface().pixels()) p = plat::toPixel(plat::RGB(10, 20, 30));
    return b;
}

// ---- MousePointer and MouseIcon ---------------------------------------------------------------------

TEST_F(Frame, MousePointerOutsideTheRangeIsRefusedAndTheOldOneStays)
{
    // A valid starting value, with the sink cleared, so a refused value can be shown to leave both
    // the pointer and the notifications untouched.
    setPointer(3);
    changes->ids.clear();
    // Values just outside 0..15 and on either side of 99, the one accepted value above 15.
    for (int bad : {16, -1, 98, 100}) {
        try {
            setPointer(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const DispException& e) {
            // The scode is 0x800A0000 plus the error number, here 380 (0x17C), the invalid-value
            // error the border style test sees by number.
            EXPECT_EQ(static_cast<unsigned>(e.scode()), 0x800A017Cu);
            EXPECT_EQ(e.description(), "Invalid property value");
        }
        EXPECT_EQ(ctrl->mousePointer(), 3);
    }
    EXPECT_TRUE(changes->ids.empty());
    // 99 is accepted and, unlike the refused values, produces exactly one notification with the
    // pointer's dispid and marks the control modified.
    setPointer(99);
    EXPECT_EQ(ctrl->mousePointer(), 99);
    EXPECT_EQ(changes->ids, (std::vector<DISPID>{78}));
    EXPECT_TRUE(ctrl->isModified());
}

// Setting the pointer makes the control re-check the cursor at once by sending its own window a
// hit test followed by a set-cursor message.
TEST_F(Frame, ChangingThePointerReevaluatesTheCursorAtOnce)
{
    const HWND hwnd = withWindow();
    plat::Rect onScreen;
    ASSERT_TRUE(plat::getWindowRect(hwnd, onScreen));
    // 20,20 from the window's top-left lies inside the 100 x 50 control.
    plat::setCursorPos(onScreen.left + 20, onScreen.top + 20); // over the control's client area
    g_log.clear();
    setPointer(3);
    std::vector<Logged> seen;
    for (const auto& l : g_log)
        if (l.hwnd == hwnd && (l.msg == plat::WM_NCHITTEST || l.msg == plat::WM_SETCURSOR)) seen.push_back(l);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, plat::WM_NCHITTEST);
    EXPECT_EQ(seen[1].msg, plat::WM_SETCURSOR);
    // The set-cursor message carries the control's window in wParam. Its lParam packs HTCLIENT in
    // the low word and WM_MOUSEMOVE in the high word, as a real mouse move would.
    EXPECT_EQ(seen[1].wParam, hwnd);
    EXPECT_EQ(plat::LOWORD(static_cast<plat::DWORD>(seen[1].lParam)), plat::HTCLIENT);
    EXPECT_EQ(plat::HIWORD(static_cast<plat::DWORD>(seen[1].lParam)), plat::WM_MOUSEMOVE);
    // Pointer 3 maps to the I-beam in the cursor table checked below.
    EXPECT_EQ(plat::getCursor(), plat::loadStandardCursor(plat::IDC_IBEAM));
}

TEST_F(Frame, APointerChangedWhileTheMouseIsElsewhereLeavesTheCursorToTheDefault)
{
    const HWND hwnd = withWindow();
    plat::Rect onScreen;
    ASSERT_TRUE(plat::getWindowRect(hwnd, onScreen));
    // The point lies outside the control's window, so any hit-test result for the control leaves
    // the cursor to default handling.
    plat::setCursorPos(onScreen.right + 30, onScreen.bottom + 30); // over the form, not the control
    plat::setCursor(nullptr);
    setPointer(3);
    // The window's default handling chose the cursor, not the control.
    EXPECT_NE(plat::getCursor(), plat::loadStandardCursor(plat::IDC_IBEAM));
}

TEST_F(Frame, CursorSelectionOnlyInRunModeOverTheClientArea)
{
    const HWND hwnd = withWindow();
    setPointer(2);
    plat::setCursor(nullptr);
    // A non-client hit code is refused, and so is any window other than the control's own; only
    // the client area of the control's window selects a cursor.
    EXPECT_FALSE(ctrl->selectCursor(hwnd, static_cast<int>(plat::HTCAPTION)));
    EXPECT_FALSE(ctrl->selectCursor(top, static_cast<int>(plat::HTCLIENT)));
    EXPECT_TRUE(ctrl->selectCursor(hwnd, static_cast<int>(plat::HTCLIENT)));
    EXPECT_EQ(plat::getCursor(), plat::loadStandardCursor(plat::IDC_CROSS));
    // The same through the window's own message.
    plat::setCursor(nullptr);
    // The message path returns 1 when the control has set the cursor.
    EXPECT_EQ(plat::sendMessage(hwnd, plat::WM_SETCURSOR, hwnd, plat::MAKELPARAM(static_cast<plat::WORD>(plat::HTCLIENT), static_cast<plat::WORD>(plat::WM_MOUSEMOVE))), 1);
    EXPECT_EQ(plat::getCursor(), plat::loadStandardCursor(plat::IDC_CROSS));

    // Design mode: the pointer has no effect.
    site->ambients[DISPID_AMBIENT_USERMODE] = Variant(false);
    // The control learns of the new user mode only when told the ambient changed.
    ctrl->ambientPropertyChanged(DISPID_AMBIENT_USERMODE);
    plat::setCursor(nullptr);
    EXPECT_FALSE(ctrl->selectCursor(hwnd, static_cast<int>(plat::HTCLIENT)));
    EXPECT_EQ(plat::getCursor(), nullptr);

    // Pointer 0 leaves the cursor to the default handling.
    site->ambients[DISPID_AMBIENT_USERMODE] = Variant(true);
    // Pointer 0 has no cursor of its own (table entry 0), so the control declines.
    setPointer(0);
    EXPECT_FALSE(ctrl->selectCursor(hwnd, static_cast<int>(plat::HTCLIENT)));
}

TEST_F(Frame, EveryPointerValueHasItsCursor)
{
    // Indexed by pointer value: 0 has no cursor, 1 and 4 both give the arrow, and 15 repeats the
    // size-all cursor of 5.
    const std::uintptr_t expected[] = {0, plat::IDC_ARROW, plat::IDC_CROSS, plat::IDC_IBEAM, plat::IDC_ARROW,
                                       plat::IDC_SIZEALL, plat::IDC_SIZENESW, plat::IDC_SIZENS, plat::IDC_SIZENWSE,
                                       plat::IDC_SIZEWE, plat::IDC_UPARROW, plat::IDC_WAIT, plat::IDC_NO,
                                       plat::IDC_APPSTARTING, plat::IDC_HELP, plat::IDC_SIZEALL};
    for (int p = 0; p <= 15; ++p) EXPECT_EQ(frame::standardCursorId(p), expected[p]) << p;
    // 99 has no standard cursor, because it uses the mouse icon.
    EXPECT_EQ(frame::standardCursorId(99), 0u);
    // The enumerations list the same seventeen values under each name.
    EXPECT_EQ(frame::kZbMousePointer.values.size(), 17u);
    EXPECT_EQ(frame::kMousePointer.find(99)->name, "kvCustom");
    EXPECT_EQ(frame::kEnumMousePointer.name, "enumMousePointer");
    EXPECT_EQ(frame::kZbMousePointer.find(13)->help, "Arrow and Hourglass mouse pointer");
}

TEST_F(Frame, MouseIconTakesIconsOrNothingAndPointer99UsesIt)
{
    const HWND hwnd = withWindow();
    setPointer(99);
    // 99 with an empty icon: the control leaves the cursor as the system shows it.
    plat::setCursor(nullptr);
    // With pointer 99 and no icon, selectCursor declines and leaves the cursor untouched.
    EXPECT_FALSE(ctrl->selectCursor(hwnd, static_cast<int>(plat::HTCLIENT)));
    EXPECT_EQ(plat::getCursor(), nullptr);

    const auto icon = rt::test::FakePicture::make(smallBitmap(), PICTYPE_ICON);
    // The fake picture is passed through a Variant as an IDispatch, the form a script would use.
    dispPut(*ctrl, "MouseIcon", Variant(RefPtr<IDispatch>(static_cast<IDispatch*>(static_cast<rt::test::FakePicture*>(icon.get())))));
    EXPECT_EQ(changes->ids.back(), 80);
    EXPECT_TRUE(ctrl->selectCursor(hwnd, static_cast<int>(plat::HTCLIENT)));
    ASSERT_NE(plat::getCursor(), nullptr);
    // The custom cursor is built from the icon's image, so it keeps the 4 x 4 size.
    EXPECT_FALSE(plat::getCursor()->isStandard());
    EXPECT_EQ(plat::getCursor()->image().size(), (plat::Size{4, 4}));

    // A bitmap is refused and the icon stays.
    const auto bitmap = rt::test::FakePicture::make(smallBitmap(), PICTYPE_BITMAP);
    // Only icon pictures are accepted; a bitmap fails with error 380 and the previous icon is
    // kept.
    EXPECT_EQ(errorNumber([&] { ctrl->setMouseIcon(bitmap); }), 380);
    EXPECT_EQ(ctrl->mouseIcon(), icon);

    // Nothing (an empty picture) is accepted and drops the custom cursor.
    ctrl->setMouseIcon(emptyPicture());
    EXPECT_EQ(ctrl->mouseIcon()->pictureType(), PICTYPE_NONE);
    EXPECT_FALSE(ctrl->selectCursor(hwnd, static_cast<int>(plat::HTCLIENT)));
}

TEST_F(Frame, ReadingMouseIconInRunModeGivesAnEmptyPicture)
{
    // With no icon ever set, the getter returns a picture object of type none rather than null.
    EXPECT_EQ(ctrl->mouseIcon()->pictureType(), PICTYPE_NONE);
}

TEST_F(Frame, PointerPropertiesPersistAndBadStoredValuesFallBack)
{
    setPointer(5);
    MemoryPropertyBag bag;
    ASSERT_EQ(ctrl->save(bag, true), S_OK);
    // Both keys are present because doPropExchange exchanges them.
    ASSERT_NE(bag.read("MousePointer"), nullptr);
    ASSERT_NE(bag.read("MouseIcon"), nullptr);

    auto loaded = makeRef<TestCtrl>();
    ASSERT_EQ(loaded->load(bag), S_OK);
    EXPECT_EQ(loaded->mousePointer(), 5);

    MemoryPropertyBag bad;
    // A stored pointer value outside the accepted set does not fail the load; the pointer falls
    // back to 0.
    bad.write("MousePointer", BagValue::ofShort(42));
    // Bytes that don't form a picture give an empty picture, not null, and the load still
    // succeeds.
    bad.write("MouseIcon", BagValue::ofPicture({1, 2, 3, 4}));
    auto fallback = makeRef<TestCtrl>();
    ASSERT_EQ(fallback->load(bad), S_OK);
    EXPECT_EQ(fallback->mousePointer(), 0);
    ASSERT_TRUE(fallback->mouseIcon());
    EXPECT_EQ(fallback->mouseIcon()->pictureType(), PICTYPE_NONE);
}

// ---- BorderStyle, action properties, errors ------------------------------------------------------------

TEST_F(Frame, TheSharedBorderStyleTakesOnlyNoneAndSingle)
{
    // A window is needed because the border style change recreates it.
    withWindow();
    dispPut(*ctrl, "BorderStyle", Variant(std::int16_t{1}));
    EXPECT_EQ(ctrl->borderStyle(), 1);
    // The window is made again with a border.
    ASSERT_NE(ctrl->hWnd(), 0u);
    // The recreated window has WS_BORDER in its style.
    EXPECT_NE(plat::getWindowLong(ctrl->hWnd(), plat::GWL_STYLE) & static_cast<plat::LONG>(plat::WS_BORDER), 0);
    try {
        // Only 0 and 1 are accepted; 2 raises 380 and style 1 stays.
        dispPut(*ctrl, "BorderStyle", Variant(std::int16_t{2}));
        ADD_FAILURE() << "2 accepted";
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 380);
        EXPECT_EQ(e.description(), "Invalid property value");
    }
    EXPECT_EQ(ctrl->borderStyle(), 1);
}

TEST_F(Frame, ReadingAnActionPropertyRaisesTheWriteOnlyError)
{
    // Putting an action member calls its setter with the value; reading it raises error 394.
    dispPut(*ctrl, "FileWrite", Variant(std::int16_t{3}));
    EXPECT_EQ(ctrl->written, 3);
    try {
        dispGet(*ctrl, "FileWrite");
        ADD_FAILURE() << "read succeeded";
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 394);
        EXPECT_EQ(e.description(), "Unable to read write-only property.");
    }
}

TEST_F(Frame, RunningOutOfMemoryBecomesError7)
{
    // The guard returns the callable's result unchanged, and turns std::bad_alloc into dispatch
    // error 7.
    EXPECT_EQ(ctrl->withMemoryGuard([] { return 5; }), 5);
    try {
        ctrl->withMemoryGuard([]() -> int { throw std::bad_alloc(); });
        ADD_FAILURE() << "no error";
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 7);
        EXPECT_EQ(e.description(), "Out of memory");
    }
}

// ---- keyboard, colours, about box, metafile -------------------------------------------------------------

TEST_F(Frame, NavigationKeysGoStraightToTheControlsWindow)
{
    const HWND hwnd = withWindow();
    // Each navigation key, down and up, is claimed by preTranslateMessage and delivered straight
    // to the control's window, which gives exactly two logged messages per key.
    for (UINT key : {plat::VK_PRIOR, plat::VK_NEXT, plat::VK_END, plat::VK_HOME, plat::VK_LEFT, plat::VK_UP,
                     plat::VK_RIGHT, plat::VK_DOWN, plat::VK_INSERT, plat::VK_DELETE}) {
        g_log.clear();
        for (UINT msg : {plat::WM_KEYDOWN, plat::WM_KEYUP}) {
            plat::MSG m;
            m.hwnd = hwnd;
            m.message = msg;
            m.wParam = key;
            EXPECT_TRUE(ctrl->preTranslateMessage(m)) << key;
        }
        ASSERT_EQ(g_log.size(), 2u);
        EXPECT_EQ(g_log[0].msg, plat::WM_KEYDOWN);
        EXPECT_EQ(g_log[1].wParam, key);
    }
    g_log.clear();
    plat::MSG other;
    other.hwnd = hwnd;
    other.message = plat::WM_KEYDOWN;
    // Tab is not in the navigation set, and a character message is not forwarded even when its
    // code matches a navigation key; neither reaches the window.
    other.wParam = plat::VK_TAB;
    EXPECT_FALSE(ctrl->preTranslateMessage(other));
    other.wParam = plat::VK_HOME;
    other.message = plat::WM_CHAR;
    EXPECT_FALSE(ctrl->preTranslateMessage(other));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Frame, ColourMessagesAnswerWithTheTranslatedColoursAndTheBrush)
{
    const HWND hwnd = withWindow();
    ctrl->setBackColor(0x00223344);
    ctrl->setForeColor(0x80000008); // window text
    plat::WindowDc wdc = plat::getDC(hwnd);
    // Both the plain edit colour message and the list box message offset by 0x2000 get the same
    // answer.
    for (UINT msg : {plat::WM_CTLCOLOREDIT, 0x2000 + plat::WM_CTLCOLORLISTBOX}) {
        // The background colour is reset first, so the check proves the control set it.
        wdc.dc().setBkColor(0);
        const LRESULT answer = plat::sendMessage(hwnd, msg, reinterpret_cast<WPARAM>(&wdc), 0);
        // The answer is the address of the control's own background brush, whose colour is the
        // back colour.
        EXPECT_EQ(answer, reinterpret_cast<LRESULT>(&ctrl->backgroundBrush())) << msg;
        EXPECT_EQ(ctrl->backgroundBrush().color(), 0x00223344u);
        EXPECT_EQ(wdc.dc().getBkColor(), 0x00223344u);
        EXPECT_EQ(wdc.dc().getTextColor(), plat::sysColor(plat::COLOR_WINDOWTEXT));
    }
}

TEST_F(Frame, ColourAnswerFollowsBackColorChanges)
{
    // The back colour marked as the window background resolves to the system window colour for the
    // DC, the brush and the text colour set from ForeColor.
    ctrl->setBackColor(0x80000005); // window background
    ctrl->setForeColor(0x00102030);
    plat::Surface s(2, 2);
    plat::Dc dc(s);
    const plat::Brush& brush = ctrl->onCtlColor(dc);
    EXPECT_EQ(dc.getBkColor(), plat::sysColor(plat::COLOR_WINDOW));
    EXPECT_EQ(dc.getTextColor(), 0x00102030u);
    EXPECT_EQ(brush.color(), plat::sysColor(plat::COLOR_WINDOW));
    // The brush is recoloured when BackColor changes afterwards.
    ctrl->setBackColor(0x00445566);
    EXPECT_EQ(ctrl->backgroundBrush().color(), 0x00445566u);
}

TEST_F(Frame, TheAboutBoxIsModalWithTheRuntimeAsResourceSource)
{
    // The resource source starts at 0, so a switch during the box and the switch back are both
    // visible.
    plat::res::setResourceSource(0);
    std::string text;
    plat::res::HMODULE sourceDuring = 0;
    // The handler records the text and the resource source while the box is up, and checks that
    // the site already heard that a modal dialog started.
    auto previous = plat::setMessageBoxHandler([&](HWND, const std::string& t, const std::string&, UINT) {
        text = t;
        sourceDuring = plat::res::resourceSource();
        EXPECT_EQ(site->modal, (std::vector<bool>{true}));
        return plat::IDOK;
    });
    dispCall(*ctrl, "AboutBox");
    // The previous handler is restored so later tests get the normal message box behaviour.
    plat::setMessageBoxHandler(previous);
    EXPECT_NE(text.find(rt::kProductName), std::string::npos);
    EXPECT_NE(sourceDuring, 0u);
    // During the box, resources come from the module that contains the runtime's productVersion.
    EXPECT_EQ(sourceDuring, plat::res::moduleFromAddress(reinterpret_cast<const void*>(&rt::productVersion)));
    EXPECT_EQ(plat::res::resourceSource(), 0u);
    // The site hears true when the box opens and false when it closes, in that order.
    EXPECT_EQ(site->modal, (std::vector<bool>{true, false}));
}

// Records the blits a metafile would receive.
class BlitRecorder : public plat::DcRecorder {
public:
    struct Blit {
        plat::Rect dest;
        plat::Surface pixels;
        plat::Rect src;
        plat::DWORD rop;
    };
    std::vector<Blit> blits;
    void record(plat::WORD, std::span<const plat::WORD>) override {}
    void selectPen(const plat::Pen&) override {}
    void selectBrush(const plat::Brush&) override {}
    void selectFont(const plat::Font&) override {}
    void selectPalette(const plat::Palette&) override {}
    void selectClipRegion(const plat::Region*) override {}
    void fillRegion(const plat::Region&, const plat::Brush&) override {}
    void frameRegion(const plat::Region&, const plat::Brush&, plat::Size) override {}
    void invertRegion(const plat::Region&) override {}
    void paintRegion(const plat::Region&) override {}
    // Copies the source surface, or an empty one when none is given, so pixels can be inspected
    // after drawing ends.
    void stretchBlt(const plat::Rect& dest, const plat::Surface* src, const plat::Rect& srcRect, plat::DWORD rop) override
    {
        blits.push_back({dest, src ? *src : plat::Surface(), srcRect, rop});
    }
    void textOut(plat::Point, std::string_view) override {}
    void extTextOut(plat::Point, UINT, const plat::Rect*, std::string_view, std::span<const int>) override {}
};

// On a recording DC the whole face arrives as a single SRCCOPY blit. Its bitmap is the target's
// size: 70 - 10 by 50 - 20 gives 60 x 30.
TEST_F(Frame, AMetafileTargetGetsTheFaceAsOneStretchedBitmap)
{
    ctrl->setBackColor(0x00336699);
    auto recorder = std::make_shared<BlitRecorder>();
    plat::Dc dc(recorder);
    ctrl->draw(dc, {10, 20, 70, 50});
    ASSERT_EQ(recorder->blits.size(), 1u);
    const auto& blit = recorder->blits[0];
    EXPECT_EQ(blit.dest, (plat::Rect{10, 20, 70, 50}));
    EXPECT_EQ(blit.rop, plat::SRCCOPY);
    ASSERT_EQ(blit.pixels.size(), (plat::Size{60, 30}));
    // Only the low 24 bits are compared; the top byte of the pixel is ignored.
    EXPECT_EQ(plat::fromPixel(blit.pixels.pixel(0, 0) & 0xFFFFFF), 0x00336699u);
    EXPECT_EQ(plat::fromPixel(blit.pixels.pixel(59, 29) & 0xFFFFFF), 0x00336699u);
}

TEST_F(Frame, TheMetafileReplaysTheFaceStretchedToItsTarget)
{
    ctrl->halves = true;
    plat::MetafileRecorder recorder;
    // The control is 40 x 20 (its window); the target is twice as wide.
    withWindow();
    // The window is resized to 40 x 20, half the 80 x 20 target, so the replayed image is
    // stretched to twice its width.
    plat::setWindowPos(ctrl->hWnd(), 0, 0, 0, 40, 20, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    ctrl->draw(recorder.dc(), {0, 0, 80, 20});
    const plat::Metafile metafile = recorder.close();
    // Filled with a colour that is neither red nor blue, so any pixel left unpainted would show.
    plat::Surface out(80, 20, plat::toPixel(plat::RGB(1, 1, 1)));
    plat::Dc dc(out);
    ASSERT_TRUE(metafile.play(dc));
    EXPECT_EQ(plat::fromPixel(out.pixel(0, 0)), plat::RGB(255, 0, 0));
    // Red ends at x 39 and blue starts at x 40: the 20-pixel halves of the 40-wide face are
    // stretched to 40 each.
    EXPECT_EQ(plat::fromPixel(out.pixel(39, 19)), plat::RGB(255, 0, 0));
    EXPECT_EQ(plat::fromPixel(out.pixel(40, 0)), plat::RGB(0, 0, 255));
    EXPECT_EQ(plat::fromPixel(out.pixel(79, 19)), plat::RGB(0, 0, 255));
}

} // namespace
