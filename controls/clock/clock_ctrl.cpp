// The clock's properties, persistence, time arithmetic, window and tick.

#include "controls/clock/clock_ctrl.h"

#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/ui/window.h"
#include "runtime/units.h"
#include "scheduler/tick_scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvclock {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

// ---------------------------------------------------------------------------------------------------
// Time arithmetic
// ---------------------------------------------------------------------------------------------------

std::int32_t clockOffset(const sys::SystemTime& system, int hour, int minute, int second)
{
    // Returns how many seconds the system clock runs ahead of the wanted time. A part given as
    // negative takes the system's own value, so it adds nothing to the difference. Example: system
    // 10:05:30 and wanted 9:50:40 give hours 1; minutes -45 becomes 15 with hours 0; seconds -10
    // becomes 50 with minutes 14; result 14*60+50 = 890. The result can be negative: system
    // 10:05:00 and wanted 10:10:00 give -3600+3300 = -300, a clock five minutes ahead.
    if (hour < 0) hour = system.wHour;
    if (minute < 0) minute = system.wMinute;
    if (second < 0) second = system.wSecond;
    int hours = system.wHour - hour;
    if (hours < 0) hours += 24;
    int minutes = system.wMinute - minute;
    if (minutes < 0) {
        minutes += 60;
        --hours;
    }
    int seconds = system.wSecond - second;
    if (seconds < 0) {
        seconds += 60;
        --minutes;
    }
    return hours * 3600 + minutes * 60 + seconds;
}

// Subtracts the offset from the system's seconds since midnight and wraps the result into one day.
// C++ % keeps the sign of a negative left side, so the add below corrects it. Example: 00:00:10
// with offset 890 gives -880, then 85520, read as 23:45:20.
void shownTime(const sys::SystemTime& system, std::int32_t offset, int& hour, int& minute, int& second)
{
    constexpr std::int32_t kDay = 24 * 3600;
    std::int32_t t = (system.wHour * 3600 + system.wMinute * 60 + system.wSecond - offset) % kDay;
    if (t < 0) t += kDay;
    hour = t / 3600;
    minute = t / 60 % 60;
    second = t % 60;
}

// Hours 13 to 23 become 1 to 11, 0 becomes 12, and 1 to 12 stay as they are.
int hour12(int hour)
{
    if (hour > 12) return hour - 12;
    if (hour == 0) return 12;
    return hour;
}

// Styles 0 and 1 are 12-hour with am/pm, minutes only or with seconds. Styles 2 and 3 are 24-hour
// with leading zeros, likewise. Any other style returns the starting text unchanged. Example:
// style 0 at 13:05 gives "1:05 pm".
std::string captionText(int style, int hour, int minute, int second)
{
    // Noon to 12:59 and midnight to 00:59 both read 12 with "am": the test is on the hour as shown.
    char text[32] = "00:00.00 --";
    const int h12 = hour12(hour);
    const char* half = hour <= 12 ? "am" : "pm";
    switch (style) {
    case 0: std::snprintf(text, sizeof text, "%d:%02d %s", h12, minute, half); break;
    case 1: std::snprintf(text, sizeof text, "%d:%02d:%02d %s", h12, minute, second, half); break;
    case 2: std::snprintf(text, sizeof text, "%02d:%02d", hour, minute); break;
    case 3: std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second); break;
    default: break;
    }
    return text;
}

// ---------------------------------------------------------------------------------------------------
// The window (made by the framework when the host activates the control in place)
// ---------------------------------------------------------------------------------------------------

