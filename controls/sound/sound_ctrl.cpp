// The sound connector's properties, persistence, start and the hooking of its slots.

#include "controls/sound/sound_ctrl.h"

#include "controls/sound/sound_blob.h"
#include "frame/control_size.h"
#include "platform/com/site.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"
#include "platform/ui/messages.h"
#include "scheduler/tick_scheduler.h"

#include <algorithm>

namespace zbsnd {

using namespace plat;
using com::RefPtr;

// These handle registration of connectors by id and the subclassing of windows. The constructor,
// the destructor and slot hooking use them.
std::uint32_t registerConnector(CZbSoundCtrl* c);
void unregisterConnector(std::uint32_t id);
bool hookWindow(HWND hwnd, std::uint32_t id);
void unhookWindowFor(HWND hwnd, std::uint32_t id);

UINT messageOfEvent(std::int32_t event)
{
    // The table is indexed by event number and must stay in the same order as eventNames. Events 4
    // and 9 both map to WM_LBUTTONUP, so slots for either one fire on the same message.
    static constexpr UINT kMessages[kEvents] = {
        0,           kMouseEnter,    kMouseLeave,   WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
        WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONUP, WM_NCLBUTTONUP, WM_KEYDOWN,   WM_VSCROLL,     WM_HSCROLL,
        WM_SETFOCUS, WM_KILLFOCUS,   kMinimized,    kMaximized,     kNormalized,  WM_MENUSELECT,
    };
    // A negative number, 0, or 20 and above gives 0. A slot with such an event is still hooked,
    // but its message is 0.
    return event >= 1 && event < kEvents ? kMessages[event] : 0;
}

const std::array<const char*, kEvents>& eventNames()
{
    static constexpr std::array<const char*, kEvents> kNames{
        "No Event",         "Mouse Enter",        "Mouse Leave",     "Mouse Left Button Down", "Mouse Left Button Up",
        "Mouse Middle Button Down", "Mouse Middle Button Up", "Mouse Right Button Down", "Mouse Right Button Up",
        "Mouse Click",      "Mouse NC Click",     "Key Press",       "Scroll Vertical",        "Scroll Horizontal",
        "Get Focus",        "Lost Focus",         "Minimized",       "Maximized",              "Normalized",
        "Menu Select"};
    return kNames;
}

// The id is registered as the object is built, so the connector can be found by its id from the
// start.
CZbSoundCtrl::CZbSoundCtrl() : m_id(registerConnector(this)) {}

CZbSoundCtrl::~CZbSoundCtrl()
{
    // Slots are unhooked first, so no hooked window still points at this connector. The id is
    // dropped last.
    unhookAll();
    inPlaceDeactivate();
    unregisterConnector(m_id);
}

void CZbSoundCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    // Unhooking must come before the slots are cleared, because unhookSlot reads each slot's hwnd.
    // Clearing first would leave those windows subclassed.
    unhookAll();
    for (auto& s : m_slots) s = Slot{};
    m_interval = 0;
    m_queWaves = true;
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CZbSoundCtrl::setInterval(std::int32_t v)
{
    // The scheduler takes the period when the connector joins. A running connector therefore
    // leaves and joins again to use the new value. Zero or a negative value leaves it out of the
    // scheduler altogether.
    m_interval = v;
    if (m_started) {
        leaveScheduler();
        joinScheduler();
    }
    setModifiedFlag();
    boundPropertyChanged(dispid::Interval);
}

void CZbSoundCtrl::setQueWaves(bool v)
{
    m_queWaves = v;
    setModifiedFlag();
    boundPropertyChanged(dispid::QueWaves);
}

// Reading outside 0..511 gives an empty string or 0 rather than failing.
std::string CZbSoundCtrl::sndControl(std::int16_t i) { return inRange(i) ? m_slots[static_cast<std::size_t>(i)].control : std::string(); }
std::string CZbSoundCtrl::sndSource(std::int16_t i) { return inRange(i) ? m_slots[static_cast<std::size_t>(i)].source : std::string(); }
std::int16_t CZbSoundCtrl::sndIndex(std::int16_t i) { return inRange(i) ? m_slots[static_cast<std::size_t>(i)].index : 0; }
std::int32_t CZbSoundCtrl::sndEventIndex(std::int16_t i) { return inRange(i) ? m_slots[static_cast<std::size_t>(i)].event : 0; }

// A put outside 0..511 is ignored. The new value counts from the next hooking (start or Refresh).
void CZbSoundCtrl::setSndControl(std::int16_t i, std::string v)
{
    if (!inRange(i)) return;
    m_slots[static_cast<std::size_t>(i)].control = std::move(v);
    setModifiedFlag();
}
void CZbSoundCtrl::setSndSource(std::int16_t i, std::string v)
{
    if (!inRange(i)) return;
    m_slots[static_cast<std::size_t>(i)].source = std::move(v);
    setModifiedFlag();
}
void CZbSoundCtrl::setSndIndex(std::int16_t i, std::int16_t v)
{
    if (!inRange(i)) return;
    m_slots[static_cast<std::size_t>(i)].index = v;
    setModifiedFlag();
}
void CZbSoundCtrl::setSndEventIndex(std::int16_t i, std::int32_t v)
{
    if (!inRange(i)) return;
    m_slots[static_cast<std::size_t>(i)].event = v;
    setModifiedFlag();
}

void CZbSoundCtrl::refreshHooks()
{
    unhookAll();
    leaveScheduler();
    // In design mode this only unhooks and leaves the scheduler; nothing is hooked again.
    if (designMode()) return;
    hookAll();
    joinScheduler();
    m_started = true;
}

// ---------------------------------------------------------------------------------------------------
// Start, run mode and the window
// ---------------------------------------------------------------------------------------------------

void CZbSoundCtrl::start()
{
    // Unhooking and leaving first means a repeated start does not hook a window twice or join the
    // scheduler twice.
    if (designMode() || !m_hWnd) return;
    unhookAll();
    leaveScheduler();
    hookAll();
    joinScheduler();
    m_started = true;
}

void CZbSoundCtrl::onAmbientPropertyChange(com::DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // Only a change of user mode, or DISPID_UNKNOWN (a change of all ambients), affects hooking.
    if (id != com::DISPID_AMBIENT_USERMODE && id != com::DISPID_UNKNOWN) return;
    if (designMode()) {
        unhookAll();
        leaveScheduler();
        m_started = false;
        invalidateControl();
    } else if (m_hWnd && !m_started) {
        // The start is posted rather than called, so it runs from the message loop. The m_started
        // check at kStartMessage makes a second posted start harmless.
        postMessage(m_hWnd, kStartMessage, 0, 0);
    }
}

void CZbSoundCtrl::joinScheduler()
{
    if (!m_hWnd || m_interval <= 0 || designMode()) return;
    // m_joined records whether the join succeeded, so leaveScheduler only leaves after a
    // successful join.
    m_joined = sched::moduleScheduler().join(m_hWnd, static_cast<DWORD>(m_interval), sched::Mode::Run) == sched::kOk;
}

void CZbSoundCtrl::leaveScheduler()
{
    if (m_hWnd && m_joined) sched::moduleScheduler().leave(m_hWnd, sched::Mode::Run);
    m_joined = false;
}

LRESULT CZbSoundCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        // Started from the message loop, once the form has made every control it holds.
        if (!designMode()) postMessage(m_hWnd, kStartMessage, 0, 0);
        return r;
    }
    case kStartMessage:
        if (!m_started) start();
        return 0;
    case WM_TIMER:
        // Only the scheduler's own timer id is dispatched. Other timers go to the base procedure.
        if (wParam == sched::kTimerId) sched::moduleScheduler().dispatch();
        break;
    case sched::kTickMessage: checkEnterLeave(); return 0;
    case WM_DESTROY:
        // Hooks and the scheduler are dropped while m_hWnd is still valid. Clearing m_started lets
        // a later window start again.
        unhookAll();
        leaveScheduler();
        m_started = false;
        break;
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

void CZbSoundCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    // Seen at design time only: 16 x 15 pixels, the toolbox picture on white.
    if (designMode()) {
        const Size size = controlSize(bounds);
        // Any other size is asked back to 16 x 15 on every design-time draw.
        if (size.cx != 16 || size.cy != 15) frame::requestControlSize(*this, Size{16, 15});
    }
    dc.fillRect(bounds, Brush(RGB(255, 255, 255)));
    // The picture is loaded once for every instance, from bitmap resource 1 of the module that
    // holds this code. A missing resource or a load failure leaves an empty Picture, and nothing
    // is drawn over the white.
    static const Picture icon = [] {
        try {
            const auto module = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&messageOfEvent));
            const auto bytes = plat::res::loadBitmapBytes(module, 1);
            return bytes.empty() ? Picture() : Picture::load(bytes);
        } catch (const std::exception&) {
            return Picture();
        }
    }();
    if (icon.type() == PICTYPE_BITMAP) {
        const Size s = icon.pixelSize();
        // The icon is drawn at its own pixel size from the top-left corner, not stretched to the
        // bounds.
        icon.render(dc, Rect{bounds.left, bounds.top, bounds.left + s.cx, bounds.top + s.cy});
    }
}

// ---------------------------------------------------------------------------------------------------
// Hooking slots
// ---------------------------------------------------------------------------------------------------

