// The animate control's class driven directly: counted references of the frame table through a
// shrink, and its tick scheduler membership under Play and Interval.

#include "controls/animate/animate_ctrl.h"

#include "platform/com/site.h"
#include "platform/sys/clock.h"
#include "platform/ui/window.h"
#include "scheduler/tick_scheduler.h"
#include "tests/runtime/fake_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;
using namespace plat::com;
using kvanimate::CKvAnimatCtrl;

namespace {

// The site answers only the user-mode ambient. Tests flip userMode to switch the control between
// run time and design time.
class Site : public Object<IControlSite> {
public:
    bool userMode = true;
    bool ambient(DISPID id, Variant& out) override
    {
        if (id == DISPID_AMBIENT_USERMODE) {
            out = Variant(userMode);
            return true;
        }
        // Any other ambient goes unanswered.
        return false;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

LRESULT formProc(HWND h, UINT m, WPARAM w, LPARAM l) { return defWindowProc(h, m, w, l); }

// References held on a picture besides the caller's own.
std::uint32_t refsOf(IPictureDisp* p)
{
    // AddRef followed by release returns the count as it stood before. Taking off one removes the
    // reference the test's own vector holds.
    p->addRef();
    return p->release() - 1;
}

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QUILLON_BACKEND", "headless", 1);
        sys::Clock::instance().setMode(sys::Clock::Mode::Virtual);
        // The static flag registers the form class once per process, however many tests run SetUp.
        static const bool registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = &formProc;
            wc.lpszClassName = "AnimateTestForm";
            return registerClass(wc) != 0;
        }();
        ASSERT_TRUE(registered);
        m_form = createWindowEx(0, "AnimateTestForm", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0);
        m_ctl = makeRef<CKvAnimatCtrl>();
        m_ctl->setClientSite(RefPtr<IControlSite>(m_site.get()));
        m_ctl->initNew();
        // The control creates its window inside the form. A zero handle stops the test, because
        // every scheduler check keys on this handle.
        m_hwnd = m_ctl->inPlaceActivate(m_form, Rect{0, 0, 100, 50});
        ASSERT_NE(m_hwnd, 0u);
    }
    void TearDown() override
    {
        // The control is deactivated before its parent form is destroyed.
        if (m_ctl) m_ctl->inPlaceDeactivate();
        destroyWindow(m_form);
        processPendingMessages();
    }
    void put(std::string_view name, const Variant& v) { dispPut(*m_ctl, name, v); }
    bool joined() const { return sched::moduleScheduler().contains(m_hwnd); }

    RefPtr<Site> m_site = makeRef<Site>();
    RefPtr<CKvAnimatCtrl> m_ctl;
    HWND m_form = 0;
    HWND m_hwnd = 0;
};

} // namespace

TEST_F(AnimateTest, ShrinkingReleasesEverySlotPastTheNewCount)
{
    std::vector<RefPtr<IPictureDisp>> frames;
    // The loop runs for i from 0 to 10, so it fills 11 slots.
    for (int i = 0; i <= 10; ++i) {
        frames.push_back(rt::test::FakePicture::make(Bitmap(4, 4)));
        m_ctl->setPicture(static_cast<std::int16_t>(i), frames.back());
        EXPECT_EQ(refsOf(frames.back().get()), 1u) << "the slot holds one reference";
    }
    // Replacing a frame drops the old picture's reference.
    m_ctl->setPicture(3, frames[2]);
    EXPECT_EQ(refsOf(frames[3].get()), 0u);
    // frames[2] now sits in both slot 2 and slot 3, which makes two references. frames[3] is held
    // by nothing.
    EXPECT_EQ(refsOf(frames[2].get()), 2u);

    m_ctl->setPictures(5);
    // A count of 5 gives 6 slots, numbered 0 through 5, so max() is 5.
    EXPECT_EQ(m_ctl->frameSlots(), 6u);
    for (int i = 5; i <= 10; ++i) EXPECT_EQ(refsOf(frames[static_cast<std::size_t>(i)].get()), 0u) << "slot " << i << " released";
    EXPECT_EQ(refsOf(frames[4].get()), 1u) << "slot 4 kept";
    EXPECT_EQ(m_ctl->frameAt(5), nullptr) << "no released slot stays in the table";
    EXPECT_EQ(m_ctl->max(), 5);

    // Growing again gives empty slots, not the old pictures.
    m_ctl->setPictures(10);
    for (int i = 5; i <= 10; ++i) EXPECT_EQ(m_ctl->frameAt(i), nullptr);
    m_ctl->inPlaceDeactivate();
    m_ctl.reset();
    // Dropping the last reference to the control has to release the frames still in its slots.
    EXPECT_EQ(refsOf(frames[4].get()), 0u) << "the control releases its frames when it goes";
}

TEST_F(AnimateTest, PlayAndIntervalJoinTheSchedulerWindowCreationDoesNot)
{
    EXPECT_FALSE(joined()) << "window creation joins nothing";
    put("Play", Variant(std::int16_t{1}));
    EXPECT_TRUE(joined());
    // periodFor divides the interval by ten, so a period of 100 means the control joined with an
    // interval of 1000 to 1009 ms.
    EXPECT_EQ(sched::moduleScheduler().timerPeriod(), 100u);
    put("Interval", Variant(std::int32_t{500}));
    EXPECT_TRUE(joined());
    // The period follows the new interval, 500 / 10 = 50, so the control left and joined again.
    EXPECT_EQ(sched::moduleScheduler().timerPeriod(), 50u) << "joined again with the new interval";
    put("Play", Variant(std::int16_t{0}));
    EXPECT_TRUE(joined()) << "stopping keeps the membership";
    put("Interval", Variant(std::int32_t{0}));
    // join treats interval 0 as no ticks, so the control leaves and stays out.
    EXPECT_FALSE(joined()) << "interval 0 leaves";
    put("Interval", Variant(std::int32_t{250}));
    EXPECT_TRUE(joined());

    // Design time never joins.
    m_site->userMode = false;
    // Reporting the changed ambient puts the control into design time, and it leaves the
    // scheduler.
    m_ctl->ambientPropertyChanged(DISPID_AMBIENT_USERMODE);
    EXPECT_FALSE(joined());
    put("Play", Variant(std::int16_t{1}));
    EXPECT_FALSE(joined());
    m_ctl->inPlaceDeactivate();
    // The last member is gone, so leave freed the table.
    EXPECT_FALSE(sched::moduleScheduler().hasTable()) << "the window's end leaves";
}
