// The marquee's properties, persistence, window and tick.

#include "controls/marquee/marquee_ctrl.h"

#include "platform/ui/window.h"
#include "runtime/picture_holder.h"
#include "scheduler/tick_scheduler.h"

namespace kvmarquee {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {
// Wraps the runtime's blank-picture test so the setter and the load path below share one rule for
// "no picture".
bool blank(const RefPtr<IPictureDisp>& p) { return rt::isBlankPicture(p.get()); }
} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction, reset, window
// ---------------------------------------------------------------------------------------------------

CKvMarqueCtrl::CKvMarqueCtrl() { setDefaults(); }

// Called from the marquee's own destructor so that any virtual calls deactivation makes still
// reach this class's overrides rather than only the panel's.
CKvMarqueCtrl::~CKvMarqueCtrl() { inPlaceDeactivate(); }

// Shared by construction and reset: the panel part first, then the marquee's own fields, with the
// scroll offset back at kOffsetStart and the cycle back at picture 0.
void CKvMarqueCtrl::setDefaults()
{
    setPanelDefaults();
    m_autosize = true;
    m_style = 0;
    m_interval = 1000;
    // Each slot gets a fresh holder; pictureOf later gives an empty slot an empty picture on
    // demand.
    for (auto& p : m_pictures) p = rt::CKvPictureHolder();
    m_direction = 0;
    m_offset = kOffsetStart;
    m_pictureIndex = 0;
}

// The base resets first, then the marquee's defaults, and the caption starts as the container's
// ambient display name.
void CKvMarqueCtrl::onResetState()
{
    CPanelCtrlBase::onResetState();
    setDefaults();
    setText(ambientDisplayName());
}

//   message            what the marquee does
//   WM_CREATE          at run time, joins the scheduler with Interval (when above 0)
//   WM_TIMER (id 1)    the scheduler's dispatch (this window owns the module's timer)
//   tick message       onTick()
//   WM_DESTROY         design rectangles removed (panel), then the scheduler left
// Design-time mouse and cursor messages go to the panel's rectangle drag first.
LRESULT CKvMarqueCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: joinScheduler(); break;
    case WM_TIMER:
        // Other timer ids fall through to the panel untouched.
        if (wParam == sched::kTimerId) sched::moduleScheduler().dispatch();
        break;
    case sched::kTickMessage: onTick(); return 0;
    // The handle is read before the panel handles the message, so the scheduler is left with the
    // window that was being destroyed on entry.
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

void CKvMarqueCtrl::joinScheduler()
{
    // An interval of 0 or less never joins, which is how such an interval stops the marquee; 250
    // joins with a 250 ms period.
    if (!m_hWnd || m_interval <= 0) return;
    sched::moduleScheduler().join(m_hWnd, static_cast<DWORD>(m_interval), designMode() ? sched::Mode::Design : sched::Mode::Run);
}

void CKvMarqueCtrl::leaveScheduler()
{
    if (m_hWnd) sched::moduleScheduler().leave(m_hWnd, sched::Mode::Run);
}

void CKvMarqueCtrl::onAmbientPropertyChange(DISPID id)
{
    CPanelCtrlBase::onAmbientPropertyChange(id);
    // Only a user-mode change, or an unknown one that may include it, leaves and rejoins so the
    // scheduler membership takes the new design or run mode. On entering run mode the design
    // rectangles are dropped.
    if ((id == plat::com::DISPID_AMBIENT_USERMODE || id == plat::com::DISPID_UNKNOWN) && m_hWnd) {
        leaveScheduler();
        joinScheduler();
        if (!designMode()) panel::moduleDesignRects().remove(m_hWnd);
        invalidateControl();
    }
}

// In run mode each tick advances the picture cycle, 0 to 1 to 2 and back to 0 since (2+1)%3 is 0.
// Every style below 3 repaints on the tick; style 3 keeps a static caption and Pic 1, so it does
// not.
void CKvMarqueCtrl::onTick()
{
    if (designMode()) return;
    m_pictureIndex = static_cast<std::int16_t>((m_pictureIndex + 1) % 3);
    if (m_style < 3) invalidateControl();
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

DISPID CKvMarqueCtrl::insetDispid(panel::Kind k, panel::Side s) const
{
    // The sum matches the dispid table only if panel::Side numbers Top, Left, Right, Bottom as 0
    // to 3. With that order, the caption rectangle with side 2 gives 13+2, which is 15,
    // CaptionRight.
    return (k == panel::kCaptionRect ? dispid::CaptionTop : dispid::PictureTop) + static_cast<int>(s);
}

DISPID CKvMarqueCtrl::colorDispid(panel::PanelColor c) const
{
    // Indexed by the PanelColor value, so this order must follow that enum's order.
    static constexpr DISPID kIds[6] = {dispid::BorderColor, dispid::LightColor,  dispid::OuterFillColor,
                                       dispid::ShadowColor, dispid::TextColor, dispid::TextFillColor};
    return kIds[c];
}

void CKvMarqueCtrl::setAutosize(bool v)
{
    m_autosize = v;
    propertyChanged(dispid::Autosize);
}

void CKvMarqueCtrl::setStyle(std::int16_t v)
{
    // Stored as given: painting and the tick read only 1, 2 and 3 (anything else moves and cycles).
    m_style = v;
    propertyChanged(dispid::Style);
}

void CKvMarqueCtrl::setInterval(std::int32_t v)
{
    // Scheduler membership is renewed only for a real change and only at run time. Change
    // notification is sent even when the value is the same.
    if (v != m_interval) {
        m_interval = v;
        if (!designMode()) {
            leaveScheduler();
            joinScheduler(); // only above 0: 0 or a negative interval stops the marquee
        }
    }
    propertyChanged(dispid::Interval);
}

RefPtr<IPictureDisp> CKvMarqueCtrl::pictureOf(int i)
{
    // An unset slot gets an empty picture first, so getters and the persistence exchange always
    // have an object to hand out.
    auto& holder = m_pictures[static_cast<std::size_t>(i)];
    if (!holder.picture()) holder.createEmpty();
    return holder.picture();
}

void CKvMarqueCtrl::setPictureOf(int i, RefPtr<IPictureDisp> p)
{
    // Only bitmaps or blank pictures are accepted. A null argument is stored as the empty picture,
    // and Picture1 + i gives dispids 25, 26 or 27.
    if (!blank(p) && p->pictureType() != plat::com::PICTYPE_BITMAP) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_pictures[static_cast<std::size_t>(i)].setPicture(p ? p : plat::com::emptyPicture());
    propertyChanged(dispid::Picture1 + i);
}

void CKvMarqueCtrl::setDirection(std::int16_t v)
{
    // Only 0 (forwards) and 1 (backwards) are accepted.
    if (v < 0 || v > 1) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_direction = v;
    propertyChanged(dispid::Direction, false);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvMarqueCtrl::doPropExchange(plat::com::PropExchange& px)
{
    // The panel's state is exchanged first, then the marquee's properties in a fixed order.
    // Loading and saving share this one path, so the order must stay the same for both.
    CPanelCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    exchangeMousePointer(px);
    exchangeMouseIcon(px);
    // Every stored marquee is of version 1.0: no older font layout to convert.
    px.pxBool("Autosize", m_autosize, false);
    px.pxBool("FontTransparent", m_fontTransparent, false);
    px.pxColor("BorderColor", m_colors[panel::kBorderColor], 0u);
    px.pxColor("LightColor", m_colors[panel::kLightColor], 0u);
    px.pxColor("OuterFillColor", m_colors[panel::kOuterFillColor], 0u);
    px.pxColor("ShadowColor", m_colors[panel::kShadowColor], 0u);
    px.pxShort("Style", m_style, std::int16_t{0});
    px.pxColor("TextColor", m_colors[panel::kTextColor], 0u);
    px.pxColor("TextFillColor", m_colors[panel::kTextFillColor], 0u);
    // The exchange's default here is 0, not the 1000 that setDefaults gives.
    px.pxLong("Interval", m_interval, std::int32_t{0});
    static constexpr const char* kPictureNames[3] = {"Picture1", "Picture2", "Picture3"};
    for (std::size_t i = 0; i < 3; ++i) {
        // pictureOf makes sure the slot has an object for the exchange to fill or read.
        RefPtr<IPictureDisp> p = pictureOf(static_cast<int>(i));
        px.pxPicture(kPictureNames[i], p);
        // Only bitmaps are drawn; anything else a file holds loads as no picture.
        if (loading) m_pictures[i].setPicture(!blank(p) && p->pictureType() == plat::com::PICTYPE_BITMAP ? p : plat::com::emptyPicture());
    }
    px.pxShort("Direction", m_direction, std::int16_t{0});
    px.pxShort("FontStyle", m_fontStyle, std::int16_t{0});
    if (loading) {
        // Values the setters would refuse come back in range.
        m_direction = std::clamp<std::int16_t>(m_direction, 0, 1);
        m_fontStyle = std::clamp<std::int16_t>(m_fontStyle, 0, 4);
    }
    exchangeInsets(px);
    // A new window is made so its WM_CREATE joins the scheduler with the Interval just loaded.
    if (loading) recreateControlWindow();
}

} // namespace kvmarquee
