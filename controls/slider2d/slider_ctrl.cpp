// The 2-D slider's properties, persistence, layout, placement, mouse and keys.

#include "controls/slider2d/slider_ctrl.h"

#include "platform/com/picture_object.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"
#include "runtime/units.h"

#include <algorithm>

namespace zbslider {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {

constexpr std::int16_t kDefaultSteps[CZb2DSlideCtrl::kStepCount] = {10, 10, 10, 10, 1, 1, 1, 1};
constexpr std::uint16_t kBuiltIn[CZb2DSlideCtrl::kPictureCount] = {kSlideBitmap, kButtonBitmap, kMaskBitmap};

bool isBitmapOrEmpty(const RefPtr<IPictureDisp>& p)
{
    if (!p) return true;
    const auto type = p->pictureType();
    return type == com::PICTYPE_BITMAP || type == com::PICTYPE_NONE || type == com::PICTYPE_UNINITIALIZED;
}

// Into min..max; a range whose min passed its max holds only its min.
int clampInto(int v, std::int16_t min, std::int16_t max) { return v > max ? std::max(max, min) : std::max<int>(v, min); }

// The module the built-in bitmaps live in: the one holding this code.
res::HMODULE ownModule()
{
    static const res::HMODULE module = res::moduleFromAddress(reinterpret_cast<const void*>(&ownModule));
    return module;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CZb2DSlideCtrl::CZb2DSlideCtrl() { setDefaults(); }

CZb2DSlideCtrl::~CZb2DSlideCtrl() { inPlaceDeactivate(); }

void CZb2DSlideCtrl::setDefaults()
{
    m_autosize = true;
    m_wallPaper = 0;
    m_mouseAction = kPage;
    m_x = {0, 100};
    m_y = {0, 100};
    m_xValue = m_yValue = 0;
    std::copy(std::begin(kDefaultSteps), std::end(kDefaultSteps), std::begin(m_steps));
    m_lastX = m_lastY = 0;
    for (auto& p : m_pictures) p.createEmpty();
    m_dragging = false;
    m_needsLayout = true;
}

void CZb2DSlideCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    if (hasWindow()) layout();
}

bool CZb2DSlideCtrl::hasWindow() const { return m_hWnd && isWindow(m_hWnd); }

void CZb2DSlideCtrl::invalid() const { raiseError(static_cast<int>(HostError::InvalidPropertyValue)); }

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CZb2DSlideCtrl::setAutosize(bool v)
{
    if (v != m_autosize) setModifiedFlag();
    m_autosize = v;
}

// The slide's look changes with the mode, so the control repaints as well.
void CZb2DSlideCtrl::setWallPaper(std::int16_t v)
{
    if (v == m_wallPaper) return;
    m_wallPaper = v;
    setModifiedFlag();
    invalidateControl();
}

void CZb2DSlideCtrl::setMouseAction(std::int16_t v)
{
    if (v != m_mouseAction) setModifiedFlag();
    m_mouseAction = v;
}

void CZb2DSlideCtrl::setMin(bool vertical, std::int16_t v)
{
    if (v < 0) invalid();
    Range& r = vertical ? m_y : m_x;
    std::int16_t& value = vertical ? m_yValue : m_xValue;
    if (v != r.min) {
        r.min = v;
        invalidateControl();
    }
    propertyChanged(vertical ? dispid::YMin : dispid::XMin, false);
    if (value < v) setValueOf(vertical, v);
}

void CZb2DSlideCtrl::setMax(bool vertical, std::int16_t v)
{
    if (v < 0) invalid();
    Range& r = vertical ? m_y : m_x;
    if (v <= r.min || v == r.max) return;
    r.max = v;
    invalidateControl();
    propertyChanged(vertical ? dispid::YMax : dispid::XMax, false);
    // The value follows a max that falls below it, as it follows a min that rises above it.
    const std::int16_t value = vertical ? m_yValue : m_xValue;
    if (value > v) setValueOf(vertical, v);
}

void CZb2DSlideCtrl::setPictureOf(int which, RefPtr<IPictureDisp> p)
{
    if (!isBitmapOrEmpty(p)) invalid();
    m_pictures[which].setPicture(p ? std::move(p) : com::emptyPicture());
    layout();
    invalidateControl();
    propertyChanged(dispid::PictureSlide + which, false);
}

void CZb2DSlideCtrl::setStepOf(int which, std::int16_t v)
{
    if (v < 0) invalid();
    m_steps[which] = v;
    propertyChanged(dispid::XLargeUp + which, false);
}

void CZb2DSlideCtrl::setValueOf(bool vertical, std::int16_t v)
{
    if (v < 0) invalid();
    const Range& r = vertical ? m_y : m_x;
    std::int16_t& value = vertical ? m_yValue : m_xValue;
    const auto clamped = static_cast<std::int16_t>(clampInto(v, r.min, r.max));
    if (clamped != value) {
        (vertical ? m_lastY : m_lastX) = value;
        value = clamped;
        moveButton({}, false);
    }
    propertyChanged(vertical ? dispid::YValue : dispid::XValue, false);
}

// ---------------------------------------------------------------------------------------------------
// Layout and placement
// ---------------------------------------------------------------------------------------------------

Axis CZb2DSlideCtrl::axis(bool vertical) const
{
    return vertical ? Axis{m_controlSize.cy, m_buttonSize.cy, m_y.min, m_y.max} : Axis{m_controlSize.cx, m_buttonSize.cx, m_x.min, m_x.max};
}

Picture CZb2DSlideCtrl::workingPicture(int which) const
{
    const rt::CKvPictureHolder& holder = m_pictures[which];
    if (holder.type() == com::PICTYPE_BITMAP) {
        Picture p = com::pictureOf(holder.picture().get());
        if (p.type() == PICTYPE_BITMAP) return p;
    }
    const auto bytes = res::loadBitmapBytes(ownModule(), kBuiltIn[which]);
    if (bytes.empty()) return {};
    try {
        return Picture::load(bytes);
    } catch (const std::exception&) {
        return {};
    }
}

void CZb2DSlideCtrl::layout()
{
    Rect client;
    if (hasWindow() && getClientRect(m_hWnd, client)) m_controlSize = client.size();
    for (int i = 0; i < kPictureCount; ++i) m_working[i] = workingPicture(i);
    auto pixels = [](const Picture& p) {
        const Size h = p.himetricSize();
        return Size{rt::XHimetricToPixels(h.cx), rt::YHimetricToPixels(h.cy)};
    };
    m_slideSize = pixels(m_working[kSlide]);
    m_buttonSize = pixels(m_working[kButton]);
    m_buttonRect = Rect{0, 0, m_buttonSize.cx, m_buttonSize.cy};
    m_needsLayout = false;
    if (m_xValue == m_x.min && m_yValue == m_y.min) return;
    place({}, false);
}

void CZb2DSlideCtrl::place(Point at, bool fromPosition)
{
    int left = m_buttonRect.left, top = m_buttonRect.top;
    if (fromPosition) {
        placeFromPosition(at.y, axis(true), m_yValue, top);
        placeFromPosition(at.x, axis(false), m_xValue, left);
    } else {
        top = placeFromValue(m_yValue, axis(true));
        left = placeFromValue(m_xValue, axis(false));
    }
    m_buttonRect = Rect{left, top, left + m_buttonSize.cx, top + m_buttonSize.cy};
    if (m_xValue != m_lastX || m_yValue != m_lastY) {
        m_lastX = m_xValue;
        m_lastY = m_yValue;
        fire(dispid::Change);
    }
}

void CZb2DSlideCtrl::moveButton(Point at, bool fromPosition)
{
    const Rect before = m_buttonRect;
    place(at, fromPosition);
    // A Change handler may have closed the form.
    if (!hasWindow()) return;
    repaintUnion(before);
}

void CZb2DSlideCtrl::clampAndPlace(int x, int y)
{
    m_xValue = static_cast<std::int16_t>(clampInto(x, m_x.min, m_x.max));
    m_yValue = static_cast<std::int16_t>(clampInto(y, m_y.min, m_y.max));
    moveButton({}, false);
}

void CZb2DSlideCtrl::onSize(Size size)
{
    m_controlSize = size;
    layout();
    invalidateControl();
}

// ---------------------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------------------

//   message     what the slider does (then the stock handling)
//   left down   focus; on the button: drag, remembering where it was grabbed, with the mouse captured
//   move        dragging: the button to the pointer less the grab offset, snapped to its values
//   left up     dragging: snapped once more, capture released; otherwise by MouseAction: page
//               towards the pointer, put the button's centre there, or nothing
void CZb2DSlideCtrl::onMouseDown(std::int16_t button, Point p, WPARAM keys)
{
    if (button == 1 && hasWindow()) {
        setFocus(m_hWnd);
        if (m_buttonRect.contains(p)) {
            m_dragging = true;
            m_grab = Point{p.x - m_buttonRect.left, p.y - m_buttonRect.top};
            setCapture(m_hWnd);
        }
    }
    CSuiteCtrlBase::onMouseDown(button, p, keys);
}

void CZb2DSlideCtrl::onMouseMove(Point p, WPARAM keys)
{
    if (m_dragging) {
        moveButton(Point{p.x - m_grab.x, p.y - m_grab.y}, true);
        if (!hasWindow()) return;
    }
    CSuiteCtrlBase::onMouseMove(p, keys);
}

void CZb2DSlideCtrl::onMouseUp(std::int16_t button, Point p, WPARAM keys)
{
    if (button == 1) {
        if (m_dragging) {
            moveButton(Point{m_buttonRect.left, m_buttonRect.top}, true);
            if (!hasWindow()) return;
            if (getCapture() == m_hWnd) releaseCapture();
            m_dragging = false;
        } else if (m_mouseAction == kPosition) {
            moveButton(Point{p.x - m_buttonSize.cx / 2, p.y - m_buttonSize.cy / 2}, true);
        } else if (m_mouseAction == kPage) {
            // Paging is clamped into the ranges as the keys are: a page below 0 or past 32767 is the
            // range's end, not an error inside a mouse message.
            int x = m_xValue, y = m_yValue;
            if (p.y >= m_buttonRect.bottom) y += m_steps[kYLargeUp];
            else if (p.y < m_buttonRect.top) y -= m_steps[kYLargeDown];
            if (p.x >= m_buttonRect.right) x += m_steps[kXLargeUp];
            else if (p.x < m_buttonRect.left) x -= m_steps[kXLargeDown];
            if (x != m_xValue || y != m_yValue) clampAndPlace(x, y);
        }
        if (!hasWindow()) return;
    }
    CSuiteCtrlBase::onMouseUp(button, p, keys);
}

// ---------------------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------------------

//   key          change                                    (Ctrl)
//   Page Up      YValue - YLargeDown                       XValue - XLargeDown
//   Page Down    YValue + YLargeUp                         XValue + XLargeUp
//   Left / Up    XValue - XSmallDown / YValue - YSmallDown
//   Right / Down XValue + XSmallUp / YValue + YSmallUp
// Then both values into their ranges and the button placed from them; End and Home do nothing.
bool CZb2DSlideCtrl::onKeyDown(UINT vk, LPARAM flags)
{
    const bool ctrl = getKeyState(VK_CONTROL) < 0;
    int x = m_xValue, y = m_yValue;
    bool handled = true;
    switch (vk) {
    case VK_PRIOR: (ctrl ? x : y) -= m_steps[ctrl ? kXLargeDown : kYLargeDown]; break;
    case VK_NEXT: (ctrl ? x : y) += m_steps[ctrl ? kXLargeUp : kYLargeUp]; break;
    case VK_LEFT: x -= m_steps[kXSmallDown]; break;
    case VK_UP: y -= m_steps[kYSmallDown]; break;
    case VK_RIGHT: x += m_steps[kXSmallUp]; break;
    case VK_DOWN: y += m_steps[kYSmallUp]; break;
    default: handled = false; break;
    }
    if (handled) {
        clampAndPlace(x, y);
        if (!hasWindow()) return false;
    }
    return CSuiteCtrlBase::onKeyDown(vk, flags);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CZb2DSlideCtrl::doPropExchange(com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    exchangeMousePointer(px, "MousePointer", 0);
    exchangeMouseIcon(px, "MouseIcon");
    px.pxShort("xmin", m_x.min, std::int16_t{0});
    px.pxShort("ymin", m_y.min, std::int16_t{0});
    px.pxShort("xmax", m_x.max, std::int16_t{100});
    px.pxShort("ymax", m_y.max, std::int16_t{100});
    px.pxShort("xValue", m_xValue, std::int16_t{0});
    px.pxShort("yValue", m_yValue, std::int16_t{0});
    static constexpr const char* kPictureNames[kPictureCount] = {"PictureSlide", "PictureButton", "PictureMask"};
    for (int i = 0; i < kPictureCount; ++i) {
        RefPtr<IPictureDisp> p = m_pictures[i].picture() ? m_pictures[i].picture() : com::emptyPicture();
        px.pxPicture(kPictureNames[i], p);
        if (loading) m_pictures[i].setPicture(p && isBitmapOrEmpty(p) ? p : com::emptyPicture());
    }
    static constexpr const char* kStepNames[kStepCount] = {"xLargeUp", "yLargeUp", "xLargeDown", "yLargeDown",
                                                           "xSmallUp", "ySmallUp", "xSmallDown", "ySmallDown"};
    for (int i = 0; i < kStepCount; ++i) px.pxShort(kStepNames[i], m_steps[i], kDefaultSteps[i]);
    px.pxShort("MouseAction", m_mouseAction, std::int16_t{kPage});
    px.pxBool("Autosize", m_autosize, true);
    px.pxShort("WallPaper", m_wallPaper, std::int16_t{0});
    if (!loading) return;

    // What a setter would refuse comes in as the setter's rule or the default.
    for (Range* r : {&m_x, &m_y}) {
        if (r->min < 0) r->min = 0;
        if (r->max <= r->min) r->max = 100;
        if (r->max <= r->min) r->min = 0;
    }
    for (int i = 0; i < kStepCount; ++i) {
        if (m_steps[i] < 0) m_steps[i] = kDefaultSteps[i];
    }
    m_xValue = static_cast<std::int16_t>(clampInto(m_xValue, m_x.min, m_x.max));
    m_yValue = static_cast<std::int16_t>(clampInto(m_yValue, m_y.min, m_y.max));
    // The stored pair is where the slider starts, not a change.
    m_lastX = m_xValue;
    m_lastY = m_yValue;
    layout();
    // Without a window yet the size is unknown: the first paint lays out again.
    m_needsLayout = !hasWindow();
}

} // namespace zbslider
