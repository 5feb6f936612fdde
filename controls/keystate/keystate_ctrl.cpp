// The key state control's properties, the key, the process timer, input and persistence.

#include "controls/keystate/keystate_ctrl.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/reflect.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvkey {

using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {

// The six short defaults in ShortIndex order. setDefaults copies them in, and doPropExchange uses
// each one as the default for its stored value.
constexpr std::array<std::int16_t, CKvKeyCtrl::kShortCount> kInitialShorts{2, 2, 2, 0, 0, 0};
constexpr std::array<bool, CKvKeyCtrl::kBoolCount> kInitialFlags{true, true, false};
constexpr std::array<std::uint32_t, CKvKeyCtrl::kColorCount> kInitialColors{0x80000006, 0x8000000F, 0x80000005,
                                                                            0x80000010, 0x80000008};
// Dispatch ids in ShortIndex order, so setShortOf reports a change to slot i as kShortIds[i]. The
// flag, color and picture id tables below follow BoolIndex, ColorIndex and PictureIndex in the
// same way.
constexpr DISPID kShortIds[] = {dispid::Alignment, dispid::BevelSize, dispid::BorderStyle,
                                dispid::FontStyle, dispid::WallPaper, dispid::BevelStyle};
constexpr DISPID kFlagIds[] = {dispid::AutoSize, dispid::FontTransparent, dispid::Multiline};
constexpr DISPID kColorIds[] = {dispid::BorderColor, dispid::FillColor, dispid::LightColor, dispid::ShadowColor,
                                dispid::TextColor};
constexpr DISPID kPictureIds[] = {dispid::PictureUp, dispid::PictureDown};
// The least gap between two polls of the instances, measured in the milliseconds of the timer
// procedure's time argument.
constexpr plat::DWORD kPollGapMs = 1000;

// ---- the process's instances and its one timer (all on the user-interface thread) ----------------------
struct Process {
    // Every live control: the constructor adds it and the destructor removes it. The timer
    // procedure polls each one.
    std::vector<CKvKeyCtrl*> instances;
    plat::UINT_PTR timer = 0;
    plat::UINT period = 0;
    plat::DWORD lastPoll = 0;
    bool polled = false;
};

// A function-local static, so the record is built on first use and shared by every instance and
// the timer procedure.
Process& process()
{
    static Process p;
    return p;
}

// Kills any running timer before setting a new one, so this function never leaves two timers
// running. A failed setTimer leaves timer 0 and period 0, and timerPeriod then reports 0.
void setProcessTimer(plat::UINT period)
{
    Process& p = process();
    if (p.timer) plat::killTimer(0, p.timer);
    p.timer = plat::setTimer(0, 0, period, &KeyStatUpDate);
    p.period = p.timer ? period : 0;
}

} // namespace

// Runs on each tick of the process timer. Example with ticks every 200 ms and lastPoll at 5000:
// the tick at 6000 gives a gap of 1000 and is skipped, and 6200 gives 1200 and polls. The DWORD
// subtraction keeps the gap right across a wrap of the tick count.
extern "C" __attribute__((visibility("default"))) void KeyStatUpDate(plat::HWND, plat::UINT, plat::UINT_PTR, plat::DWORD timeMs)
{
    Process& p = process();
    if (p.instances.empty()) return;
    // Instances are polled at most about once a second, whatever the period.
    if (p.polled && timeMs - p.lastPoll <= kPollGapMs) return;
    // polled records that lastPoll holds a real time, so the first tick after instances exist
    // always polls.
    p.polled = true;
    p.lastPoll = timeMs;
    // poll can fire events whose handlers create or destroy controls, which would invalidate
    // iteration over the live list. The copy is walked instead, and each pointer is checked
    // against the live list, so a control destroyed mid-loop is not polled.
    const std::vector<CKvKeyCtrl*> all = p.instances; // a handler may make or end instances
    for (CKvKeyCtrl* c : all) {
        if (std::find(p.instances.begin(), p.instances.end(), c) != p.instances.end()) c->poll();
    }
}