// The form's object of that key: extender Name, plus "(Index)" for an element of a control array;
// the last match counts.
RefPtr<com::IDispatch> CZbSoundCtrl::findByKey(const std::string& key)
{
    auto site = clientSite();
    auto objects = site ? com::queryInterface<com::IObjectContainer>(site->container()) : nullptr;
    // With no site, no object container or an empty key, nothing is found.
    if (!objects || key.empty()) return nullptr;
    RefPtr<com::IDispatch> found;
    for (const auto& o : objects->enumObjects(com::OLECONTF_EMBEDDINGS)) {
        auto ctl = com::queryInterface<com::IControlObject>(o);
        auto s = ctl ? ctl->clientSite() : nullptr;
        auto ext = s ? s->extender() : nullptr;
        if (!ext) continue;
        try {
            std::string name = com::dispGet(*ext, "Name").str();
            // For Name "Cmd" and Index 2 the key is "Cmd(2)"; a negative Index leaves the bare
            // name. An object whose Name or Index cannot be read is skipped.
            const auto index = com::dispGet(*ext, "Index").changeType(com::VT_I4).i4();
            if (index >= 0) name += "(" + std::to_string(index) + ")";
            if (name == key) found = com::queryInterface<com::IDispatch>(o);
        } catch (const std::exception&) {
        }
    }
    return found;
}

void CZbSoundCtrl::hookSlot(Slot& slot)
{
    if (slot.control.empty()) return;
    auto control = findByKey(slot.control);
    if (!control) return;
    HWND hwnd = 0;
    try {
        // The window handle is read as a 32-bit value. A control without a readable hWnd leaves
        // the slot unhooked.
        hwnd = static_cast<HWND>(com::dispGet(*control, "hWnd").changeType(com::VT_I4).i4());
    } catch (const std::exception&) {
        return;
    }
    // The slot's links are set only once the window is hooked. The event is turned into its
    // message here, so an event changed later only takes effect at the next hooking.
    if (!hookWindow(hwnd, m_id)) return;
    slot.controlObject = control;
    slot.sourceObject = slot.source.empty() ? nullptr : findByKey(slot.source);
    slot.hwnd = hwnd;
    slot.message = messageOfEvent(slot.event);
}

