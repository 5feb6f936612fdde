#pragma once
// ZbSoundConnector: plays sounds when things happen to other controls of its form. Each of 512 slots
// names a control, an event of that control's window, a wave player (a control with Play and
// WaveStop) and the sound index to play. At run time the connector puts SubClassProc on the window of
// every connected control and calls the player's Play when the slot's message arrives; mouse enter
// and leave are synthesised from the window under the cursor, checked on the tick scheduler.
//
// Files: sound_ctrl.cpp (properties, persistence, start, hooking slots), sound_hook.cpp (the hooked
// windows, SubClassProc, enter and leave), sound_blob.* (the array form of older forms),
// sound_members.cpp (identity, member table), sound_module.cpp (module entry points).

#include "frame/suite_ctrl_base.h"
#include "platform/ui/window.h"

#include <array>
#include <cstdint>
#include <string>

namespace zbsnd {

namespace dispid {
constexpr plat::com::DISPID Interval = 1, QueWaves = 2, ThisControl = 3, SndControl = 4, SndSource = 5, SndIndex = 6,
                            SndEventIndex = 7;
} // namespace dispid

inline constexpr int kSlots = 512;
inline constexpr int kEvents = 20; // 0 "No Event" to 19 "Menu Select"

// Messages the connector synthesises for the hooked windows, and the one it posts itself to start.
inline constexpr plat::UINT kMinimized = 0x45A, kMaximized = 0x45B, kNormalized = 0x45C, kMouseEnter = 0x45D,
                            kMouseLeave = 0x45E, kStartMessage = 0x45F;

// The window message an event number stands for (0 for "No Event" and numbers outside 1..19).
plat::UINT messageOfEvent(std::int32_t event);
// The event names the property page offers, in event order.
const std::array<const char*, kEvents>& eventNames();

// The window procedure put on connected windows (exported under this name).
extern "C" plat::LRESULT SubClassProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

const plat::com::TypeLibInfo& typeLib();

class CZbSoundCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CZbSoundCtrl();
    ~CZbSoundCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    std::int32_t interval() { return m_interval; }
    void setInterval(std::int32_t v);
    bool queWaves() { return m_queWaves; }
    void setQueWaves(bool v);
    // A 32-bit id of this live connector (never a pointer): its property page finds it by the id.
    std::uint32_t thisControl() { return m_id; }
    void setThisControl(std::uint32_t) {}
    std::string sndControl(std::int16_t i);
    void setSndControl(std::int16_t i, std::string v);
    std::string sndSource(std::int16_t i);
    void setSndSource(std::int16_t i, std::string v);
    std::int16_t sndIndex(std::int16_t i);
    void setSndIndex(std::int16_t i, std::int16_t v);
    std::int32_t sndEventIndex(std::int16_t i);
    void setSndEventIndex(std::int16_t i, std::int32_t v);
    // Unhooks every slot, leaves the scheduler, hooks again and joins again with Interval.
    void refreshHooks();

    // ---- run time --------------------------------------------------------------------------------------
    // The live connector of that id, or null (a stale id).
    static CZbSoundCtrl* fromId(std::uint32_t id);
    // A message reached hooked window `hwnd`: play what the slots of that window ask for.
    void onHookedMessage(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam);
    // Unhooks every slot of `hwnd` (the window is being destroyed).
    void unhookWindow(plat::HWND hwnd);
    // Whether this connector's slots hook `hwnd`.
    bool hooks(plat::HWND hwnd) const;
    // The enter and leave check: the window under the cursor against the one found last time.
    void checkEnterLeave();
    // How many windows this connector hooks (for tests).
    std::size_t hookedWindowCount() const;

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    struct Slot {
        std::string control, source;
        std::int16_t index = 0;
        std::int32_t event = 0; // the event number; its message is derived when hooking
        // Run-time links.
        plat::com::RefPtr<plat::com::IDispatch> controlObject, sourceObject;
        plat::HWND hwnd = 0;
        plat::UINT message = 0;
    };

    static bool inRange(std::int16_t i) { return i >= 0 && i < kSlots; }
    void start();
    void hookAll();
    void unhookAll();
    void hookSlot(Slot& slot);
    void unhookSlot(Slot& slot);
    void joinScheduler();
    void leaveScheduler();
    plat::com::RefPtr<plat::com::IDispatch> findByKey(const std::string& key);
    void loadBlobs(plat::com::PropExchange& px);

    std::uint32_t m_id = 0;
    std::array<Slot, kSlots> m_slots;
    std::int32_t m_interval = 0;
    bool m_queWaves = true;
    bool m_started = false;
    bool m_joined = false;
    plat::HWND m_lastUnderCursor = 0;
};

} // namespace zbsnd
