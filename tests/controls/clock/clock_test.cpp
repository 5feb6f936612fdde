// The clock control driven through its dispatch interface, its window and virtual time: offset
// arithmetic, change events, alarm states, interval, caption texts, hand directions and tick marks as
// pixels, box properties, scale mode and a save/load round trip.

#include "controls/clock/clock_ctrl.h"

#include "platform/com/propbag.h"
#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/sys/clock.h"
#include "platform/ui/window.h"
#include "scheduler/tick_scheduler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace plat;
using namespace plat::com;
using kvclock::CKvClockCtrl;

namespace {

// The form as the container's control enumeration hands it out: an object with an hWnd.
class FormObject : public Object<IDispatch> {
public:
    // Answers only "hWnd", in any letter case, and returns the form handle as a 32-bit integer,
    // which is how the clock finds its form.
    explicit FormObject(HWND h) : m_hwnd(h) {}
    HRESULT getIDsOfNames(std::string_view name, DISPID& id) override
    {
        if (!equalsIgnoreCase(name, "hWnd")) return DISP_E_UNKNOWNNAME;
        id = DISPID_HWND;
        return S_OK;
    }
    HRESULT invoke(DISPID id, WORD, std::span<Variant>, Variant* result, ExcepInfo*) override
    {
        if (id != DISPID_HWND) return DISP_E_MEMBERNOTFOUND;
        if (result) *result = Variant(static_cast<std::int32_t>(m_hwnd));
        return S_OK;
    }
    const ClassInfo* typeInfo() override { return nullptr; }

private:
    HWND m_hwnd;
};

// Every dispatch call fails; enumControls returns one FormObject when a form is set and an empty
// list otherwise.
class Extender : public Object<IDispatch, IVBGetControl> {
public:
    HWND form = 0;
    HRESULT getIDsOfNames(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT invoke(DISPID, WORD, std::span<Variant>, Variant*, ExcepInfo*) override { return DISP_E_MEMBERNOTFOUND; }
    const ClassInfo* typeInfo() override { return nullptr; }
    HRESULT enumControls(DWORD, DWORD, std::vector<RefPtr<IUnknown>>& out) override
    {
        out.clear();
        if (form) out.push_back(RefPtr<IUnknown>(static_cast<IDispatch*>(makeRef<FormObject>(form).get())));
        return S_OK;
    }
};

// Returns only user mode and display name and reports false for every other ambient; userMode is
// mutable, so a test can switch between design and run mode.
class Site : public Object<IControlSite> {
public:
    bool userMode = true;
    RefPtr<Extender> ext = makeRef<Extender>();
    bool ambient(DISPID id, Variant& out) override
    {
        if (id == DISPID_AMBIENT_USERMODE) {
            out = Variant(userMode);
            return true;
        }
        if (id == DISPID_AMBIENT_DISPLAYNAME) {
            out = Variant(std::string("Clock1"));
            return true;
        }
        return false;
    }
    RefPtr<IDispatch> extender() override { return RefPtr<IDispatch>(static_cast<IDispatch*>(ext.get())); }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

// Records a count per event id and the order in which the events arrive; handler runs inside the
// firing, so a test can act while the clock is in the middle of its tick.
class Events : public Object<IDispatch> {
public:
    std::map<DISPID, int> count;
    std::vector<DISPID> order;
    std::function<void(DISPID)> handler;
    HRESULT getIDsOfNames(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT invoke(DISPID id, WORD, std::span<Variant>, Variant*, ExcepInfo*) override
    {
        ++count[id];
        order.push_back(id);
        if (handler) handler(id);
        return S_OK;
    }
    const ClassInfo* typeInfo() override { return nullptr; }
};

// Records each property change in order and approves every edit request.
class Changes : public Object<IPropertyNotifySink> {
public:
    std::vector<DISPID> changed;
    void onChanged(DISPID id) override { changed.push_back(id); }
    bool onRequestEdit(DISPID) override { return true; }
};

// -12345 marks a value that cannot convert to a 32-bit integer, so a failed conversion never
// equals a real property value.
int toInt(const Variant& v)
{
    Variant l;
    if (FAILED(v.tryChangeType(VT_I4, l))) return -12345;
    return l.i4();
}

LRESULT formProc(HWND h, UINT m, WPARAM w, LPARAM l) { return defWindowProc(h, m, w, l); }

// Only the time of day varies; the date fields stay fixed for every call.
sys::SystemTime at(int h, int m, int s)
{
    sys::SystemTime t;
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 12;
    t.wDayOfWeek = 6;
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(m);
    t.wSecond = static_cast<WORD>(s);
    return t;
}

namespace d = kvclock::dispid;

class ClockTest : public ::testing::Test {
protected:
    // Virtual mode means time moves only through setTime and advance; the static initialiser
    // registers the form class once per process, not once per test.
    void SetUp() override
    {
        setenv("QUILLON_BACKEND", "headless", 1);
        sys::Clock::instance().setMode(sys::Clock::Mode::Virtual);
        setTime(14, 20, 30);
        static const bool registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = &formProc;
            wc.hbrBackground = ClassBackground::solid(0xFFFFFF);
            wc.lpszClassName = "ClockTestForm";
            return registerClass(wc) != 0;
        }();
        ASSERT_TRUE(registered);
        m_form = createWindowEx(0, "ClockTestForm", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0);
        m_site->ext->form = m_form;
    }
    void TearDown() override
    {
        // The control is deactivated before its parent form is destroyed, and the pending messages
        // are pumped so no message is left for the next test.
        if (m_ctl) m_ctl->inPlaceDeactivate();
        destroyWindow(m_form);
        processPendingMessages();
    }
    // A clock on the form; properties set before activation, as a form file would set them.
    void make(std::vector<std::pair<std::string, Variant>> props = {}, Rect place = {10, 10, 130, 70})
    {
        // The event and change sinks are connected before any property is put, so events and
        // notifications raised during setup are recorded too.
        m_ctl = makeRef<CKvClockCtrl>();
        m_ctl->setClientSite(RefPtr<IControlSite>(m_site.get()));
        m_ctl->initNew();
        std::uint32_t cookie = 0;
        m_ctl->findConnectionPoint(m_ctl->classInfo().eventsIid)->advise(RefPtr<IDispatch>(m_events.get()), cookie);
        m_ctl->advisePropertyNotify(RefPtr<IPropertyNotifySink>(m_changes.get()));
        for (auto& [name, value] : props) put(name, value);
        m_hwnd = m_ctl->inPlaceActivate(m_form, place);
        ASSERT_NE(m_hwnd, 0u);
        processPendingMessages();
    }
    static void setTime(int h, int m, int s) { ASSERT_TRUE(sys::Clock::instance().setLocalTime(at(h, m, s))); }
    static void advance(std::uint64_t ms) { sys::Clock::instance().advance(ms); }
    void put(std::string_view name, const Variant& v) { dispPut(*m_ctl, name, v); }
    Variant get(std::string_view name) { return dispGet(*m_ctl, name); }
    int i(std::string_view name) { return toInt(get(name)); }
    std::array<int, 3> shown() { return {i("Hour"), i("Minute"), i("Second")}; }
    // Returns 0 when the put succeeds, otherwise the dispatch error number (380 for a value out of
    // range, in the tests below).
    int errorOf(std::string_view name, const Variant& v)
    {
        try {
            put(name, v);
        } catch (const DispException& e) {
            return e.number();
        }
        return 0;
    }
    // The clock drawn into a white surface of its own size.
    Surface render(int w, int h)
    {
        // Draws through draw() rather than through the window, so the result depends only on the
        // requested size.
        Surface s(w, h);
        Dc dc(s);
        m_ctl->draw(dc, Rect{0, 0, w, h});
        return s;
    }

