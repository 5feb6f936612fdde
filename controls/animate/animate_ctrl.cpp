// The animate control's properties, frame table, persistence, window and tick.

#include "controls/animate/animate_ctrl.h"

#include "platform/gfx/dc.h"
#include "platform/ui/window.h"
#include "runtime/picture_holder.h"
#include "scheduler/tick_scheduler.h"

#include <algorithm>

namespace kvanimate {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {
bool blank(const RefPtr<IPictureDisp>& p) { return rt::isBlankPicture(p.get()); }
} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction, reset, window
// ---------------------------------------------------------------------------------------------------

CKvAnimatCtrl::CKvAnimatCtrl() { setDefaults(); }

CKvAnimatCtrl::~CKvAnimatCtrl() { inPlaceDeactivate(); }

void CKvAnimatCtrl::setDefaults()
{
    setPanelDefaults();
    m_value = 0;
    m_min = 0;
    m_max = 9;
    m_play = 0;
    m_playDirection = 0;
    m_autoRepeat = false;
    m_interval = 1000;
    m_autosize = false;
    m_alignment = 2;
    m_multiLine = false;
    m_pictureUp = rt::CKvPictureHolder();
    m_style = m_windowState = m_colorDepth = 0;
}

void CKvAnimatCtrl::onResetState()
{
    CPanelCtrlBase::onResetState();
    setDefaults();
    if (m_frames.empty()) {
        m_pictures = 10;
        resizeTable(11);
    } else if (m_pictures != 10) {
        setPictures(10);
    }
    setText(ambientDisplayName());
}

//   message              what the animate control does
//   WM_CREATE            joins the scheduler only for a load that came before the window
//   WM_TIMER (id 1)      the scheduler's dispatch (this window owns the module's timer)
//   tick message         onTick()
//   Change message       fires Change
//   PlayEnd message      fires PlayEnd
//   WM_PALETTECHANGED,   the shown frame's palette realised in the background; a change of colours
//   WM_QUERYNEWPALETTE   repaints
//   WM_DESTROY           design rectangles removed (panel), the scheduler left
LRESULT CKvAnimatCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        if (m_joinWhenCreated) {
            m_joinWhenCreated = false;
            const LRESULT r = CPanelCtrlBase::windowProc(msg, wParam, lParam);
            rejoinScheduler();
            return r;
        }
        break;
    case WM_TIMER:
        if (wParam == sched::kTimerId) sched::moduleScheduler().dispatch();
        break;
    case sched::kTickMessage: onTick(); return 0;
    case kChangeMessage: fire(dispid::Change); return 0;
    case kPlayEndMessage: fire(dispid::PlayEnd); return 0;
    case WM_PALETTECHANGED:
        if (static_cast<HWND>(wParam) == m_hWnd) return 0;
        [[fallthrough]];
    case WM_QUERYNEWPALETTE: {
        // Our surfaces hold 32-bit colour, so realising maps nothing and nothing needs repainting;
        // the exchange still runs so a palette device would behave.
        WindowDc dc = getDC(m_hWnd);
        if (dc.isNull()) return 0;
        dc.dc().selectPalette(Palette::stock(), true);
        const UINT changed = dc.dc().realizePalette();
        if (changed) invalidateControl();
        return static_cast<LRESULT>(changed);
    }
    case WM_DESTROY: {
        const HWND h = m_hWnd;
        const LRESULT r = CPanelCtrlBase::windowProc(msg, wParam, lParam);
        sched::moduleScheduler().leave(h, sched::Mode::Run);
        return r;
    }
    default: break;
    }
    return CPanelCtrlBase::windowProc(msg, wParam, lParam);
}

void CKvAnimatCtrl::rejoinScheduler()
{
    if (!m_hWnd || designMode()) return;
    auto& s = sched::moduleScheduler();
    s.leave(m_hWnd, sched::Mode::Run);
    if (m_interval > 0) s.join(m_hWnd, static_cast<DWORD>(m_interval), sched::Mode::Run);
}

void CKvAnimatCtrl::leaveScheduler()
{
    if (m_hWnd) sched::moduleScheduler().leave(m_hWnd, sched::Mode::Run);
}

