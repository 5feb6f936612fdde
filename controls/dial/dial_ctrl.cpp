// The dial's properties, value setter, persistence, window, mouse and keys.

#include "controls/dial/dial_ctrl.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvdial {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {

// Indexed like kColorIds. These are also the defaults that doPropExchange saves against.
constexpr std::array<std::uint32_t, CKvDialCtrl::kColorCount> kDefaultColors{0, 0, 0xC0C0C0, 0xFF, 0, 0};
// Maps each colour index to the dispatch id that setColor reports.
constexpr std::array<DISPID, CKvDialCtrl::kColorCount> kColorIds{dispid::BorderColor, dispid::DialBorderColor, dispid::DialColor,
                                                                 dispid::IndicatorColor, dispid::TextColor, dispid::TickMarkColor};

// A null picture counts as empty. Only bitmap, none and uninitialised types pass; setPicture sends
// any other type to invalid(), and loading replaces it with the empty picture.
bool isBitmapOrEmpty(const RefPtr<IPictureDisp>& p)
{
    if (!p) return true;
    const auto type = p->pictureType();
    return type == com::PICTYPE_BITMAP || type == com::PICTYPE_NONE || type == com::PICTYPE_UNINITIALIZED;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKvDialCtrl::CKvDialCtrl() { setDefaults(); }

CKvDialCtrl::~CKvDialCtrl() { inPlaceDeactivate(); }

// Ends with degreesChanged so the cached start, sweep and turns match the reset range and the turn
// count restarts at 0.
void CKvDialCtrl::setDefaults()
{
    m_colors = kDefaultColors;
    m_borderStyle = 0;
    m_dialBorderStyle = 0;
    m_dialRadius = 90;
    m_dialVisible = true;
    m_direction = 0;
    m_indicatorInner = 65;
    m_indicatorOuter = 80;
    m_indicatorStyle = 1;
    m_range = Range{};
    m_needleWidth = 1;
    m_picture.createEmpty();
    m_readOnly = false;
    m_steps = 101;
    m_tickInner = 90;
    m_tickOuter = 100;
    m_tickWidth = 1;
    m_ticks = 11;
    m_value = 0;
    m_wallPaper = 0;
    m_picAlign = 0;
    m_picVAlign = 0;
    m_autoSize = false;
    m_wrapAround = false;
    m_dragging = false;
    degreesChanged();
}

// The base state is reset before the dial's own defaults. m_forceUpdate makes the next positionTo
// act even if the indicator lands where it already is.
void CKvDialCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    m_forceUpdate = true;
    setText(ambientDisplayName());
    placeIndicator(0);
}

// ---------------------------------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------------------------------

bool CKvDialCtrl::hasWindow() const { return m_hWnd && isWindow(m_hWnd); }

// Returns false without a window; r is then not filled.
bool CKvDialCtrl::clientRect(Rect& r) const { return hasWindow() && getClientRect(m_hWnd, r); }