// Reports 0 while no timer runs, whatever period was last asked for.
plat::UINT timerPeriod() { return process().timer ? process().period : 0; }

// After this, the next constructor sees timer 0 and starts a new one-second timer.
void endProcessTimer()
{
    Process& p = process();
    if (p.timer) plat::killTimer(0, p.timer);
    p.timer = 0;
    p.period = 0;
}

// Example: bevel style 1 gives 3 when on and 0 when off. Style 0 reverses that, giving 0 when on
// and 3 when off. Any style of 2 or more gives 2 when on and 0 when off.
int frameStyle(int bevelStyle, bool value)
{
    if (bevelStyle >= 2) return value ? 2 : 0;
    if (bevelStyle == 1) return value ? 3 : 0;
    return value ? 0 : 3;
}

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKvKeyCtrl::CKvKeyCtrl()
{
    // Members get their defaults before the control joins the list the timer polls.
    setDefaults();
    process().instances.push_back(this);
    // The timer starts with the module's first control, at a second.
    if (!process().timer) setProcessTimer(1000);
    // The defaults just set are not user changes, so the control starts unmodified.
    setModifiedFlag(false);
}

CKvKeyCtrl::~CKvKeyCtrl()
{
    // Removing the control from the poll list first means no later tick reaches this control.
    auto& list = process().instances;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    inPlaceDeactivate();
}

// Value is set to false directly, not through setValue, so no Click or Change fires. The key's
// real state comes in through the next poll.
void CKvKeyCtrl::setDefaults()
{
    m_value = false;
    m_keyStyle = 0;
    m_interval = 1000;
    m_captionOn = kCaptions[0].on;
    m_captionOff = kCaptions[0].off;
    m_shorts = kInitialShorts;
    m_flags = kInitialFlags;
    m_colors = kInitialColors;
    for (auto& p : m_pictures) p.createEmpty();
    m_sized = false;
    m_spaceClick = false;
}

// poll brings Value to the key's current toggle, and m_clickedValue follows it so the next button
// click does not fire Change for the reset. The timer returns to one second even if another
// control had set a different Interval.
void CKvKeyCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    poll();
    m_clickedValue = m_value;
    setProcessTimer(1000);
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CKvKeyCtrl::invalid() const { raiseError(static_cast<int>(HostError::InvalidPropertyValue)); }

//   step                                   when
//   nothing                                 the value is the same
//   store, repaint                          otherwise
//   the key's toggle set to the value       (the lock changes for the user)
//   Click, then Change                      Change only once the window exists
void CKvKeyCtrl::setValue(bool v)
{
    // An unchanged value returns at once, so a poll that finds the key as it was fires nothing.
    if (v == m_value) return;
    m_value = v;
    changed(dispid::Value);
    // This is what makes a property change switch the lock for the user. When poll is the caller,
    // the key already holds v, so the write changes nothing.
    writeKey();
    fireClick();
    if (m_hWnd) fire(dispid::Change);
}

void CKvKeyCtrl::writeKey()
{
    // The full 256-byte keyboard state is read and only this key's byte is replaced with 1 or 0.
    // The other keys are written back as they were read.
    std::array<plat::BYTE, 256> keys{};
    plat::getKeyboardState(keys);
    keys[virtualKey()] = m_value ? 1 : 0;
    plat::setKeyboardState(keys);
}

void CKvKeyCtrl::poll()
{
    std::array<plat::BYTE, 256> keys{};
    // When the state cannot be read, Value stays as it is and no event fires.
    if (!plat::getKeyboardState(keys)) return;
    // Only the low bit of the key's byte, its toggle, counts. A byte with just the high bit set
    // reads as off.
    setValue((keys[virtualKey()] & 1) != 0);
}