//   message            what the clock does
//   WM_CREATE          window-created flag; at run time with a non-zero Interval, join the scheduler
//   WM_TIMER (id 1)    the scheduler's dispatch (this window owns the module's timer), then default
//   tick message       onTick()
//   WM_SIZE            back buffer dropped; boxes laid out again with BestFit
//   WM_ENABLE          enabled: join again when Interval > 0; disabled: leave; both repaint
//   WM_LBUTTONUP       takes the focus, then the default handling
//   WM_DESTROY         leave the scheduler
// Everything else (painting, cursor, colour messages) takes the frame's and framework's handling.
LRESULT CKvClockCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        m_windowCreated = true;
        // WM_CREATE tests only for a non-zero Interval; joinScheduler itself refuses a negative
        // one.
        if (m_interval != 0 && enabled()) joinScheduler();
        break;
    case WM_TIMER:
        // Only the scheduler's own timer id is dispatched, but every WM_TIMER still reaches the
        // base handler below.
        if (wParam == sched::kTimerId) sched::moduleScheduler().dispatch();
        break;
    // The scheduler's tick is handled here alone and never reaches the base procedure.
    case sched::kTickMessage:
        onTick();
        return 0;
    case WM_ENABLE:
        if (wParam) {
            if (m_interval > 0) joinScheduler();
        } else {
            leaveScheduler();
        }
        invalidateControl();
        break;
    // A click gives the clock the focus, and the message still reaches the base handler.
    case WM_LBUTTONUP: setFocus(m_hWnd); break;
    case WM_DESTROY:
        // Leaving comes while m_hWnd still names the window, because leaveScheduler does nothing
        // without one.
        leaveScheduler();
        m_windowCreated = false;
        break;
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

// A container that does not activate its controls in place still gets a clock that runs: the clock
// makes its window in the container's window, and the container places it like any windowed control.
void CKvClockCtrl::ensureWindow()
{
    // Nothing happens when a window already exists, when there is no site, or when the container
    // offers no IDispatch.
    if (m_hWnd) return;
    const auto site = clientSite();
    if (!site) return;
    const auto container = plat::com::queryInterface<plat::com::IDispatch>(site->container());
    if (!container) return;
    HWND parent = 0;
    Rect place{};
    // A container or extender without hWnd, Width or Height raises a dispatch exception, which is
    // swallowed. parent then stays 0 and no window is made, or place stays empty.
    try {
        plat::com::Variant l;
        if (plat::com::SUCCEEDED(plat::com::dispGet(*container, "hWnd").tryChangeType(plat::com::VT_I4, l))) parent = static_cast<HWND>(l.i4());
        if (const auto ext = site->extender()) {
            plat::com::Variant w, h;
            if (plat::com::SUCCEEDED(plat::com::dispGet(*ext, "Width").tryChangeType(plat::com::VT_I4, w)) &&
                plat::com::SUCCEEDED(plat::com::dispGet(*ext, "Height").tryChangeType(plat::com::VT_I4, h))) {
                // Width and Height arrive in twips, and the in-place rectangle is in pixels.
                place = Rect{0, 0, rt::XTwipsToPixels(w.i4()), rt::YTwipsToPixels(h.i4())};
            }
        }
    } catch (const plat::com::DispException&) {
    }
    if (isWindow(parent)) inPlaceActivate(parent, place);
}

void CKvClockCtrl::onSize(Size)
{
    // The buffered image has the old size, so it is emptied here.
    m_backBuffer = Bitmap();
    if (m_bestFit) layoutBoxes();
}

void CKvClockCtrl::joinScheduler()
{
    // Needs a window and a positive Interval. The mode passed to the scheduler follows runMode().
    if (!m_hWnd || m_interval <= 0) return;
    sched::moduleScheduler().join(m_hWnd, static_cast<DWORD>(m_interval), runMode() ? sched::Mode::Run : sched::Mode::Design);
}

void CKvClockCtrl::leaveScheduler()
{
    if (m_hWnd) sched::moduleScheduler().leave(m_hWnd, sched::Mode::Run);
}

// The form is found through the container's control enumeration: the first object's window, taken
// up to its top-level window (the enumeration may hand out a control rather than the form itself).
void CKvClockCtrl::findFormWindow()
{
    // Cleared first, so any step below that fails leaves no form. onTick tries again while
    // ShowMinimized is on and no form is known.
    m_formWindow = 0;
    const auto site = clientSite();
    if (!site) return;
    const auto extender = site->extender();
    const auto enumerator = plat::com::queryInterface<plat::com::IVBGetControl>(extender);
    if (!enumerator) return;
    std::vector<RefPtr<plat::com::IUnknown>> objects;
    const DWORD which = plat::com::OLECONTF_EMBEDDINGS | plat::com::OLECONTF_OTHERS | plat::com::OLECONTF_ONLYUSER |
                        plat::com::OLECONTF_ONLYIFRUNNING;
    if (plat::com::FAILED(enumerator->enumControls(which, plat::com::GC_WCH_ALL, objects)) || objects.empty()) return;
    const auto first = plat::com::queryInterface<plat::com::IDispatch>(objects.front());
    if (!first) return;
    try {
        plat::com::Variant v = plat::com::dispGet(*first, "hWnd");
        plat::com::Variant l;
        if (plat::com::FAILED(v.tryChangeType(plat::com::VT_I4, l))) return;
        const auto h = static_cast<HWND>(l.i4());
        if (isWindow(h)) m_formWindow = getAncestorTopLevel(h);
    } catch (const plat::com::DispException&) {
    }
}