LRESULT CKvDialCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE) {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        // The base handler runs first so the window exists; only then can placeIndicator read a
        // client rect.
        placeIndicator(0);
        return r;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

// The indicator follows the new size; painting places it from the value anyway, so a resize fires no
// ChangeValue of its own.
void CKvDialCtrl::onSize(Size)
{
    placeIndicator(m_value);
    invalidateControl();
}

// Without a window the indicator keeps its last geometry. Its inner and outer radii are
// percentages, so any change to them must call this again.
void CKvDialCtrl::placeIndicator(std::int64_t v)
{
    Rect client;
    if (clientRect(client)) m_indicator = indicatorFor(v, m_range, m_direction == 1, client, m_indicatorInner, m_indicatorOuter);
}

// ---------------------------------------------------------------------------------------------------
// Value setter, limits and ChangeValue
// ---------------------------------------------------------------------------------------------------

void CKvDialCtrl::runValueSetter(std::int64_t v, bool internal)
{
    // Without a window nothing happens: no value change and no events.
    if (!hasWindow()) return;
    // Only callers from outside go to invalid() for out-of-range values. Internal runs (keys,
    // range setters, mouse release, loading) may step past an end so limitStep can fire a limit
    // and wrap.
    if (!internal && (v < m_range.minValue || v > m_range.maxValue)) invalid();
    const std::int64_t shown = mirrored(v, m_range, m_direction == 1);
    // On a clockwise dial (Direction 1) the value is checked in its mirrored form. If that form is
    // out of range, the stored value stays unchanged, and only limits and ChangeValue are fired.
    if (shown < m_range.minValue || shown > m_range.maxValue) {
        // The limits are those of the value itself: on a clockwise dial the mirrored value lies past
        // the other end, and going by it would report the wrong limit and never wrap.
        limitStep(v, internal);
        return;
    }
    placeIndicator(v);
    m_value = static_cast<std::int32_t>(v);
    changed(dispid::Value);
    limitStep(v, internal);
    // Remembers the last accepted value for the turn tracking used by valueForPosition.
    m_turnState.lastPosition = v;
}

// Fires MaxLimit or MinLimit when `a` lies past an end. Wrapping to the other end happens only for
// internal runs with WrapAround set. For range 0..100, pressing Left at 100 gives a = 101:
// MaxLimit fires, then the value becomes 0. Every path ends with ChangeValue.
void CKvDialCtrl::limitStep(std::int64_t a, bool internal)
{
    if (a > m_range.maxValue) {
        fire(dispid::MaxLimit);
        if (m_wrapAround && internal) {
            m_value = m_range.minValue;
            changed(dispid::Value);
        }
    } else if (a < m_range.minValue) {
        fire(dispid::MinLimit);
        if (m_wrapAround && internal) {
            m_value = m_range.maxValue;
            changed(dispid::Value);
        }
    }
    fireChangeValue();
}

void CKvDialCtrl::fireChangeValue()
{
    const std::int32_t before = m_value;
    std::int32_t newValue = before;
    fire(dispid::ChangeValue, &newValue);
    if (newValue == before) return;
    // A handler may hand back any number: it is taken into the range and shown, without a second
    // event.
    m_value = std::clamp(newValue, m_range.minValue, std::max(m_range.minValue, m_range.maxValue));
    placeIndicator(m_value);
    changed(dispid::Value);
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CKvDialCtrl::invalid() const { raiseError(static_cast<int>(HostError::InvalidPropertyValue)); }

template <int I>
void CKvDialCtrl::setColor(std::uint32_t v)
{
    m_colors[I] = v;
    changed(kColorIds[I]);
}
// The template is defined in this file, so each colour index used by the property map needs an
// explicit instantiation here.
template void CKvDialCtrl::setColor<CKvDialCtrl::kBorder>(std::uint32_t);
template void CKvDialCtrl::setColor<CKvDialCtrl::kDialBorder>(std::uint32_t);
template void CKvDialCtrl::setColor<CKvDialCtrl::kDial>(std::uint32_t);
template void CKvDialCtrl::setColor<CKvDialCtrl::kIndicator>(std::uint32_t);
template void CKvDialCtrl::setColor<CKvDialCtrl::kText>(std::uint32_t);
template void CKvDialCtrl::setColor<CKvDialCtrl::kTickMark>(std::uint32_t);

// Accepts 0..last. Anything else goes to invalid() before the assignment.
void CKvDialCtrl::setChoice(std::int16_t& member, std::int16_t v, int last, DISPID id)
{
    if (v < 0 || v > last) invalid();
    member = v;
    changed(id);
}

void CKvDialCtrl::setPercent(std::int16_t& member, std::int16_t v, DISPID id) { setChoice(member, v, 100, id); }

void CKvDialCtrl::setBorderStyle(std::int16_t v) { setChoice(m_borderStyle, v, 2, dispid::BorderStyle); }
void CKvDialCtrl::setDialBorderStyle(std::int16_t v) { setChoice(m_dialBorderStyle, v, 1, dispid::DialBorderStyle); }
void CKvDialCtrl::setDialRadius(std::int16_t v) { setPercent(m_dialRadius, v, dispid::DialRadius); }
void CKvDialCtrl::setDirection(std::int16_t v) { setChoice(m_direction, v, 1, dispid::Direction); }
void CKvDialCtrl::setIndicatorStyle(std::int16_t v) { setChoice(m_indicatorStyle, v, 2, dispid::IndicatorStyle); }
void CKvDialCtrl::setTickMarkInner(std::int16_t v) { setPercent(m_tickInner, v, dispid::TickMarkInner); }
void CKvDialCtrl::setTickMarkOuter(std::int16_t v) { setPercent(m_tickOuter, v, dispid::TickMarkOuter); }
void CKvDialCtrl::setWallPaper(std::int16_t v) { setChoice(m_wallPaper, v, 2, dispid::WallPaper); }

// The indicator's geometry uses this radius, so it is placed again at once.
void CKvDialCtrl::setIndicatorInner(std::int16_t v)
{
    setPercent(m_indicatorInner, v, dispid::IndicatorInner);
    placeIndicator(m_value);
}

void CKvDialCtrl::setIndicatorOuter(std::int16_t v)
{
    setPercent(m_indicatorOuter, v, dispid::IndicatorOuter);
    placeIndicator(m_value);
}

void CKvDialCtrl::setDialVisible(bool v)
{
    m_dialVisible = v;
    changed(dispid::DialVisible);
}

void CKvDialCtrl::setTickMarkWidth(std::int16_t v)
{
    // Zero is allowed here; only negatives go to invalid().
    if (v < 0) invalid();
    m_tickWidth = v;
    changed(dispid::TickMarkWidth);
}

void CKvDialCtrl::setTicks(std::int16_t v)
{
    if (v < 0) invalid();
    m_ticks = v;
    changed(dispid::Ticks);
}

void CKvDialCtrl::setSteps(std::int32_t v)
{
    // Steps must be at least 1; zero and negatives go to invalid().
    if (v <= 0) invalid();
    m_steps = v;
    changed(dispid::Steps);
}

void CKvDialCtrl::setNeedleWidth(std::int16_t v)
{
    // Unlike most setters, a non-positive width is ignored silently, with no error.
    if (v <= 0) return;
    m_needleWidth = v;
    changed(dispid::NeedleWidth);
}

void CKvDialCtrl::setPicAlignment(std::int16_t v)
{
    // Out-of-range alignments are ignored silently. A valid one marks the control modified and
    // repaints it, without going through changed().
    if (v < 0 || v > 2) return;
    m_picAlign = v;
    setModifiedFlag();
    invalidateControl();
}

void CKvDialCtrl::setPicVAlignment(std::int16_t v)
{
    if (v < 0 || v > 2) return;
    m_picVAlign = v;
    setModifiedFlag();
    invalidateControl();
}

void CKvDialCtrl::setReadOnly(bool v)
{
    m_readOnly = v;
    propertyChanged(dispid::ReadOnly, false);
}

void CKvDialCtrl::setAutoSize(bool v)
{
    m_autoSize = v;
    changed(dispid::AutoSize);
}

void CKvDialCtrl::setWrapAround(bool v)
{
    m_wrapAround = v;
    changed(dispid::WrapAround);
}

void CKvDialCtrl::setPicture(RefPtr<IPictureDisp> p)
{
    if (!isBitmapOrEmpty(p)) invalid();
    // A null picture is stored as the empty picture, so m_picture never receives null from here.
    m_picture.setPicture(p ? std::move(p) : plat::com::emptyPicture());
    changed(dispid::Picture);
}

// Recomputes the cached angles and turns from the range. Every degree setter must call it, or
// dragging and drawing would use the old sweep.
void CKvDialCtrl::degreesChanged()
{
    m_start = startAngle(m_range);
    m_sweep = sweepAngle(m_range);
    m_turns = turnsOf(m_range);
    m_turnState.currentTurn = 0;
}

void CKvDialCtrl::setMaxDegrees(std::int32_t v)
{
    // Negative degrees are ignored silently.
    if (v < 0) return;
    m_range.maxDegrees = v;
    degreesChanged();
    changed(dispid::MaxDegrees);
}

void CKvDialCtrl::setMinDegrees(std::int32_t v)
{
    if (v < 0) return;
    m_range.minDegrees = v;
    degreesChanged();
    changed(dispid::MinDegrees);
}

// The range ends pull each other and the value along, so the three always nest.
void CKvDialCtrl::setMaxValue(std::int32_t v)
{
    // Changing the value range alone only refreshes m_turns; the start and sweep depend on
    // degrees.
    m_range.maxValue = v;
    m_turns = turnsOf(m_range);
    changed(dispid::MaxValue);
    // For range 0..100, setMaxValue(-10) pulls the minimum to -10 and runs the value to -10.
    // Setting 40 with value 50 only lowers the value to 40.
    if (v < m_range.minValue) {
        m_range.minValue = v;
        m_turns = turnsOf(m_range);
        changed(dispid::MinValue);
        runValueSetter(v, true);
    }
    if (v < m_value) {
        // The value is stored before the run, so it stays nested even without a window, when
        // runValueSetter does nothing.
        m_value = v;
        runValueSetter(v, true);
    }
}

void CKvDialCtrl::setMinValue(std::int32_t v)
{
    m_range.minValue = v;
    m_turns = turnsOf(m_range);
    changed(dispid::MinValue);
    if (v > m_range.maxValue) {
        m_range.maxValue = v;
        m_turns = turnsOf(m_range);
        changed(dispid::MaxValue);
        runValueSetter(v, true);
    }
    if (v > m_value) {
        m_value = v;
        runValueSetter(v, true);
    }
}

// ---- font shortcuts (readable at run time only) ------------------------------------------------------

std::string CKvDialCtrl::fontName() { return m_fontShortcuts.name(); }
float CKvDialCtrl::fontSize() { return m_fontShortcuts.size(); }
bool CKvDialCtrl::fontBold() { return m_fontShortcuts.bold(); }
bool CKvDialCtrl::fontItalic() { return m_fontShortcuts.italic(); }
bool CKvDialCtrl::fontStrikethru() { return m_fontShortcuts.strikethru(); }
bool CKvDialCtrl::fontUnderline() { return m_fontShortcuts.underline(); }

// Each font shortcut setter passes its own dispatch id along with the new value.
void CKvDialCtrl::setFontName(std::string v) { m_fontShortcuts.setName(std::move(v), dispid::FontName); }
void CKvDialCtrl::setFontSize(float v) { m_fontShortcuts.setSize(v, dispid::FontSize); }
void CKvDialCtrl::setFontBold(bool v) { m_fontShortcuts.setBold(v, dispid::FontBold); }
void CKvDialCtrl::setFontItalic(bool v) { m_fontShortcuts.setItalic(v, dispid::FontItalic); }
void CKvDialCtrl::setFontStrikethru(bool v) { m_fontShortcuts.setStrikethru(v, dispid::FontStrikethru); }
void CKvDialCtrl::setFontUnderline(bool v) { m_fontShortcuts.setUnderline(v, dispid::FontUnderline); }

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvDialCtrl::doPropExchange(com::PropExchange& px)
{
    // Base properties are exchanged first, then the dial's own, in this fixed order.
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();

    // Colours are stored as long integers.
    auto colour = [&](const char* name, int i) {
        // On save this writes the current colour. On load v receives the stored long, which is
        // then copied back; a missing entry gives the kDefaultColors value.
        auto v = static_cast<std::int32_t>(m_colors[static_cast<std::size_t>(i)]);
        px.pxLong(name, v, static_cast<std::int32_t>(kDefaultColors[static_cast<std::size_t>(i)]));
        if (loading) m_colors[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
    };
    px.pxBool("AutoSize", m_autoSize, false);
    colour("BorderColor", kBorder);
    px.pxShort("BorderStyle", m_borderStyle, std::int16_t{0});
    colour("DialBorderColor", kDialBorder);
    px.pxShort("DialBorderStyle", m_dialBorderStyle, std::int16_t{0});
    colour("DialColor", kDial);
    px.pxShort("DialRadius", m_dialRadius, std::int16_t{90});
    px.pxBool("DialVisible", m_dialVisible, true);
    px.pxShort("Direction", m_direction, std::int16_t{0});
    colour("IndicatorColor", kIndicator);
    px.pxShort("IndicatorInner", m_indicatorInner, std::int16_t{65});
    px.pxShort("IndicatorOuter", m_indicatorOuter, std::int16_t{80});
    px.pxShort("IndicatorStyle", m_indicatorStyle, std::int16_t{1});
    px.pxLong("MaxDegrees", m_range.maxDegrees, 585);
    px.pxLong("MaxValue", m_range.maxValue, 100);
    px.pxLong("MinDegrees", m_range.minDegrees, 315);
    px.pxLong("MinValue", m_range.minValue, 0);
    px.pxShort("NeedleWidth", m_needleWidth, std::int16_t{1});
    px.pxShort("PicAlignment", m_picAlign, std::int16_t{0});
    px.pxShort("PicVAlignment", m_picVAlign, std::int16_t{0});
    px.pxBool("ReadOnly", m_readOnly, false);
    px.pxLong("Steps", m_steps, 101);
    colour("TextColor", kText);
    colour("TickMarkColor", kTickMark);
    px.pxShort("TickMarkInner", m_tickInner, std::int16_t{90});
    px.pxShort("TickMarkOuter", m_tickOuter, std::int16_t{100});
    px.pxShort("TickMarkWidth", m_tickWidth, std::int16_t{1});
    px.pxShort("Ticks", m_ticks, std::int16_t{11});
    px.pxLong("Value", m_value, 0);
    px.pxShort("WallPaper", m_wallPaper, std::int16_t{0});
    px.pxBool("WrapAround", m_wrapAround, false);
    exchangeMousePointer(px);
    // A null picture is exchanged as the empty picture. After loading, a type that setPicture
    // would refuse becomes the empty picture too.
    RefPtr<IPictureDisp> picture = m_picture.picture() ? m_picture.picture() : plat::com::emptyPicture();
    px.pxPicture("Picture", picture);
    if (loading) m_picture.setPicture(picture && isBitmapOrEmpty(picture) ? picture : plat::com::emptyPicture());
    exchangeMouseIcon(px);

    if (loading) {
        // What a setter would refuse comes in as the setter's rule or the default.
        auto choice = [](std::int16_t& v, int last, std::int16_t def) {
            if (v < 0 || v > last) v = def;
        };
        choice(m_borderStyle, 2, 0);
        choice(m_dialBorderStyle, 1, 0);
        choice(m_dialRadius, 100, 90);
        choice(m_direction, 1, 0);
        choice(m_indicatorInner, 100, 65);
        choice(m_indicatorOuter, 100, 80);
        choice(m_indicatorStyle, 2, 1);
        choice(m_picAlign, 2, 0);
        choice(m_picVAlign, 2, 0);
        choice(m_tickInner, 100, 90);
        choice(m_tickOuter, 100, 100);
        choice(m_wallPaper, 2, 0);
        if (m_range.maxDegrees < 0) m_range.maxDegrees = 585;
        if (m_range.minDegrees < 0) m_range.minDegrees = 315;
        // A minimum above the maximum raises the maximum, as setMinValue does.
        if (m_range.minValue > m_range.maxValue) m_range.maxValue = m_range.minValue;
        if (m_needleWidth <= 0) m_needleWidth = 1;
        if (m_steps <= 0) m_steps = 101;
        if (m_tickWidth < 0) m_tickWidth = 1;
        if (m_ticks < 0) m_ticks = 11;
        // The window is rebuilt so it reflects the loaded properties.
        recreateControlWindow();
    }

    // Loading and saving alike leave the dial at its min value, on no known turn.
    m_turns = turnsOf(m_range);
    degreesChanged();
    runValueSetter(m_range.minValue, true);
    // Set directly because runValueSetter does nothing when there is no window yet.
    m_value = m_range.minValue;
    m_turnState.currentTurn = -1;
}

// ---------------------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------------------

void CKvDialCtrl::positionTo(Point p)
{
    // The value before the move decides whether limit events fire, and it is the base for turn
    // tracking.
    const std::int32_t v0 = m_value;
    // The caches are refreshed from the range on every move, so they never lag behind a range
    // change.
    m_start = startAngle(m_range);
    m_sweep = sweepAngle(m_range);
    m_turns = turnsOf(m_range);
    Rect client;
    if (!clientRect(client)) return;
    const Snap snap = snapToStep(p, client, m_range, m_steps, m_indicatorInner, m_indicatorOuter);
    if (snap.outside) return;
    // Moving within the same step changes nothing and fires nothing, unless a reset forced an
    // update.
    if (snap.indicator == m_indicator && !m_forceUpdate) return;
    m_indicator = snap.indicator;
    const std::int64_t q = positionValue(snap.index, m_steps, m_range);
    // The snapped step becomes a position and then a value on the current turn. It is mirrored
    // last for a clockwise dial.
    std::int64_t v = valueForPosition(q, v0, m_range, m_turns, m_turnState, m_wrapAround);
    v = mirrored(v, m_range, m_direction == 1);
    m_value = static_cast<std::int32_t>(v);
    // Limits fire only when the move lands on an end it was not already on. Dragging along at the
    // maximum fires MaxLimit once.
    if (m_value == m_range.maxValue && m_value != v0) {
        changed(dispid::Value);
        fire(dispid::MaxLimit);
    } else if (m_value == m_range.minValue && m_value != v0) {
        changed(dispid::Value);
        fire(dispid::MinLimit);
    }
    fireChangeValue();
    invalidateControl();
    m_forceUpdate = false;
}

//   message          what the dial does (then the stock handling, unless it says otherwise)
//   left down        not ReadOnly: inside the dial, position there, ClickIn, capture, drag, focus;
//                    outside, ClickOut
//   move             dragging and not ReadOnly: position when inside the dial
//   left up          dragging and not ReadOnly: release, stop dragging; released outside the dial,
//                    the value from the press comes back
void CKvDialCtrl::onMouseDown(std::int16_t button, Point p, WPARAM keys)
{
    if (button == 1 && !m_readOnly) {
        Rect client;
        if (clientRect(client) && insideDial(p, client)) {
            // Saved so that releasing outside the dial can restore the value from the press.
            m_valueAtPress = m_value;
            positionTo(p);
            fire(dispid::ClickIn, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
            if (!hasWindow()) return; // a handler closed the form
            setCapture(m_hWnd);
            m_dragging = true;
            // Capture keeps the moves and the release coming while the drag leaves the control.
            setFocus(m_hWnd);
        } else {
            fire(dispid::ClickOut);
            if (!hasWindow()) return;
        }
    }
    CSuiteCtrlBase::onMouseDown(button, p, keys);
}

void CKvDialCtrl::onMouseMove(Point p, WPARAM keys)
{
    if (m_dragging && !m_readOnly) {
        Rect client;
        if (clientRect(client) && insideDial(p, client)) positionTo(p);
        if (!hasWindow()) return;
    }
    CSuiteCtrlBase::onMouseMove(p, keys);
}

void CKvDialCtrl::onMouseUp(std::int16_t button, Point p, WPARAM keys)
{
    if (button == 1 && m_dragging && !m_readOnly) {
        // Capture is released only while this window holds it.
        if (getCapture() == m_hWnd) releaseCapture();
        m_dragging = false;
        Rect client;
        // Releasing outside the dial restores the press value through an internal run, which fires
        // ChangeValue again.
        if (clientRect(client) && !insideDial(p, client)) runValueSetter(m_valueAtPress, true);
        if (!hasWindow()) return;
    }
    CSuiteCtrlBase::onMouseUp(button, p, keys);
}

// ---------------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------------

std::int16_t CKvDialCtrl::keyShift() const { return getKeyState(VK_SHIFT) < 0 ? 1 : 0; }

//   key              new value (internal run)                     then
//   Page Up          single turn: max; else value + a turn, ≤ max  stock KeyDown
//   Page Down        single turn: min; else value - a turn, ≥ min  stock KeyDown
//   End / Home       max / min                                     stock KeyDown
//   Left, Up         value + 1                                     KeyDown fired here, key consumed
//   Right, Down      value - 1                                     KeyDown fired here, key consumed
bool CKvDialCtrl::onKeyDown(UINT vk, LPARAM flags)
{
    // A read-only dial leaves every key to the stock handling.
    if (m_readOnly) return CSuiteCtrlBase::onKeyDown(vk, flags);
    // Read fresh from the range, not from the cached m_turns. For range 0..1000 with 360 values a
    // turn, Page Up at 800 gives min(1160, 1000) = 1000.
    const Turns turns = turnsOf(m_range);
    const std::int64_t v = m_value;
    switch (vk) {
    case VK_PRIOR: runValueSetter(turns.valuesPerTurn == 0 ? m_range.maxValue : std::min<std::int64_t>(v + turns.valuesPerTurn, m_range.maxValue), true); break;
    case VK_NEXT: runValueSetter(turns.valuesPerTurn == 0 ? m_range.minValue : std::max<std::int64_t>(v - turns.valuesPerTurn, m_range.minValue), true); break;
    case VK_END: runValueSetter(m_range.maxValue, true); break;
    case VK_HOME: runValueSetter(m_range.minValue, true); break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // Arrow keys step by one value whatever Steps is. Stepping past an end fires the limit and
        // can wrap, as in limitStep.
        runValueSetter(vk == VK_LEFT || vk == VK_UP ? v + 1 : v - 1, true);
        auto code = static_cast<std::int16_t>(vk);
        fireKeyDown(&code, keyShift());
        return false;
    }
    default: break;
    }
    // A ChangeValue or limit handler may have closed the form, so the stock handling is skipped
    // then.
    if (!hasWindow()) return false;
    return CSuiteCtrlBase::onKeyDown(vk, flags);
}

// Key releases are the dial's own: KeyUp for every key but Tab, and nothing further.
bool CKvDialCtrl::onKeyUp(UINT vk, LPARAM flags)
{
    // A read-only dial passes key releases to the stock handling instead.
    if (m_readOnly) return CSuiteCtrlBase::onKeyUp(vk, flags);
    if (vk != VK_TAB) {
        auto code = static_cast<std::int16_t>(vk);
        fireKeyUp(&code, keyShift());
    }
    return false;
}

} // namespace kvdial
