// The dice control's properties, persistence and built-in faces.

#include "controls/dice/dice_ctrl.h"

#include "platform/com/control/control_base.h"
#include "platform/gfx/syscolor.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"

namespace kvdice {

using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

// ---------------------------------------------------------------------------------------------------
// Built-in faces
// ---------------------------------------------------------------------------------------------------

namespace {

// Precondition: n is 1 to kFaces, because the cache slot n − 1 is used unchecked. A face whose
// resource bytes are empty gives the empty picture without filling the slot, so the next call
// tries the resource again. A decoded picture stays in the slot for good. If loadPicture gives
// null, the slot stays empty and the next call decodes again.
RefPtr<IPictureDisp> moduleFace(int n)
{
    // Decoded once per module: every die shares the six pictures (pictures never change once made).
    static std::array<RefPtr<IPictureDisp>, kFaces> cache;
    auto& held = cache[static_cast<std::size_t>(n - 1)];
    if (!held) {
        // The module is looked up from this function's own address, so the bitmaps come from the
        // module that holds this code and not from the host program.
        const auto module = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&moduleFace));
        const auto bytes = plat::res::loadBitmapBytes(module, static_cast<plat::res::WORD>(kFirstFaceBitmap + n - 1));
        if (bytes.empty()) return plat::com::emptyPicture();
        held = plat::com::loadPicture(bytes);
    }
    return held;
}

// The source is a function-local static, so it exists from the first call on. It starts as the
// module-bitmap loader.
FaceSource& faceSource()
{
    static FaceSource source = &moduleFace;
    return source;
}

} // namespace

// Passing an empty function restores the module-bitmap loader instead of leaving no source at all.
void setFaceSource(FaceSource source) { faceSource() = source ? std::move(source) : FaceSource(&moduleFace); }

// A source that gives null is answered with the empty picture, so callers always get an object to
// hold.
RefPtr<IPictureDisp> builtInFace(int n)
{
    auto p = faceSource()(n);
    return p ? p : plat::com::emptyPicture();
}

// ---------------------------------------------------------------------------------------------------
// Construction and reset
// ---------------------------------------------------------------------------------------------------

CKvDiceCtrl::CKvDiceCtrl() { setDefaults(); }

// In-place activation is ended here, while the members are still alive.
CKvDiceCtrl::~CKvDiceCtrl() { inPlaceDeactivate(); }

// Shared by construction and reset. Every face holder gets its built-in picture, so reading
// PictureN gives what the die shows. Every FloodOk flag is set, and the image is marked stale so
// the first paint composes it.
void CKvDiceCtrl::setDefaults()
{
    m_value = 1;
    for (int n = 1; n <= kFaces; ++n) m_pictures[static_cast<std::size_t>(n - 1)].setPicture(builtInFace(n));
    m_floodOk.fill(true);
    m_autoSize = true;
    // The order follows ColorIndex: top, right, left, then FillColor. FillColor takes the system
    // button-face colour; the three sides are white.
    m_colors = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, plat::sysColor(plat::COLOR_BTNFACE)};
    m_sizing = false;
    m_imageStale = true;
}

// The base class resets its own state first; then this control's defaults are laid over it.
void CKvDiceCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CKvDiceCtrl::setValue(std::int16_t v)
{
    // The range is checked before the Enabled test, so a value outside 1..6 is refused even on a
    // disabled die.
    if (v < 1 || v > kFaces) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    // A disabled die keeps its face: a program may go on "rolling" without it changing.
    if (!enabled()) return;
    m_value = v;
    imageChanged(dispid::Value);
}

// A holder with no picture is given an empty one on first read, so the property never hands back
// null.
RefPtr<IPictureDisp> CKvDiceCtrl::pictureOf(int n)
{
    auto& holder = m_pictures[static_cast<std::size_t>(n - 1)];
    if (!holder.picture()) holder.createEmpty();
    return holder.picture();
}