void CZbSoundCtrl::unhookSlot(Slot& slot)
{
    const HWND hwnd = slot.hwnd;
    // The slot is cleared before the scan, so it no longer counts as holding hwnd. Without this,
    // the window would never be given back.
    slot.hwnd = 0;
    slot.message = 0;
    slot.controlObject = nullptr;
    slot.sourceObject = nullptr;
    // The window goes back to its procedure when no slot of this connector holds it any more.
    if (hwnd && !std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.hwnd == hwnd; })) unhookWindowFor(hwnd, m_id);
}

void CZbSoundCtrl::hookAll()
{
    for (auto& slot : m_slots) hookSlot(slot);
}

void CZbSoundCtrl::unhookAll()
{
    for (auto& slot : m_slots) unhookSlot(slot);
    // The window last found under the cursor is forgotten, so the next enter and leave check
    // starts fresh.
    m_lastUnderCursor = 0;
}

void CZbSoundCtrl::unhookWindow(HWND hwnd)
{
    for (auto& slot : m_slots) {
        if (slot.hwnd == hwnd) unhookSlot(slot);
    }
    // Forgetting a destroyed window stops the enter and leave check from comparing against a stale
    // handle.
    if (m_lastUnderCursor == hwnd) m_lastUnderCursor = 0;
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

// Slots holding nothing are not written (512 × 4 default values would swamp a form); loading reads
// every name, absent ones as defaults. Event numbers are stored, never messages, so saving at run
// time stores what was set.
void CZbSoundCtrl::doPropExchange(com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    px.pxBool("QueWaves", m_queWaves, true);
    px.pxLong("Interval", m_interval, 0);
    if (loading) {
        // Hooks are dropped before loading, while the slots still name the windows they hold.
        unhookAll();
        std::vector<std::uint8_t> probe;
        // A "SndControl" property without a number marks the array form. When it is present, the
        // per-slot names are not read at all.
        if (px.pxBlob("SndControl", probe)) {
            loadBlobs(px);
            return;
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[static_cast<std::size_t>(i)];
        // Saving skips slots whose four values are all defaults. Loading reads all 512 names, so a
        // slot that is absent takes the defaults.
        if (!loading && s.control.empty() && s.source.empty() && s.index == 0 && s.event == 0) continue;
        const std::string n = std::to_string(i);
        px.pxString("SndControl" + n, s.control, std::string_view{});
        px.pxString("SndSource" + n, s.source, std::string_view{});
        px.pxShort("SndIndex" + n, s.index, std::int16_t{0});
        // The per-slot event is stored as "SoundEventIndex", while the array form names its blob
        // "SndEventIndex".
        px.pxLong("SoundEventIndex" + n, s.event, 0);
    }
}

// The array form: each array one blob; an array whose blob is absent or refused stays empty.
void CZbSoundCtrl::loadBlobs(com::PropExchange& px)
{
    // An absent blob gives an empty vector, which body refuses, so that array's values fall back
    // to defaults.
    auto blob = [&](std::string_view name) {
        std::vector<std::uint8_t> b;
        px.pxBlob(name, b);
        return b;
    };
    const auto controls = readStringBlob(blob("SndControl"), kSlots);
    const auto sources = readStringBlob(blob("SndSource"), kSlots);
    // Indexes are stored 2 bytes wide and events 4 bytes wide.
    const auto indexes = readNumberBlob(blob("SndIndex"), kSlots, 2);
    const auto events = readNumberBlob(blob("SndEventIndex"), kSlots, 4);
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[i];
        s.control = controls ? (*controls)[i] : std::string();
        s.source = sources ? (*sources)[i] : std::string();
        // The index was read as signed 16-bit, so narrowing it back loses nothing.
        s.index = indexes ? static_cast<std::int16_t>((*indexes)[i]) : std::int16_t{0};
        s.event = events ? (*events)[i] : 0;
    }
}

} // namespace zbsnd