// ---------------------------------------------------------------------------------------------------
// Construction, reset, lifecycle
// ---------------------------------------------------------------------------------------------------

CKvClockCtrl::CKvClockCtrl() { setDefaults(); }

CKvClockCtrl::~CKvClockCtrl()
{
    // The bitmap is released and the caption restored before in-place deactivation.
    m_backBuffer = Bitmap();
    restoreCaption();
    inPlaceDeactivate();
}

void CKvClockCtrl::setDefaults()
{
    m_style = 1;
    m_pictureA.createEmpty();
    m_pictureD.createEmpty();
    // In a time field, -1 means the system's value to setTimeField and clockOffset. In an alarm
    // field, -1 leaves that part out of the comparison.
    m_shown = m_design = m_alarm = {-1, -1, -1};
    m_offset = 0;
    // -99 marks that no tick has been recorded, so onTick fires no change event on the first tick.
    m_previous = {-99, -99, -99};
    m_alarmState = 0;
    // Hand lengths stay in 0..100 through setHandLenOf and loading; widths need only be
    // non-negative.
    m_handLen = {50, 90, 100};
    m_handWidth = {4, 2, 1};
    m_box = {};
    // Only scale mode 1 stores boxes in twips; every other mode, this default included, keeps them
    // in pixels.
    m_scaleMode = 3;
    m_interval = 1000;
    m_bestFit = true;
    m_showMinimized = false;
    m_colors = {0x80000012, 0x80000014, 0x80000010, 0x8000000F, 0x80000006};
    m_fontStyle = 0;
    m_backBuffer = Bitmap();
}

void CKvClockCtrl::onResetState()
{
    // Base reset first, then the defaults. The caption takes the host's display name. ensureWindow
    // runs before layoutBoxes, which does nothing until the window has been created.
    CSuiteCtrlBase::onResetState();
    setDefaults();
    setText(ambientDisplayName());
    ensureWindow();
    findFormWindow();
    layoutBoxes();
}

void CKvClockCtrl::onEnabledChanged()
{
    // The window's enable message does the joining and leaving.
    invalidateControl();
}