void CKvAnimatCtrl::onAmbientPropertyChange(DISPID id)
{
    CPanelCtrlBase::onAmbientPropertyChange(id);
    if ((id == plat::com::DISPID_AMBIENT_USERMODE || id == plat::com::DISPID_UNKNOWN) && m_hWnd) {
        if (designMode()) {
            leaveScheduler();
        } else {
            // The same object goes on running: it joins as a control loaded for run time would.
            panel::moduleDesignRects().remove(m_hWnd);
            rejoinScheduler();
        }
        invalidateControl();
    }
}

void CKvAnimatCtrl::post(UINT message)
{
    if (m_hWnd) postMessage(m_hWnd, message, 0, 0);
}

// ---------------------------------------------------------------------------------------------------
// The tick
// ---------------------------------------------------------------------------------------------------

void CKvAnimatCtrl::bringValueIntoRange()
{
    if (m_value < m_min || m_value > m_max) m_value = backward() ? m_max : m_min;
}

//   1  a Value outside Min..Max goes to the start of the direction
//   2  nothing more unless playing
//   3  next frame: Value + 1 forwards, - 1 backwards
//   4  before Min: PlayEnd, on from Max; without AutoRepeat playing stops
//   5  past Max: PlayEnd, on from Min; without AutoRepeat playing stops
//   6  Value = next
//   7  still playing and the frame holds a picture: repaint, and Change
// So a run without AutoRepeat ends with Value already at the other end; the last frame shown stays
// on screen until something repaints.
void CKvAnimatCtrl::onTick()
{
    if (designMode()) return;
    bringValueIntoRange();
    if (m_play != 1) return;
    int next = m_value + (backward() ? -1 : 1);
    if (next < m_min) {
        post(kPlayEndMessage);
        next = m_max;
        if (!m_autoRepeat) m_play = 0;
    }
    if (next > m_max) {
        post(kPlayEndMessage);
        next = m_min;
        if (!m_autoRepeat) m_play = 0;
    }
    m_value = static_cast<std::int16_t>(next);
    if (m_play == 1 && m_hWnd && frameAt(m_value)) {
        invalidateControl();
        post(kChangeMessage);
    }
}

// ---------------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------------

void CKvAnimatCtrl::invalid() const { raiseError(static_cast<int>(HostError::InvalidPropertyValue)); }
void CKvAnimatCtrl::outOfRange() const { raiseError(381); }
void CKvAnimatCtrl::refuseAtRunTime() const
{
    if (!designMode()) raiseError(static_cast<int>(HostError::SetNotSupportedAtRuntime));
}

IPictureDisp* CKvAnimatCtrl::frameAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_frames.size()) return nullptr;
    const auto& p = m_frames[static_cast<std::size_t>(index)];
    return blank(p) ? nullptr : p.get();
}

RefPtr<IPictureDisp> CKvAnimatCtrl::picture(std::int16_t index)
{
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    if (index < 0 || index > m_pictures) outOfRange();
    const std::size_t i = static_cast<std::size_t>(index);
    if (i < m_frames.size() && m_frames[i]) return m_frames[i];
    return plat::com::emptyPicture();
}

void CKvAnimatCtrl::setPicture(std::int16_t index, RefPtr<IPictureDisp> p)
{
    if (designMode()) raiseError(static_cast<int>(HostError::PropertyReadOnly));
    if (index < 0 || index > m_pictures) outOfRange();
    const std::size_t i = static_cast<std::size_t>(index);
    if (i >= m_frames.size()) resizeTable(static_cast<std::size_t>(m_pictures) + 1);
    // The slot drops its old reference and keeps one to the new picture (none for Nothing).
    m_frames[i] = blank(p) ? nullptr : std::move(p);
    if (index == m_value) invalidateControl();
}

void CKvAnimatCtrl::resizeTable(std::size_t slots)
{
    withMemoryGuard([&] { m_frames.resize(slots); });
}