// Only no picture, an uninitialised one or a bitmap is accepted. Icons, metafiles and the like
// raise InvalidPropertyValue.
void CKvDiceCtrl::setPictureOf(int n, RefPtr<IPictureDisp> p)
{
    const std::int16_t type = p ? p->pictureType() : plat::com::PICTYPE_NONE;
    if (type != plat::com::PICTYPE_NONE && type != plat::com::PICTYPE_UNINITIALIZED && type != plat::com::PICTYPE_BITMAP)
        raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    const auto i = static_cast<std::size_t>(n - 1);
    // Null is stored as the empty picture. Clearing FloodOk keeps composeImage from flood-filling
    // a host picture. A face left empty this way is still drawn and recoloured from the built-in
    // art, because the holder counts as blank.
    m_pictures[i].setPicture(p ? std::move(p) : plat::com::emptyPicture());
    m_floodOk[i] = false;
    // The dispid is Picture1 + n − 1; for example, n = 6 gives 8, one below AutoSize.
    imageChanged(dispid::Picture1 + n - 1);
}

void CKvDiceCtrl::setAutoSize(bool v)
{
    m_autoSize = v;
    imageChanged(dispid::AutoSize);
}

// i indexes both m_colors and kIds in ColorIndex order, so i must be 0 to 3.
void CKvDiceCtrl::setColorOf(int i, std::uint32_t v)
{
    m_colors[static_cast<std::size_t>(i)] = v;
    static constexpr plat::com::DISPID kIds[] = {dispid::TopSideColor, dispid::RightSideColor, dispid::LeftSideColor,
                                                 dispid::FillColor};
    imageChanged(kIds[i]);
}

// The cached image is only marked stale here; the work of composing it again waits for the next
// onDraw.
void CKvDiceCtrl::imageChanged(plat::com::DISPID id)
{
    m_imageStale = true;
    propertyChanged(id);
}

// The ambient back colour is the ground when FillColor is 0, so any ambient change forces a fresh
// compose and a repaint.
void CKvDiceCtrl::onAmbientPropertyChange(plat::com::DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    m_imageStale = true;
    invalidateControl();
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvDiceCtrl::doPropExchange(plat::com::PropExchange& px)
{
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    // Any load may change what the image shows, so it is composed again at the next paint.
    if (loading) m_imageStale = true;

    // Absent values keep what construction gave; a stored face number outside 1..6 would name a face
    // the die does not have and loads as 1.
    px.pxShort("Value", m_value);
    // The check runs only on load; when saving, m_value is written as it is.
    if (loading && (m_value < 1 || m_value > kFaces)) m_value = 1;
    px.pxBool("AutoSize", m_autoSize);
    px.pxColor("TopSideColor", m_colors[kTop]);
    px.pxColor("RightSideColor", m_colors[kRight]);
    px.pxColor("LeftSideColor", m_colors[kLeft]);
    // Only FillColor names an explicit default (the button-face colour); the three sides use the
    // exchange's default handling.
    px.pxColor("FillColor", m_colors[kFill], plat::sysColor(plat::COLOR_BTNFACE));
    for (int n = 1; n <= kFaces; ++n) {
        // The flags are copied through a plain bool because the exchange takes a bool reference,
        // not an element of std::array<bool>. A missing entry loads as true.
        bool ok = m_floodOk[static_cast<std::size_t>(n - 1)];
        px.pxBool("FloodOk" + std::to_string(n), ok, true);
        m_floodOk[static_cast<std::size_t>(n - 1)] = ok;
    }
    // The window is recreated after the plain properties are in, and before the pictures are read.
    if (loading) recreateControlWindow();

    exchangeMousePointer(px);
    exchangeMouseIcon(px);

    for (int n = 1; n <= kFaces; ++n) {
        auto& holder = m_pictures[static_cast<std::size_t>(n - 1)];
        // When saving, p is the held picture that gets written. When loading, pxPicture replaces p
        // and reports whether the entry was present.
        RefPtr<IPictureDisp> p = holder.picture();
        const bool present = px.pxPicture("Picture" + std::to_string(n), p);
        if (!loading) continue;
        // A face that is not stored (a form lists only what differs) or that fails to load is empty;
        // an empty face still marked as built-in gets its built-in picture back, so reading the
        // property gives what the die shows.
        if (present && p && p->pictureType() == plat::com::PICTYPE_BITMAP) {
            holder.setPicture(p);
        } else {
            holder.setPicture(m_floodOk[static_cast<std::size_t>(n - 1)] ? builtInFace(n) : plat::com::emptyPicture());
        }
    }
}

} // namespace kvdice