void CKvClockCtrl::onAmbientPropertyChange(DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // DISPID_UNKNOWN reports that any ambient may have changed, so it is handled like a UserMode
    // change. The clock leaves, then rejoins only when in run mode, enabled and with a positive
    // Interval.
    if ((id == plat::com::DISPID_AMBIENT_USERMODE || id == plat::com::DISPID_UNKNOWN) && m_hWnd) {
        leaveScheduler();
        if (runMode() && enabled() && m_interval > 0) joinScheduler();
    }
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CKvClockCtrl::invalid() const { raiseError(static_cast<int>(HostError::InvalidPropertyValue)); }

void CKvClockCtrl::setStyle(std::int16_t v)
{
    // Styles range over 0..7. With BestFit on, a new style lays the boxes out again: styles 0 and
    // 2 use two boxes, 1 and 3 three, and the others one box across the whole width.
    if (v < 0 || v > 7) invalid();
    m_style = v;
    if (m_bestFit) layoutBoxes();
    propertyChanged(dispid::Style);
}

void CKvClockCtrl::setPictureAClock(RefPtr<IPictureDisp> p)
{
    // A null picture becomes the empty picture, so these setters never hand the holder null.
    m_pictureA.setPicture(p ? p : plat::com::emptyPicture());
    propertyChanged(dispid::PictureAClock);
}

void CKvClockCtrl::setPictureDClock(RefPtr<IPictureDisp> p)
{
    m_pictureD.setPicture(p ? p : plat::com::emptyPicture());
    propertyChanged(dispid::PictureDClock);
}

// Run mode answers the live shown time. Design mode answers the stored design fields, which
// persist as DiffHour, DiffMinute and DiffSecond.
std::int16_t CKvClockCtrl::timeField(Part p) { return runMode() ? m_shown[p] : m_design[p]; }

// Hours accept -1..23, minutes and seconds -1..59. Example: at 10:05:30 with offset 0, setting the
// minute to 50 keeps hour 10 and second 30 from the live reading. clockOffset(10:05:30, 10, 50,
// 30) then gives -2700, so the clock shows 10:50:30 and runs on from there.
void CKvClockCtrl::setTimeField(Part p, std::int16_t v)
{
    if (v < -1 || v > (p == kHour ? 23 : 59)) invalid();
    if (!runMode()) m_design[p] = v;
    const sys::SystemTime now = sys::getLocalTime();
    const int system[3] = {now.wHour, now.wMinute, now.wSecond};
    // The fields not being set come from the live time, not from the last tick: a tick may lie most
    // of an interval behind the system clock, and taking its fields would shift the clock by that lag.
    int live[3];
    shownTime(now, m_offset, live[kHour], live[kMinute], live[kSecond]);
    for (int q = kHour; q <= kSecond; ++q) {
        if (q != p) m_shown[q] = static_cast<std::int16_t>(m_shown[q] < 0 ? system[q] : live[q]);
    }
    // -1 resets this part to the system's value, so its share of the offset becomes zero.
    m_shown[p] = static_cast<std::int16_t>(v == -1 ? system[p] : v);
    m_offset = clockOffset(now, m_shown[kHour], m_shown[kMinute], m_shown[kSecond]);
    // The Hour, Minute and Second dispids follow one another, so Hour + p names the part that
    // changed.
    propertyChanged(dispid::Hour + p);
}

void CKvClockCtrl::setShowMinimized(bool v)
{
    m_showMinimized = v;
    propertyChanged(dispid::ShowMinimized);
}

void CKvClockCtrl::setHandLenOf(Part p, std::int16_t v)
{
    if (v < 0 || v > 100) invalid();
    m_handLen[p] = v;
    // Length and width dispids for the three hands are interleaved, two apart.
    propertyChanged(dispid::HourHandLen + 2 * p);
}

void CKvClockCtrl::setHandWidthOf(Part p, std::int16_t v)
{
    if (v < 0) invalid();
    m_handWidth[p] = v;
    propertyChanged(dispid::HourHandWidth + 2 * p);
}

// Out of place and in place alike the top and left read the stored edge: saving goes through these
// getters and loading stores what it reads, so any other answer would move the boxes on every save.
std::int16_t CKvClockCtrl::boxTopOf(Part p) { return m_box[p].top; }
std::int16_t CKvClockCtrl::boxLeftOf(Part p) { return m_box[p].left; }

void CKvClockCtrl::boxChanged(DISPID id)
{
    // Any hand edit of a box turns BestFit off, or the next layout would overwrite the edit.
    // BestFit's own change is reported only when it was on.
    const bool wasFit = m_bestFit;
    m_bestFit = false;
    propertyChanged(id);
    if (wasFit) boundPropertyChanged(dispid::BestFit);
}

void CKvClockCtrl::setBoxTopOf(Part p, std::int16_t v)
{
    // Moving the top keeps the height: top 0 and bottom 19, moved to top 5, give bottom 24.
    Box& b = m_box[p];
    b.bottom = static_cast<std::int16_t>(v + (b.bottom - b.top));
    b.top = v;
    boxChanged(dispid::HourTop + 2 * p);
}

void CKvClockCtrl::setBoxLeftOf(Part p, std::int16_t v)
{
    Box& b = m_box[p];
    b.right = static_cast<std::int16_t>(v + (b.right - b.left));
    b.left = v;
    boxChanged(dispid::HourLeft + 2 * p);
}

void CKvClockCtrl::setBoxWidthOf(Part p, std::int16_t v)
{
    if (v < 0) invalid();
    // Right is inclusive. Width 30 from left 0 gives right 29; width 0 gives right = left - 1,
    // which doPropExchange saves back as width 0.
    m_box[p].right = static_cast<std::int16_t>(m_box[p].left + v - 1);
    boxChanged(dispid::HourWidth + 2 * p);
}

void CKvClockCtrl::setBoxHeightOf(Part p, std::int16_t v)
{
    if (v < 0) invalid();
    m_box[p].bottom = static_cast<std::int16_t>(m_box[p].top + v - 1);
    boxChanged(dispid::HourHeight + 2 * p);
}

void CKvClockCtrl::setBoxBottomOf(Part p, std::int16_t v)
{
    // Bottom and Right are given as distances from the far edge of the client, in the current
    // scale. Without a window controlExtent is 0, so the edge becomes -v. Unlike the other box
    // setters, these leave BestFit as it is.
    m_box[p].bottom = static_cast<std::int16_t>(controlExtent(false) - v);
    propertyChanged(dispid::HourBottom + 2 * p);
}

void CKvClockCtrl::setBoxRightOf(Part p, std::int16_t v)
{
    m_box[p].right = static_cast<std::int16_t>(controlExtent(true) - v);
    propertyChanged(dispid::HourRight + 2 * p);
}

void CKvClockCtrl::setAlarmOf(Part p, std::int16_t v)
{
    // -1 leaves this part out of the alarm comparison in onTick.
    if (v < -1 || v > (p == kHour ? 24 : 59)) invalid();
    m_alarm[p] = v;
    propertyChanged(dispid::AlarmHour + p);
}

void CKvClockCtrl::setColorOf(int i, std::uint32_t v)
{
    m_colors[static_cast<std::size_t>(i)] = v;
    propertyChanged(dispid::TextColor + i);
}

void CKvClockCtrl::setFontStyle(std::int16_t v)
{
    if (v < 0 || v > 4) invalid();
    m_fontStyle = v;
    propertyChanged(dispid::FontStyle);
}

void CKvClockCtrl::setInterval(std::int32_t v)
{
    if (v < 0) invalid();
    m_interval = v;
    // Membership changes only with a created window in run mode. An Interval of 0 leaves the
    // scheduler and stays out.
    if (m_windowCreated && runMode()) {
        leaveScheduler();
        if (enabled() && v > 0) joinScheduler();
    }
    propertyChanged(dispid::Interval);
}

void CKvClockCtrl::setBestFit(bool v)
{
    m_bestFit = v;
    if (v) layoutBoxes();
    propertyChanged(dispid::BestFit);
}

void CKvClockCtrl::setScaleMode(std::int16_t v)
{
    if (v < 0 || v > 3) invalid();
    // Boxes convert only across mode 1, the one mode that stores twips: to twips on becoming 1,
    // back to pixels on leaving it. Between other modes both sides are pixels. Without a window
    // nothing is converted.
    if (m_windowCreated && v != m_scaleMode) {
        if (v == 1) convertBoxes(true);
        else if (m_scaleMode == 1) convertBoxes(false);
    }
    m_scaleMode = v;
    setModifiedFlag();
    // DISPID_UNKNOWN tells the host that any property may have changed.
    boundPropertyChanged(plat::com::DISPID_UNKNOWN);
    invalidateControl();
}

// ---- font shortcuts ----------------------------------------------------------------------------------

std::string CKvClockCtrl::fontName() { return m_fontShortcuts.name(); }
float CKvClockCtrl::fontSize() { return m_fontShortcuts.size(); }
bool CKvClockCtrl::fontBold() { return m_fontShortcuts.bold(); }
bool CKvClockCtrl::fontItalic() { return m_fontShortcuts.italic(); }
bool CKvClockCtrl::fontStrikethru() { return m_fontShortcuts.strikethru(); }
bool CKvClockCtrl::fontUnderline() { return m_fontShortcuts.underline(); }

// Each setter hands the shared font helper its own dispid.
void CKvClockCtrl::setFontName(std::string v) { m_fontShortcuts.setName(std::move(v), dispid::FontName); }
void CKvClockCtrl::setFontSize(float v) { m_fontShortcuts.setSize(v, dispid::FontSize); }
void CKvClockCtrl::setFontBold(bool v) { m_fontShortcuts.setBold(v, dispid::FontBold); }
void CKvClockCtrl::setFontItalic(bool v) { m_fontShortcuts.setItalic(v, dispid::FontItalic); }
void CKvClockCtrl::setFontStrikethru(bool v) { m_fontShortcuts.setStrikethru(v, dispid::FontStrikethru); }
void CKvClockCtrl::setFontUnderline(bool v) { m_fontShortcuts.setUnderline(v, dispid::FontUnderline); }

// ---------------------------------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------------------------------

int CKvClockCtrl::controlExtent(bool horizontal) const
{
    Rect client;
    // No window, or a failed client-rectangle query, gives 0.
    if (!m_hWnd || !getClientRect(m_hWnd, client)) return 0;
    const int px = horizontal ? client.width() : client.height();
    if (m_scaleMode != 1) return px;
    return horizontal ? rt::XPixelsToTwips(px) : rt::YPixelsToTwips(px);
}

void CKvClockCtrl::layoutBoxes()
{
    // Does nothing until the window exists. Example, style 1 on a client 90 wide: hours span
    // 0..30, minutes 30..60 and seconds 60..90, each at the full height.
    if (!m_windowCreated) return;
    const int width = controlExtent(true), height = controlExtent(false);
    auto box = [&](int left, int right) {
        return Box{0, static_cast<std::int16_t>(left), static_cast<std::int16_t>(height), static_cast<std::int16_t>(right)};
    };
    switch (m_style) {
    case 1:
    case 3:
        m_box[kHour] = box(0, width / 3);
        m_box[kMinute] = box(width / 3, width * 2 / 3);
        m_box[kSecond] = box(width * 2 / 3, width);
        break;
    case 0:
    case 2:
        m_box[kHour] = box(0, width / 2);
        m_box[kMinute] = box(width / 2, width);
        // A right edge of width - 1 against a left edge of width is saved as width 0.
        m_box[kSecond] = box(width, width - 1); // zero width at the right edge
        break;
    default: m_box[kHour] = m_box[kMinute] = m_box[kSecond] = box(0, width); break;
    }
}

void CKvClockCtrl::convertBoxes(bool toTwips)
{
    for (Box& b : m_box) {
        auto x = [&](std::int16_t v) { return static_cast<std::int16_t>(toTwips ? rt::XPixelsToTwips(v) : rt::XTwipsToPixels(v)); };
        auto y = [&](std::int16_t v) { return static_cast<std::int16_t>(toTwips ? rt::YPixelsToTwips(v) : rt::YTwipsToPixels(v)); };
        b = Box{y(b.top), x(b.left), y(b.bottom), x(b.right)};
    }
}

Box CKvClockCtrl::pixelBox(Part p) const
{
    const Box& b = m_box[p];
    // Boxes are already in pixels except in mode 1, where each edge is converted.
    if (m_scaleMode != 1) return b;
    return Box{static_cast<std::int16_t>(rt::YTwipsToPixels(b.top)), static_cast<std::int16_t>(rt::XTwipsToPixels(b.left)),
               static_cast<std::int16_t>(rt::YTwipsToPixels(b.bottom)), static_cast<std::int16_t>(rt::XTwipsToPixels(b.right))};
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvClockCtrl::doPropExchange(plat::com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();

    // A null picture read from storage becomes the empty picture.
    auto picture = [&](const char* name, rt::CKvPictureHolder& holder) {
        RefPtr<IPictureDisp> p = holder.picture();
        px.pxPicture(name, p);
        if (loading) holder.setPicture(p ? p : plat::com::emptyPicture());
    };
    picture("PictureAClock", m_pictureA);
    picture("PictureDClock", m_pictureD);

    // Saving writes the getters' answers. On load, the values read are applied only at the end,
    // through the setters, once the window and form are known.
    std::array<std::int16_t, 3> times{hour(), minute(), second()};
    px.pxShort("Style", m_style, std::int16_t{0});
    px.pxShort("Hour", times[kHour], std::int16_t{0});
    px.pxShort("Minute", times[kMinute], std::int16_t{0});
    px.pxShort("Second", times[kSecond], std::int16_t{0});
    px.pxBool("ShowMinimized", m_showMinimized, false);
    px.pxShort("HourHandLen", m_handLen[kHour], std::int16_t{0});
    px.pxShort("HourHandWidth", m_handWidth[kHour], std::int16_t{0});
    px.pxShort("MinuteHandLen", m_handLen[kMinute], std::int16_t{0});
    px.pxShort("MinuteHandWidth", m_handWidth[kMinute], std::int16_t{0});
    px.pxShort("SecondHandLen", m_handLen[kSecond], std::int16_t{0});
    px.pxShort("SecondHandWidth", m_handWidth[kSecond], std::int16_t{0});
    px.pxShort("ScaleMode", m_scaleMode, std::int16_t{0});
    px.pxShort("FontStyle", m_fontStyle, std::int16_t{0});
    px.pxShort("AlarmHour", m_alarm[kHour], std::int16_t{0});
    px.pxShort("AlarmMinute", m_alarm[kMinute], std::int16_t{0});
    px.pxShort("AlarmSecond", m_alarm[kSecond], std::int16_t{0});
    px.pxShort("DiffHour", m_design[kHour], std::int16_t{0});
    px.pxShort("DiffMinute", m_design[kMinute], std::int16_t{0});
    px.pxShort("DiffSecond", m_design[kSecond], std::int16_t{0});
    px.pxLong("Interval", m_interval, std::int32_t{0});
    px.pxColor("TextColor", m_colors[kText]);
    px.pxColor("LightColor", m_colors[kLight]);
    px.pxColor("ShadowColor", m_colors[kShadow]);
    px.pxColor("FillColor", m_colors[kFill]);
    px.pxColor("BorderColor", m_colors[kBorder]);

    static constexpr const char* kNames[3] = {"Hour", "Minute", "Second"};
    for (int p = 0; p < 3; ++p) {
        Box& b = m_box[static_cast<std::size_t>(p)];
        const std::string n = kNames[p];
        std::int16_t top = b.top, left = b.left;
        // Width and height are saved inclusive of both edges, the inverse of what setBoxWidthOf
        // and setBoxHeightOf store.
        std::int16_t width = static_cast<std::int16_t>(b.right - b.left + 1), height = static_cast<std::int16_t>(b.bottom - b.top + 1);
        px.pxShort(n + "Top", top);
        px.pxShort(n + "Left", left);
        px.pxShort(n + "Width", width);
        px.pxShort(n + "Height", height);
        if (loading) {
            b.top = top;
            b.left = left;
            // A negative size cannot be drawn; it becomes a box one pixel across.
            b.right = static_cast<std::int16_t>(width < 0 ? left + 1 : left + width - 1);
            b.bottom = static_cast<std::int16_t>(height < 0 ? top + 1 : top + height - 1);
        }
    }
    px.pxBool("BestFit", m_bestFit, false);
    if (loading) {
        // A load may replace the window; when it does not, ensureWindow tries to make one in the
        // container.
        if (!recreateControlWindow()) ensureWindow();
        findFormWindow();
        // Sane values only: a stored set must not put the data out of the ranges the setters keep.
        m_style = std::clamp<std::int16_t>(m_style, 0, 7);
        m_scaleMode = std::clamp<std::int16_t>(m_scaleMode, 0, 3);
        m_fontStyle = std::clamp<std::int16_t>(m_fontStyle, 0, 4);
        for (auto& l : m_handLen) l = std::clamp<std::int16_t>(l, 0, 100);
        for (auto& w : m_handWidth) w = std::max<std::int16_t>(w, 0);
        if (m_interval < 0) m_interval = 0;
    }

    // On load, pointer and icon go through the stock setters. A stored value those setters reject
    // raises a dispatch exception, which is swallowed so loading goes on.
    std::int16_t pointer = mousePointer();
    px.pxShort("MousePointer", pointer, std::int16_t{0});
    RefPtr<IPictureDisp> icon = mouseIcon();
    px.pxPicture("MouseIcon", icon);
    if (loading) {
        try {
            setMousePointer(pointer);
        } catch (const plat::com::DispException&) {
        }
        try {
            setMouseIcon(icon ? icon : plat::com::emptyPicture());
        } catch (const plat::com::DispException&) {
        }
        // Out-of-range stored times become -1, the system value, before the setters see them.
        if (times[kSecond] < -1 || times[kSecond] > 59) times[kSecond] = -1;
        if (times[kMinute] < -1 || times[kMinute] > 59) times[kMinute] = -1;
        if (times[kHour] < -1 || times[kHour] > 23) times[kHour] = -1;
        setSecond(times[kSecond]);
        setMinute(times[kMinute]);
        setHour(times[kHour]);
    }
}

// ---------------------------------------------------------------------------------------------------
// The tick
// ---------------------------------------------------------------------------------------------------

void CKvClockCtrl::readShownTime()
{
    int h, m, s;
    shownTime(sys::getLocalTime(), m_offset, h, m, s);
    m_shown = {static_cast<std::int16_t>(h), static_cast<std::int16_t>(m), static_cast<std::int16_t>(s)};
}

void CKvClockCtrl::onTick()
{
    // Ticks change nothing in design mode.
    if (!runMode()) return;
    readShownTime();

    if (m_showMinimized && !m_formWindow) findFormWindow();
    Rect formClient{};
    const bool formKnown = m_formWindow && getClientRect(m_formWindow, formClient);
    const bool formClientEmpty = formKnown && formClient.isEmpty();
    // With ShowMinimized on and the form iconic, the clock paints straight into the form's window
    // DC at the form's window size, with empty bounds when the form's client is empty, and records
    // that it drew minimised.
    if (m_showMinimized && formKnown && isIconic(m_formWindow)) {
        WindowDc dc = getWindowDC(m_formWindow);
        if (!dc.isNull()) {
            Rect bounds{};
            if (!formClientEmpty) {
                Rect wr;
                getWindowRect(m_formWindow, wr);
                bounds = Rect{0, 0, wr.width(), wr.height()};
            }
            paint(dc.dc(), bounds, kMaskAll);
        }
        m_drawnMinimised = true;
    } else if (!m_drawnMinimised && !formClientEmpty) {
        // In the normal case the window is only invalidated, to repaint later.
        invalidateControl();
    } else if (m_hWnd) {
        // After a minimised drawing, or when the form's client is empty, the clock paints into its
        // own DC at once and clears the record.
        WindowDc dc = getDC(m_hWnd);
        if (!dc.isNull()) {
            Rect bounds{};
            if (!formClientEmpty) getClientRect(m_hWnd, bounds);
            paint(dc.dc(), bounds, kMaskAll);
        }
        m_drawnMinimised = false;
    }

    // Change events: never on the first tick (nothing recorded yet).
    static constexpr DISPID kChange[3] = {dispid::ChangeHour, dispid::ChangeMinute, dispid::ChangeSecond};
    const auto shown = m_shown;
    for (int p = 0; p < 3; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // Each part fires its own change event when it differs from the previous tick.
        if (m_previous[i] != -99 && m_previous[i] != shown[i]) fire(kChange[p]);
    }
    m_previous = shown;

    if (m_hWnd && isWindow(m_hWnd)) invalidateControl();

    // All three alarm parts at -1 means there is no alarm.
    if (m_alarm[kHour] == -1 && m_alarm[kMinute] == -1 && m_alarm[kSecond] == -1) return;
    bool differs = false;
    // A part set to -1 always counts as matching.
    for (std::size_t i = 0; i < 3; ++i) differs = differs || (m_alarm[i] != -1 && m_alarm[i] != shown[i]);
    // Any differing tick arms the alarm with state 2. The first matching tick after that fires
    // once and, if the window survives, sets 1, so later matching ticks stay silent until a
    // differing tick arms it again. Example: alarm 7:30:-1 fires on the first tick showing 7:30
    // after a tick that did not.
    if (differs) {
        m_alarmState = 2;
    } else if (m_alarmState == 2) {
        fire(dispid::Alarm);
        // The handler may have destroyed the control's window (or released the control).
        if (m_hWnd && isWindow(m_hWnd)) m_alarmState = 1;
    }
}

} // namespace kvclock