    RefPtr<Site> m_site = makeRef<Site>();
    RefPtr<Events> m_events = makeRef<Events>();
    RefPtr<Changes> m_changes = makeRef<Changes>();
    RefPtr<CKvClockCtrl> m_ctl;
    HWND m_form = 0;
    HWND m_hwnd = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Time arithmetic
// ---------------------------------------------------------------------------------------------------

TEST(ClockArithmetic, OffsetWithBorrowsAndTheShownTimeBack)
{
    // Whatever the borrows, the shown time computed back from the offset is the time asked for.
    struct Case {
        int sh, sm, ss;   // system
        int h, m, s;      // wanted
        int unused;
    } cases[] = {
        {14, 20, 30, 5, -1, -1, 9 * 3600},           // only the hour set: minute and second follow the system
        {14, 20, 30, 14, 25, 30, 0},
        {14, 20, 30, 14, 20, 45, 0},
        {0, 5, 0, 23, 10, 0, 3600 - 5 * 60},         // hours wrap through midnight, minutes borrow
    };
    // For each case, shownTime must invert clockOffset; a field passed as -1 comes back as the
    // system's own field.
    for (const auto& c : cases) {
        const auto sys = at(c.sh, c.sm, c.ss);
        const int offset = kvclock::clockOffset(sys, c.h, c.m, c.s);
        int h, m, s;
        kvclock::shownTime(sys, offset, h, m, s);
        EXPECT_EQ(h, c.h < 0 ? c.sh : c.h);
        EXPECT_EQ(m, c.m < 0 ? c.sm : c.m);
        EXPECT_EQ(s, c.s < 0 ? c.ss : c.s);
    }
    EXPECT_EQ(kvclock::clockOffset(at(14, 20, 30), 5, -1, -1), 9 * 3600);
    // A shown minute above the system minute borrows an hour: 14:20 showing 14:25 is 23:55 ahead.
    EXPECT_EQ(kvclock::clockOffset(at(14, 20, 30), 14, 25, 30), -1 * 3600 + 55 * 60);
    EXPECT_EQ(kvclock::clockOffset(at(14, 20, 30), 14, 20, 45), 59 * 60 + 45 - 3600);
}

// Styles 0 and 1 write 12-hour text with am/pm (1 adds seconds), while styles 2 and 3 write
// 24-hour text (3 adds seconds); hour12 maps both 0 and 12 to 12.
TEST(ClockArithmetic, TwelveHourCaptionTexts)
{
    struct Case {
        int style, h, m, s;
        const char* text;
    } cases[] = {
        {0, 12, 15, 0, "12:15 am"}, {0, 0, 15, 0, "12:15 am"},    {0, 13, 5, 0, "1:05 pm"},
        {0, 11, 59, 0, "11:59 am"}, {1, 23, 4, 9, "11:04:09 pm"}, {1, 0, 0, 0, "12:00:00 am"},
        {2, 0, 15, 0, "00:15"},     {3, 13, 5, 7, "13:05:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(kvclock::captionText(c.style, c.h, c.m, c.s), c.text) << c.h << ":" << c.m;
    EXPECT_EQ(kvclock::hour12(0), 12);
    EXPECT_EQ(kvclock::hour12(12), 12);
    EXPECT_EQ(kvclock::hour12(13), 1);
}

// The tip lies 80% of the 50-pixel half box from the centre, so 40 pixels; 15 of 60 is a quarter
// turn to (40, 0), and 720 of 1440 is a half turn to (0, 40).
TEST(ClockArithmetic, HandDirections)
{
    // 0 straight up, values growing clockwise, on a 100-pixel box with a 40-pixel hand.
    const kvclock::Box box{0, 0, 100, 100};
    struct Case {
        int v, n, dx, dy;
    } cases[] = {
        {0, 60, 0, -40},    {15, 60, 40, 0},    {30, 60, 0, 40},   {45, 60, -40, 0},
        {720, 1440, 0, 40}, {1080, 1440, -40, 0}, // 24 hours: 12:00 down, 18:00 left
        {360, 720, 0, 40},  {720, 720, 0, -40},   // 12 hours: 18:00 (6 o'clock) down, 12 up
    };
    for (const auto& c : cases) {
        const Point p = kvclock::handEnd(box, 80, c.v, c.n);
        EXPECT_NEAR(p.x - 50, c.dx, 1) << c.v << "/" << c.n;
        EXPECT_NEAR(p.y - 50, c.dy, 1) << c.v << "/" << c.n;
    }
}

// ---------------------------------------------------------------------------------------------------
// The running clock
// ---------------------------------------------------------------------------------------------------

TEST_F(ClockTest, HourMinusOneFollowsTheSystemClockAndASetHourRunsOn)
{
    // The first tick comes 900 ms after activation, and with no field set the offset is 0, so a
    // new system time shows up on the next tick.
    make();
    advance(900);
    EXPECT_EQ(shown(), (std::array<int, 3>{14, 20, 30}));
    EXPECT_EQ(m_ctl->offset(), 0);
    setTime(9, 0, 0);
    advance(900);
    EXPECT_EQ(shown()[0], 9);

    // The shown fields follow the system again before the hour is set.
    setTime(14, 20, 30);
    advance(900);
    // Hour 5 at 14:20:30 gives an offset of 9 * 3600; a minute later the clock shows 5:21:30.
    put("Hour", Variant(std::int16_t{5}));
    EXPECT_EQ(m_ctl->offset(), 9 * 3600);
    advance(60000);
    EXPECT_EQ(shown(), (std::array<int, 3>{5, 21, 30}));
}

TEST_F(ClockTest, SettingAFieldLateInATickKeepsTheOthersLive)
{
    // Ticks come 900 ms apart after the clock joins at 14:20:29.000. The set happens at 14:20:30.1,
    // after the tick that read 14:20:29 and before the next one: the minute and second must be taken
    // from the system time then, not from that tick, or the clock runs a second behind for good.
    setTime(14, 20, 29);
    make();
    advance(900);
    EXPECT_EQ(shown(), (std::array<int, 3>{14, 20, 29}));
    advance(200);
    put("Hour", Variant(std::int16_t{5}));
    EXPECT_EQ(m_ctl->offset(), 9 * 3600);
    // Right after the put, the shown time already uses the system time of that moment (14:20:30),
    // not the 14:20:29 read by the last tick.
    EXPECT_EQ(shown(), (std::array<int, 3>{5, 20, 30}));
    advance(60100); // the tick at 14:21:30.2
    EXPECT_EQ(shown(), (std::array<int, 3>{5, 21, 30}));
}

TEST_F(ClockTest, ChangeEventsFireOncePerChangeAndNeverOnTheFirstTick)
{
    setTime(13, 59, 58);
    make({{"Style", Variant(std::int16_t{3})}});
    advance(900); // first tick: records, fires nothing
    EXPECT_TRUE(m_events->order.empty());
    // Ticks come every 900 ms, so ten ticks from 13:59:58 see ten different seconds.
    advance(8100);
    // Of ten ticks the first only records, so nine fire ChangeSecond; the one minute and one hour
    // events come from crossing 14:00:00.
    EXPECT_EQ(m_events->count[d::ChangeSecond], 9);
    EXPECT_EQ(m_events->count[d::ChangeMinute], 1);
    EXPECT_EQ(m_events->count[d::ChangeHour], 1);
    // Within one tick the order is hour, minute, second.
    std::vector<DISPID> first3(m_events->order.begin(), m_events->order.begin() + 3);
    EXPECT_EQ(first3, (std::vector<DISPID>{d::ChangeSecond, d::ChangeHour, d::ChangeMinute}));
}

TEST_F(ClockTest, AlarmFiresOnEachEntryIntoItsMatchOnly)
{
    setTime(6, 59, 58);
    // Only AlarmHour is set; the alarm fires when the hour turns 7, stays quiet while 8 is shown,
    // and fires again once 7 comes back.
    make({{"AlarmHour", Variant(std::int16_t{7})}});
    advance(9000);
    EXPECT_EQ(m_events->count[d::Alarm], 1) << "once when the hour became 7";
    setTime(8, 0, 0);
    advance(900);
    EXPECT_EQ(m_events->count[d::Alarm], 1);
    setTime(7, 0, 0);
    advance(900);
    EXPECT_EQ(m_events->count[d::Alarm], 2) << "again after another hour was shown";
}

// Starting at 7:10 inside the match fires nothing; the test then moves the clock out to 8 and back
// to 6:59:59, and the step into 7:00:00 fires exactly once.
TEST_F(ClockTest, AlarmDoesNotFireWhenTheClockStartsInsideTheMatch)
{
    setTime(7, 10, 0);
    make({{"AlarmHour", Variant(std::int16_t{7})}, {"AlarmMinute", Variant(std::int16_t{-1})}});
    advance(5000);
    EXPECT_EQ(m_events->count[d::Alarm], 0);
    setTime(7, 59, 59);
    advance(2700);
    setTime(6, 59, 59);
    advance(1800);
    EXPECT_EQ(m_events->count[d::Alarm], 1);
}

TEST_F(ClockTest, AlarmHandlerMayDestroyTheControlWindow)
{
    setTime(6, 59, 59);
    make({{"AlarmHour", Variant(std::int16_t{7})}, {"AlarmMinute", Variant(std::int16_t{0})}});
    // The handler tears the window down during the alarm itself; afterwards neither the window nor
    // the scheduler entry may remain.
    m_events->handler = [&](DISPID id) {
        if (id == d::Alarm) m_ctl->inPlaceDeactivate();
    };
    advance(3000);
    EXPECT_EQ(m_events->count[d::Alarm], 1);
    EXPECT_FALSE(isWindow(m_hwnd));
    EXPECT_FALSE(sched::moduleScheduler().contains(m_hwnd));
}

TEST_F(ClockTest, IntervalZeroStopsTicksAndNegativeIsRefused)
{
    make();
    advance(900);
    EXPECT_TRUE(sched::moduleScheduler().contains(m_hwnd));
    // Interval 0 takes the clock out of the scheduler, so 5 seconds pass with no event at all; -1
    // is refused with 380 and the interval stays 0.
    put("Interval", Variant(std::int32_t{0}));
    EXPECT_FALSE(sched::moduleScheduler().contains(m_hwnd));
    m_events->count.clear();
    advance(5000);
    EXPECT_TRUE(m_events->count.empty());
    EXPECT_EQ(errorOf("Interval", Variant(std::int32_t{-1})), 380);
    EXPECT_EQ(i("Interval"), 0);
    put("Interval", Variant(std::int32_t{250}));
    // Slot 0 is read as this clock's entry, since it is the only clock scheduled.
    EXPECT_EQ(sched::moduleScheduler().slot(0)->interval, 250);
    // Disabled clocks leave the scheduler; enabling joins again.
    put("Enabled", Variant(false));
    EXPECT_FALSE(sched::moduleScheduler().contains(m_hwnd));
    put("Enabled", Variant(true));
    EXPECT_TRUE(sched::moduleScheduler().contains(m_hwnd));
}

TEST_F(ClockTest, DesignTimeDoesNotTickAndReadsTheDesignValues)
{
    m_site->userMode = false;
    // At design time nothing is scheduled, and Hour reads back its design value -1 instead of the
    // system hour.
    make({{"Hour", Variant(std::int16_t{-1})}, {"Minute", Variant(std::int16_t{7})}});
    EXPECT_FALSE(sched::moduleScheduler().contains(m_hwnd));
    EXPECT_EQ(i("Hour"), -1);
    EXPECT_EQ(i("Minute"), 7);
    // Analog boxes that got a hand are outlined in black at design time, and only then.
    put("Style", Variant(std::int16_t{4}));
    put("FillColor", Variant(std::int32_t{0xFFFFFF}));
    Rect client;
    getClientRect(m_hwnd, client);
    // With a white fill, corner pixel (0, 0) is black only in design mode; switching the ambient
    // user mode to run mode gives white and joins the scheduler.
    EXPECT_EQ(fromPixel(render(client.width(), client.height()).pixel(0, 0)), 0u);
    m_site->userMode = true;
    m_ctl->ambientPropertyChanged(DISPID_AMBIENT_USERMODE);
    EXPECT_EQ(fromPixel(render(client.width(), client.height()).pixel(0, 0)), 0xFFFFFFu);
    EXPECT_TRUE(sched::moduleScheduler().contains(m_hwnd)) << "run mode joins the scheduler";
    m_site->userMode = false;
    // Font shortcuts cannot be read at design time, but can be written.
    EXPECT_NO_THROW(put("FontBold", Variant(true)));
    try {
        get("FontBold");
        ADD_FAILURE() << "FontBold read at design time";
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 393);
    }
}

// Each case first puts the good value, then checks that the bad value is refused with 380 and the
// good value is still there.
TEST_F(ClockTest, RangeErrorsLeaveThePropertyUnchanged)
{
    make();
    struct Case {
        const char* name;
        int bad;
        int good;
    } cases[] = {
        {"Style", 8, 7},           {"Style", -1, 0},          {"Hour", 24, 23},         {"Hour", -2, -1},
        {"Minute", 60, 59},        {"Second", 60, 0},         {"AlarmHour", 25, 24},    {"AlarmMinute", 60, -1},
        {"HourHandLen", 101, 100}, {"SecondHandLen", -1, 0},  {"HourHandWidth", -1, 0}, {"ScaleMode", 4, 3},
        {"HourWidth", -1, 0},      {"MinuteHeight", -1, 10},  {"FontStyle", 5, 4},
    };
    for (const auto& c : cases) {
        put(c.name, Variant(static_cast<std::int16_t>(c.good)));
        const int before = i(c.name);
        EXPECT_EQ(errorOf(c.name, Variant(static_cast<std::int16_t>(c.bad))), 380) << c.name << " = " << c.bad;
        EXPECT_EQ(i(c.name), before) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------------
// Boxes, layout and scale mode
// ---------------------------------------------------------------------------------------------------

TEST_F(ClockTest, BestFitLaysOutThirdsHalvesAndTheWholeFace)
{
    // Box fields are top, left, bottom, right: a 120 x 60 control gives thirds of 40 pixels wide
    // and 60 high, style 2 gives halves with an empty second box, and style 6 gives all three
    // boxes the whole face.
    make({}, Rect{0, 0, 120, 60});
    EXPECT_EQ(m_ctl->box(kvclock::kHour), (kvclock::Box{0, 0, 60, 40}));
    EXPECT_EQ(m_ctl->box(kvclock::kMinute), (kvclock::Box{0, 40, 60, 80}));
    EXPECT_EQ(m_ctl->box(kvclock::kSecond), (kvclock::Box{0, 80, 60, 120}));
    put("Style", Variant(std::int16_t{2}));
    EXPECT_EQ(m_ctl->box(kvclock::kHour), (kvclock::Box{0, 0, 60, 60}));
    EXPECT_EQ(i("SecondWidth"), 0);
    put("Style", Variant(std::int16_t{6}));
    for (auto p : {kvclock::kHour, kvclock::kMinute, kvclock::kSecond}) EXPECT_EQ(m_ctl->box(p), (kvclock::Box{0, 0, 60, 120}));
    // A resize lays them out again.
    moveWindow(m_hwnd, 0, 0, 80, 80);
    EXPECT_EQ(m_ctl->box(kvclock::kHour), (kvclock::Box{0, 0, 80, 80}));
}

TEST_F(ClockTest, HourLeftKeepsTheWidthAndTurnsBestFitOff)
{
    make({}, Rect{0, 0, 120, 60});
    const int width = i("HourWidth");
    m_changes->changed.clear();
    // Moving the left edge keeps the width and turns BestFit off, and the notifications come in
    // that order, HourLeft then BestFit.
    put("HourLeft", Variant(std::int16_t{7}));
    EXPECT_EQ(i("HourLeft"), 7);
    EXPECT_EQ(i("HourWidth"), width);
    EXPECT_FALSE(get("BestFit").isTrue());
    EXPECT_EQ(m_changes->changed, (std::vector<DISPID>{d::HourLeft, d::BestFit}));
    put("MinuteTop", Variant(std::int16_t{5}));
    EXPECT_EQ(i("MinuteHeight"), 61);
    // Bottom and right count from the control's far edges.
    put("SecondRight", Variant(std::int16_t{10}));
    EXPECT_EQ(m_ctl->box(kvclock::kSecond).right, 110);
    EXPECT_EQ(i("SecondRight"), 10);
    EXPECT_EQ(i("HourBottom"), 0);
    // Box moves survive a resize now that BestFit is off.
    moveWindow(m_hwnd, 0, 0, 200, 100);
    EXPECT_EQ(i("HourLeft"), 7);
}

TEST_F(ClockTest, ScaleModeConvertsBoxesOnlyBetweenPixelsAndTwips)
{
    make({}, Rect{0, 0, 120, 60});
    const kvclock::Box px = m_ctl->box(kvclock::kMinute);
    m_changes->changed.clear();
    // Twips multiply each edge by 15: a minute box right edge of 80 becomes 1200, so MinuteRight
    // is 1800 - 1200 = 600, and one DISPID_UNKNOWN reports that many properties changed.
    put("ScaleMode", Variant(std::int16_t{1}));
    EXPECT_EQ(m_ctl->box(kvclock::kMinute), (kvclock::Box{0, static_cast<std::int16_t>(px.left * 15), static_cast<std::int16_t>(px.bottom * 15), static_cast<std::int16_t>(px.right * 15)}));
    EXPECT_EQ(m_changes->changed, (std::vector<DISPID>{DISPID_UNKNOWN}));
    EXPECT_EQ(i("MinuteRight"), 120 * 15 - px.right * 15);
    put("ScaleMode", Variant(std::int16_t{0}));
    EXPECT_EQ(m_ctl->box(kvclock::kMinute), px);
    // Going from 0 to 3 leaves the boxes in pixels as they are.
    put("ScaleMode", Variant(std::int16_t{3}));
    EXPECT_EQ(m_ctl->box(kvclock::kMinute), px) << "0 -> 3 converts nothing";
}

// ---------------------------------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------------------------------

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
// Counts the pixels of exactly one colour over the whole surface.
int countOf(const Surface& s, COLORREF c)
{
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += fromPixel(s.pixel(x, y)) == c;
    return n;
}
} // namespace

TEST_F(ClockTest, AnalogHourHandPointsWhereTheArithmeticSays)
{
    struct Case {
        int style, hour;
        int dx, dy; // direction of the hour hand's tip from the centre
    } cases[] = {
        {6, 12, 0, 1}, {6, 18, -1, 0}, {6, 0, 0, -1}, {6, 6, 1, 0}, // 24 hours
        {4, 18, 0, 1}, {4, 15, 1, 0}, {4, 21, -1, 0}, {4, 0, 0, -1}, // 12 hours
    };
    // A 41 x 41 face has its centre at (20, 20); with the minute hand at length 0, a black pixel 9
    // pixels along the expected direction and a white one 9 pixels the opposite way identify the
    // hour hand.
    for (const auto& c : cases) {
        // make runs again on each pass, so the previous control is deactivated at the end of the
        // loop body.
        make({{"Style", Variant(std::int16_t(c.style))},
              {"FillColor", Variant(std::int32_t{0xFFFFFF})},
              {"TextColor", Variant(std::int32_t{0})},
              {"MinuteHandLen", Variant(std::int16_t{0})},
              {"HourHandLen", Variant(std::int16_t{100})},
              {"HourHandWidth", Variant(std::int16_t{1})}},
             Rect{0, 0, 41, 41});
        // Tick marks lie 14 to 17 pixels from the centre; inside that only the hour hand is black.
        put("Hour", Variant(static_cast<std::int16_t>(c.hour)));
        put("Minute", Variant(std::int16_t{0}));
        const Surface s = render(41, 41);
        EXPECT_EQ(fromPixel(s.pixel(20 + 9 * c.dx, 20 + 9 * c.dy)), kBlack) << "style " << c.style << " at " << c.hour;
        EXPECT_EQ(fromPixel(s.pixel(20 - 9 * c.dx, 20 - 9 * c.dy)), kWhite) << "style " << c.style << " at " << c.hour;
        m_ctl->inPlaceDeactivate();
    }
}

TEST_F(ClockTest, HandEdgesFollowTheFontStyle)
{
    constexpr COLORREF kLight = 0x0000FF, kShadow = 0x00FF00;
    struct Case {
        int fontStyle;
        COLORREF left, right; // beside the hand, one pixel to each side (moved by the same one pixel up or down)
    } cases[] = {
        {0, kWhite, kWhite}, {1, kLight, kWhite}, {2, kLight, kShadow}, {3, kShadow, kWhite}, {4, kShadow, kLight},
    };
    for (const auto& c : cases) {
        make({{"Style", Variant(std::int16_t{4})},
              {"FillColor", Variant(std::int32_t{0xFFFFFF})},
              {"TextColor", Variant(std::int32_t{0})},
              {"LightColor", Variant(static_cast<std::int32_t>(kLight))},
              {"ShadowColor", Variant(static_cast<std::int32_t>(kShadow))},
              {"FontStyle", Variant(static_cast<std::int16_t>(c.fontStyle))},
              {"HourHandLen", Variant(std::int16_t{0})},
              {"MinuteHandLen", Variant(std::int16_t{100})},
              {"MinuteHandWidth", Variant(std::int16_t{1})}},
             Rect{0, 0, 41, 41});
        // Straight down from (20, 20): at 0 the truncated end point leans one pixel to the left.
        put("Minute", Variant(std::int16_t{30}));
        const Surface s = render(41, 41);
        // Minute 30 points straight down, so (20, 30) is on the hand and (19, 30) and (21, 30) sit
        // one pixel to either side of it.
        EXPECT_EQ(fromPixel(s.pixel(20, 30)), kBlack) << "FontStyle " << c.fontStyle;
        EXPECT_EQ(fromPixel(s.pixel(19, 30)), c.left) << "FontStyle " << c.fontStyle;
        EXPECT_EQ(fromPixel(s.pixel(21, 30)), c.right) << "FontStyle " << c.fontStyle;
        m_ctl->inPlaceDeactivate();
    }
}

// With both hands at length 0, any black pixel is a tick mark; the hour box needs at least 24
// pixels and the minute box at least 49.
TEST_F(ClockTest, TickMarksNeedBoxesWiderAndTallerThanTheirThreshold)
{
    struct Case {
        int hourSize, minuteSize;
        bool hourTicks, minuteTicks;
    } cases[] = {{23, 48, false, false}, {24, 48, true, false}, {23, 49, false, true}, {3, 3, false, false}};
    for (const auto& c : cases) {
        make({{"Style", Variant(std::int16_t{4})},
              {"FillColor", Variant(std::int32_t{0xFFFFFF})},
              {"TextColor", Variant(std::int32_t{0})},
              {"HourHandLen", Variant(std::int16_t{0})},
              {"MinuteHandLen", Variant(std::int16_t{0})}},
             Rect{0, 0, 120, 60});
        // Hour box on the left, minute box on the right, no overlap.
        put("HourWidth", Variant(static_cast<std::int16_t>(c.hourSize)));
        put("HourHeight", Variant(static_cast<std::int16_t>(c.hourSize)));
        put("MinuteLeft", Variant(std::int16_t{60}));
        put("MinuteWidth", Variant(static_cast<std::int16_t>(c.minuteSize)));
        put("MinuteHeight", Variant(static_cast<std::int16_t>(c.minuteSize)));
        const Surface s = render(120, 60);
        int left = 0, right = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x)
                if (fromPixel(s.pixel(x, y)) == kBlack) ++(x < 60 ? left : right);
        EXPECT_EQ(left > 0, c.hourTicks) << c.hourSize;
        EXPECT_EQ(right > 0, c.minuteTicks) << c.minuteSize;
        m_ctl->inPlaceDeactivate();
    }
}

TEST_F(ClockTest, DigitalBoxesAreFramedInTheBorderColour)
{
    make({{"Style", Variant(std::int16_t{2})},
          {"FillColor", Variant(std::int32_t{0xFFFFFF})},
          {"BorderColor", Variant(std::int32_t{0x0000FF})}},
         Rect{0, 0, 100, 40});
    // Style 2 splits the 100 x 40 control into two boxes of 50, so x = 50 is the edge they share;
    // more than half the pixels stay white.
    const Surface s = render(100, 40);
    EXPECT_EQ(fromPixel(s.pixel(0, 20)), 0x0000FFu);
    EXPECT_EQ(fromPixel(s.pixel(50, 20)), 0x0000FFu) << "the shared edge of hour and minute";
    EXPECT_EQ(fromPixel(s.pixel(25, 0)), 0x0000FFu);
    EXPECT_EQ(fromPixel(s.pixel(3, 3)), kWhite);
    EXPECT_GT(countOf(s, 0xFFFFFF), 100 * 40 / 2);
}

// ---------------------------------------------------------------------------------------------------
// Minimised form: the time in its caption
// ---------------------------------------------------------------------------------------------------

TEST_F(ClockTest, MinimisedFormShowsTheTimeInItsCaptionAndGetsItBack)
{
    setTime(12, 15, 0);
    // The clock writes into the form's caption only while the form is minimised; once the form is
    // restored the caption returns to its plain title.
    make({{"Style", Variant(std::int16_t{4})}, {"ShowMinimized", Variant(true)}});
    EXPECT_EQ(m_ctl->formWindow(), m_form);
    showWindow(m_form, SW_MINIMIZE);
    Rect client;
    getClientRect(m_form, client);
    ASSERT_TRUE(client.isEmpty()) << "a minimised window has no client area here";
    advance(900);
    EXPECT_EQ(getWindowText(m_form), "12:15 am - Form") << "analog styles write as their digital style";
    setTime(13, 5, 0);
    advance(900);
    EXPECT_EQ(getWindowText(m_form), "1:05 pm - Form");
    showWindow(m_form, SW_RESTORE);
    advance(900);
    EXPECT_EQ(getWindowText(m_form), "Form");
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

TEST_F(ClockTest, SaveAndLoadRoundTrip)
{
    // Saving at design time stores the design value of Hour (-1) rather than the shown hour.
    m_site->userMode = false;
    make({{"Style", Variant(std::int16_t{5})},
          {"Minute", Variant(std::int16_t{30})},
          {"AlarmHour", Variant(std::int16_t{24})},
          {"Interval", Variant(std::int32_t{500})},
          {"TextColor", Variant(std::int32_t{0x123456})},
          {"SecondHandWidth", Variant(std::int16_t{3})}},
         Rect{0, 0, 90, 90});
    put("HourLeft", Variant(std::int16_t{4}));
    put("HourWidth", Variant(std::int16_t{50}));
    MemoryPropertyBag bag;
    ASSERT_EQ(m_ctl->save(bag, true), S_OK);
    // The stored names, in their order.
    std::vector<std::string> names;
    for (const auto& [n, v] : bag.entries()) names.push_back(n);
    const std::vector<std::string> tail{"SecondTop", "SecondLeft", "SecondWidth", "SecondHeight", "BestFit", "MousePointer", "MouseIcon"};
    ASSERT_GE(names.size(), tail.size());
    // Only the last seven stored names are checked, and their order is part of the format.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(tail.size()), names.end()), tail);
    EXPECT_EQ(bag.read("Hour")->integer, -1) << "design value, so the loaded clock still follows the system hour";
    m_ctl->inPlaceDeactivate();

    // A fresh control with the same site loads the bag, and every listed property must read the
    // same as on the saved control.
    auto again = makeRef<CKvClockCtrl>();
    again->setClientSite(RefPtr<IControlSite>(m_site.get()));
    ASSERT_EQ(again->load(bag), S_OK);
    for (const char* name : {"Style", "Hour", "Minute", "Second", "AlarmHour", "AlarmMinute", "Interval", "TextColor",
                             "SecondHandWidth", "HourLeft", "HourWidth", "HourHeight", "MinuteLeft", "BestFit", "ScaleMode"}) {
        EXPECT_EQ(toInt(dispGet(*again, name)), toInt(dispGet(*m_ctl, name))) << name;
    }
}

TEST_F(ClockTest, LoadingFallsBackAndRepairsStoredValues)
{
    MemoryPropertyBag bag;
    // Hour 99 is out of range and falls back to following the system, which shows 14; HourHeight
    // -4 becomes a box one pixel high, so a top of 5 gives a bottom of 6.
    bag.write("Hour", BagValue::ofLong(99));   // out of range: follows the system
    bag.write("HourTop", BagValue::ofLong(5));
    bag.write("HourHeight", BagValue::ofLong(-4)); // negative: a box one pixel high
    make();
    const std::uint32_t textColor = static_cast<std::uint32_t>(i("TextColor"));
    ASSERT_EQ(m_ctl->load(bag), S_OK);
    EXPECT_EQ(i("Hour"), 14);
    EXPECT_EQ(i("Style"), 0) << "missing shorts take 0";
    EXPECT_EQ(i("Interval"), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(i("TextColor")), textColor) << "missing colours keep their value";
    EXPECT_EQ(m_ctl->box(kvclock::kHour).top, 5);
    EXPECT_EQ(m_ctl->box(kvclock::kHour).bottom, 6);
    // BestFit was not stored and is read as false, which is why the loaded HourTop is kept.
    EXPECT_FALSE(get("BestFit").isTrue());
}