void CKvKeyCtrl::setKeyStyle(std::int16_t k)
{
    // invalid raises an error and does not return, so a style outside 0-3 never reaches kCaptions
    // or kKeys.
    if (k < 0 || k > 3) invalid();
    if (k == m_keyStyle) return;
    m_keyStyle = k;
    // A new key style replaces both captions with that key's pair, overwriting any captions set
    // before.
    m_captionOn = kCaptions[static_cast<std::size_t>(k)].on;
    m_captionOff = kCaptions[static_cast<std::size_t>(k)].off;
    // Value is read from the new key at once, which fires Click and Change if its toggle differs
    // from the old key's.
    poll();
    changed(dispid::KeyStyle);
}

void CKvKeyCtrl::setInterval(std::int32_t v)
{
    // A negative Interval raises the error before it is stored. Any positive value restarts the
    // single process timer, so the last control to set Interval decides the tick for every
    // control. Polls still happen about once a second at most.
    if (v < 0) invalid();
    m_interval = v;
    // 0 keeps the timer running at its period.
    if (v > 0) setProcessTimer(static_cast<plat::UINT>(v));
    changed(dispid::Interval);
}

void CKvKeyCtrl::setCaptionOn(std::string v)
{
    m_captionOn = std::move(v);
    changed(dispid::CaptionOn);
}

void CKvKeyCtrl::setCaptionOff(std::string v)
{
    m_captionOff = std::move(v);
    changed(dispid::CaptionOff);
}

void CKvKeyCtrl::setShortOf(int i, std::int16_t v)
{
    // The index selects both the slot and, through kShortIds, the reported id. Clearing m_sized
    // drops the record that the control has already sized itself.
    m_shorts[static_cast<std::size_t>(i)] = v;
    m_sized = false;
    changed(kShortIds[i]);
}

void CKvKeyCtrl::setFlagOf(int i, bool v)
{
    m_flags[static_cast<std::size_t>(i)] = v;
    m_sized = false;
    changed(kFlagIds[i]);
}

void CKvKeyCtrl::setColorOf(int i, std::uint32_t v)
{
    // Unlike the short, flag and picture setters, a color change leaves m_sized alone.
    m_colors[static_cast<std::size_t>(i)] = v;
    changed(kColorIds[i]);
}

RefPtr<IPictureDisp> CKvKeyCtrl::pictureOf(int i)
{
    auto& holder = m_pictures[static_cast<std::size_t>(i)];
    // A missing or uninitialised picture is replaced with an empty one first, so the getter
    // returns the empty picture rather than nothing.
    if (!holder.picture() || holder.type() == plat::com::PICTYPE_UNINITIALIZED) holder.createEmpty();
    return holder.picture();
}

void CKvKeyCtrl::setPictureOf(int i, RefPtr<IPictureDisp> p)
{
    // A null picture is stored as the empty picture.
    m_pictures[static_cast<std::size_t>(i)].setPicture(p ? std::move(p) : plat::com::emptyPicture());
    m_sized = false;
    changed(kPictureIds[i]);
}

// ---- font shortcuts (readable at run time only) -------------------------------------------------------

std::string CKvKeyCtrl::fontName() { return m_fontShortcuts.name(); }
float CKvKeyCtrl::fontSize() { return m_fontShortcuts.size(); }
bool CKvKeyCtrl::fontBold() { return m_fontShortcuts.bold(); }
bool CKvKeyCtrl::fontItalic() { return m_fontShortcuts.italic(); }
bool CKvKeyCtrl::fontStrikethru() { return m_fontShortcuts.strikethru(); }
bool CKvKeyCtrl::fontUnderline() { return m_fontShortcuts.underline(); }

// Each setter passes its own dispatch id, so the shortcut object reports the change under the
// matching property.
void CKvKeyCtrl::setFontName(std::string v) { m_fontShortcuts.setName(std::move(v), dispid::FontName); }
void CKvKeyCtrl::setFontSize(float v) { m_fontShortcuts.setSize(v, dispid::FontSize); }
void CKvKeyCtrl::setFontBold(bool v) { m_fontShortcuts.setBold(v, dispid::FontBold); }
void CKvKeyCtrl::setFontItalic(bool v) { m_fontShortcuts.setItalic(v, dispid::FontItalic); }
void CKvKeyCtrl::setFontStrikethru(bool v) { m_fontShortcuts.setStrikethru(v, dispid::FontStrikethru); }
void CKvKeyCtrl::setFontUnderline(bool v) { m_fontShortcuts.setUnderline(v, dispid::FontUnderline); }