void CKvAnimatCtrl::setPictures(std::int16_t v)
{
    if (v < 1 || v > kMaxPictures) invalid();
    const std::int16_t old = m_pictures;
    if (v < old) {
        // Every slot past the new count goes, the old last one included: no slot past the table may
        // keep a reference, and none may be left unreleased.
        for (std::size_t i = static_cast<std::size_t>(v); i < m_frames.size(); ++i) m_frames[i].reset();
    }
    resizeTable(static_cast<std::size_t>(v) + 1);
    m_pictures = v;
    propertyChanged(dispid::Pictures);
    // The playing range stays inside the table.
    if (m_max > v) {
        m_max = v;
        propertyChanged(dispid::Max);
    }
    if (m_min > m_max) {
        m_min = m_max;
        propertyChanged(dispid::Min);
    }
    if (m_value > m_max) {
        m_value = m_max;
        propertyChanged(dispid::Value);
    }
}

// ---------------------------------------------------------------------------------------------------
// Playing
// ---------------------------------------------------------------------------------------------------

void CKvAnimatCtrl::setAutoRepeat(bool v)
{
    m_autoRepeat = v;
    propertyChanged(dispid::AutoRepeat, false);
}

void CKvAnimatCtrl::setPlay(std::int16_t v)
{
    m_play = v;
    // A start (again) at run time starts the ticks afresh; a stop keeps the membership and the tick
    // does nothing more than keep Value in range.
    if (v != 0) rejoinScheduler();
    propertyChanged(dispid::Play, false);
}

void CKvAnimatCtrl::setPlayDirection(std::int16_t v)
{
    m_playDirection = v;
    m_value = backward() ? m_max : m_min;
    propertyChanged(dispid::PlayDirection, false);
    propertyChanged(dispid::Value);
}

void CKvAnimatCtrl::setValue(std::int16_t v)
{
    if (v < 0 || v > m_pictures) outOfRange();
    if (v < m_min || v > m_max) invalid();
    m_value = v;
    propertyChanged(dispid::Value);
    if (!designMode() && frameAt(v)) post(kChangeMessage);
}

void CKvAnimatCtrl::setMin(std::int16_t v)
{
    if (v < 0 || (designMode() && v > m_max)) invalid();
    m_min = v;
    propertyChanged(dispid::Min);
}

void CKvAnimatCtrl::setMax(std::int16_t v)
{
    if (v < 0 || v > m_pictures || v < m_min) invalid();
    m_max = v;
    propertyChanged(dispid::Max);
}

void CKvAnimatCtrl::setInterval(std::int32_t v)
{
    if (v != m_interval) {
        m_interval = v;
        rejoinScheduler();
    }
    propertyChanged(dispid::Interval, false);
}

// ---------------------------------------------------------------------------------------------------
// Look and stored-only properties
// ---------------------------------------------------------------------------------------------------

DISPID CKvAnimatCtrl::insetDispid(panel::Kind k, panel::Side s) const
{
    return (k == panel::kCaptionRect ? dispid::CaptionTop : dispid::PictureTop) + static_cast<int>(s);
}

DISPID CKvAnimatCtrl::colorDispid(panel::PanelColor c) const
{
    static constexpr DISPID kIds[6] = {dispid::BorderColor, dispid::LightColor,  dispid::OuterFillColor,
                                       dispid::ShadowColor, dispid::TextColor, dispid::TextFillColor};
    return kIds[c];
}

void CKvAnimatCtrl::setAutosize(bool v)
{
    // The dispatcher hands a Boolean over already as TRUE or FALSE, so no other value arrives here.
    m_autosize = v;
    propertyChanged(dispid::Autosize);
}

void CKvAnimatCtrl::setAlignment(std::int16_t v)
{
    m_alignment = v;
    propertyChanged(dispid::Alignment);
}

void CKvAnimatCtrl::setMultiLine(bool v)
{
    m_multiLine = v;
    propertyChanged(dispid::MultiLine);
}

RefPtr<IPictureDisp> CKvAnimatCtrl::pictureUp()
{
    if (!m_pictureUp.picture()) m_pictureUp.createEmpty();
    return m_pictureUp.picture();
}

void CKvAnimatCtrl::setPictureUp(RefPtr<IPictureDisp> p)
{
    refuseAtRunTime();
    m_pictureUp.setPicture(p ? p : plat::com::emptyPicture());
    propertyChanged(dispid::PictureUp, false);
}