// ---------------------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------------------
//   input                                   what happens
//   left press or double click (run mode)    the key is pressed and released for the user; the next
//                                           poll brings Value (and Click, Change) along
//   space released (run mode)               Value inverted through the set steps
//   the button's click (BM_CLICK)            Value into the key, Click, and Change when Value moved
// A press is not handed to the button: its click would write the old Value back over the key just
// pressed, undoing it.

void CKvKeyCtrl::pressKey()
{
    // A press followed by a release toggles the lock as a keystroke would. Value is not set here;
    // it follows at the next poll.
    const auto vk = static_cast<plat::BYTE>(virtualKey());
    plat::keybdEvent(vk, 0, 0);
    plat::keybdEvent(vk, 0, plat::KEYEVENTF_KEYUP);
}

void CKvKeyCtrl::onButtonClicked()
{
    // During a space release the set steps have already run, so returning here keeps Click from
    // firing twice.
    if (m_spaceClick) return;
    writeKey();
    fireClick();
    // Change fires only when Value differs from what it was at the last click notification, and
    // only once the window exists.
    if (m_value != m_clickedValue && m_hWnd) fire(dispid::Change);
    m_clickedValue = m_value;
}

// The owner-draw style makes the button ask for its drawing, which arrives as OCM_DRAWITEM and
// goes to paintItem.
plat::DWORD CKvKeyCtrl::windowStyle() const { return CSuiteCtrlBase::windowStyle() | plat::BS_OWNERDRAW; }

void CKvKeyCtrl::onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM)
{
    fireMouseDown(button, shiftState(), p.x, p.y);
}

void CKvKeyCtrl::onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM)
{
    fireMouseUp(button, shiftState(), p.x, p.y);
}

void CKvKeyCtrl::onDblClick(std::int16_t button, plat::Point p, plat::WPARAM)
{
    // A double click is reported as another MouseDown, not as a separate event.
    fireMouseDown(button, shiftState(), p.x, p.y);
}

plat::LRESULT CKvKeyCtrl::windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    switch (msg) {
    case plat::OCM_DRAWITEM: {
        const auto* item = reinterpret_cast<const plat::DRAWITEMSTRUCT*>(lParam);
        // A missing item or device context returns FALSE without painting.
        if (!item || !item->hDC) return plat::FALSE;
        ItemPaint what;
        // The action and state bits are split into flags, so paintItem learns what changed, not
        // only the current state.
        what.entire = (item->itemAction & plat::ODA_DRAWENTIRE) != 0;
        what.selection = (item->itemAction & plat::ODA_SELECT) != 0;
        what.focusChange = (item->itemAction & plat::ODA_FOCUS) != 0;
        what.pressed = (item->itemState & plat::ODS_SELECTED) != 0;
        what.focus = (item->itemState & plat::ODS_FOCUS) != 0;
        paintItem(item->hDC->dc(), item->rcItem, what);
        return plat::TRUE;
    }
    case plat::OCM_COMMAND: {
        const auto code = plat::HIWORD(static_cast<plat::DWORD>(wParam));
        // A double-click notification is treated as a click.
        if (code == plat::BN_CLICKED || code == plat::BN_DOUBLECLICKED) onButtonClicked();
        return 0;
    }
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONDBLCLK:
        // In run mode the press never reaches the button. The control takes focus and fires
        // MouseDown with the coordinates read from lParam as signed 16-bit values. It then presses
        // the key, and Value follows at the next poll.
        if (!designMode()) {
            if (m_hWnd) plat::setFocus(m_hWnd);
            fireMouseDown(1, shiftState(), static_cast<std::int16_t>(plat::LOWORD(static_cast<plat::DWORD>(lParam))),
                          static_cast<std::int16_t>(plat::HIWORD(static_cast<plat::DWORD>(lParam))));
            pressKey();
            return 0;
        }
        break;
    case plat::WM_KEYUP:
        if (wParam == plat::VK_SPACE && !designMode()) {
            // Value is inverted and m_clickedValue synced first. The base procedure then runs with
            // m_spaceClick set, so the click it produces is ignored by onButtonClicked, and the
            // flag is cleared right after.
            setValue(!m_value);
            m_clickedValue = m_value;
            m_spaceClick = true;
            const plat::LRESULT result = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
            m_spaceClick = false;
            return result;
        }
        break;
    case plat::WM_SETFOCUS:
    case plat::WM_KILLFOCUS: {
        // The base handling runs first, then the whole control is invalidated so the face is
        // redrawn with the new focus.
        const plat::LRESULT result = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        invalidateControl(nullptr, false);
        return result;
    }
    case plat::WM_ERASEBKGND: return 1; // the item paints the whole face
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvKeyCtrl::doPropExchange(plat::com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    // Each helper exchanges one slot under its name, using that slot's initial value as the
    // default.
    auto shortAt = [&](const char* name, int i) { px.pxShort(name, m_shorts[static_cast<std::size_t>(i)], kInitialShorts[static_cast<std::size_t>(i)]); };
    auto flagAt = [&](const char* name, int i) { px.pxBool(name, m_flags[static_cast<std::size_t>(i)], kInitialFlags[static_cast<std::size_t>(i)]); };
    auto colorAt = [&](const char* name, int i) { px.pxColor(name, m_colors[static_cast<std::size_t>(i)], kInitialColors[static_cast<std::size_t>(i)]); };
    shortAt("Alignment", kAlignment);
    flagAt("AutoSize", kAutoSize);
    shortAt("BevelSize", kBevelSize);
    colorAt("BorderColor", kBorderColor);
    shortAt("BorderStyle", kBorderStyle);
    colorAt("FillColor", kFillColor);
    shortAt("FontStyle", kFontStyle);
    flagAt("FontTransparent", kFontTransparent);
    colorAt("LightColor", kLightColor);
    flagAt("Multiline", kMultiline);
    colorAt("ShadowColor", kShadowColor);
    colorAt("TextColor", kTextColor);
    shortAt("WallPaper", kWallPaper);
    px.pxBool("Value", m_value, false);
    shortAt("BevelStyle", kBevelStyle);
    px.pxLong("Interval", m_interval, 1000);
    px.pxShort("KeyStyle", m_keyStyle, std::int16_t{0});
    px.pxString("CaptionOn", m_captionOn, std::string_view(kCaptions[0].on));
    px.pxString("CaptionOff", m_captionOff, std::string_view(kCaptions[0].off));
    if (loading) {
        // Stored values the setters would refuse are brought into range.
        m_keyStyle = std::clamp<std::int16_t>(m_keyStyle, 0, 3);
        m_interval = std::max<std::int32_t>(m_interval, 0);
        // After a load, m_clickedValue takes the loaded Value, so the first click compares against
        // it.
        m_clickedValue = m_value;
        m_sized = false;
    }
    exchangeMouseIcon(px);
    // The down picture is exchanged before the up one. On save, the held picture is written, or
    // the empty one when none is held.
    for (int i : {kPictureDown, kPictureUp}) {
        auto& holder = m_pictures[static_cast<std::size_t>(i)];
        RefPtr<IPictureDisp> p = holder.picture() ? holder.picture() : plat::com::emptyPicture();
        const bool present = px.pxPicture(i == kPictureDown ? "PictureDown" : "PictureUp", p);
        // On load, a picture absent from the store, or a null one, becomes the empty picture.
        if (loading) holder.setPicture(present && p ? p : plat::com::emptyPicture());
    }
    exchangeMousePointer(px);
}

} // namespace kvkey