void CKvAnimatCtrl::setStyle(std::int16_t v)
{
    refuseAtRunTime();
    if (v < 0) invalid();
    m_style = v;
    propertyChanged(dispid::Style, false);
}

void CKvAnimatCtrl::setWindowState(std::int16_t v)
{
    refuseAtRunTime();
    if (v < 0 || v > 1) invalid();
    m_windowState = v;
    propertyChanged(dispid::WindowState, false);
}

void CKvAnimatCtrl::setColorDepth(std::int16_t v)
{
    if (v < 0 || v > 1) invalid();
    m_colorDepth = v;
    propertyChanged(dispid::ColorDepth, false);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvAnimatCtrl::doPropExchange(plat::com::PropExchange& px)
{
    CPanelCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    // Every stored animation is of version 1.0: no older font layout to convert.
    RefPtr<IPictureDisp> up = pictureUp();
    px.pxPicture("PictureUp", up);
    if (loading) m_pictureUp.setPicture(up ? up : plat::com::emptyPicture());
    px.pxBool("Autosize", m_autosize, false);
    px.pxShort("Alignment", m_alignment, std::int16_t{0});
    px.pxBool("FontTransparent", m_fontTransparent, false);
    px.pxBool("MultiLine", m_multiLine, false);
    px.pxShort("Value", m_value, std::int16_t{0});
    px.pxColor("BorderColor", m_colors[panel::kBorderColor], 0u);
    px.pxColor("LightColor", m_colors[panel::kLightColor], 0u);
    px.pxColor("OuterFillColor", m_colors[panel::kOuterFillColor], 0u);
    px.pxColor("ShadowColor", m_colors[panel::kShadowColor], 0u);
    px.pxShort("Style", m_style, std::int16_t{0});
    px.pxColor("TextColor", m_colors[panel::kTextColor], 0u);
    px.pxColor("TextFillColor", m_colors[panel::kTextFillColor], 0u);
    px.pxLong("Interval", m_interval, std::int32_t{0});
    px.pxShort("Min", m_min, std::int16_t{0});
    px.pxShort("Max", m_max, std::int16_t{0});
    px.pxShort("PlayDirection", m_playDirection, std::int16_t{0});
    px.pxShort("Play", m_play, std::int16_t{0});
    px.pxBool("AutoRepeat", m_autoRepeat, false);
    px.pxShort("WindowState", m_windowState, std::int16_t{0});
    px.pxShort("ColorDepth", m_colorDepth, std::int16_t{0});
    px.pxShort("FontStyle", m_fontStyle, std::int16_t{0});
    std::int16_t count = m_pictures;
    px.pxShort("Pictures", count, std::int16_t{0});
    if (loading) {
        // Stored values come back inside the ranges the setters keep; the count first, as it bounds
        // the rest (Min and Max were read before it).
        count = std::clamp<std::int16_t>(count, 1, kMaxPictures);
        for (std::size_t i = static_cast<std::size_t>(count) + 1; i < m_frames.size(); ++i) m_frames[i].reset();
        m_pictures = count;
        m_max = std::clamp<std::int16_t>(m_max, 0, m_pictures);
        m_min = std::clamp<std::int16_t>(m_min, 0, m_max);
        m_value = std::clamp<std::int16_t>(m_value, m_min, m_max);
        m_style = std::max<std::int16_t>(m_style, 0);
        m_windowState = std::clamp<std::int16_t>(m_windowState, 0, 1);
        m_colorDepth = std::clamp<std::int16_t>(m_colorDepth, 0, 1);
        m_fontStyle = std::clamp<std::int16_t>(m_fontStyle, 0, 4);
    }
    exchangeInsets(px);
    exchangeMousePointer(px);
    exchangeMouseIcon(px);
    if (loading) {
        recreateControlWindow();
        // The table always matches the loaded count, so every index the setters accept has a slot.
        resizeTable(static_cast<std::size_t>(m_pictures) + 1);
        if (m_hWnd) rejoinScheduler();
        else m_joinWhenCreated = !designMode();
    }
}

} // namespace kvanimate
