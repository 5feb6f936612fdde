/*
 * Implements what the suite's controls share: checked MousePointer, MouseIcon and BorderStyle
 * properties with their persistence, a cursor built from the icon picture, cursor and
 * colour-message handling, the about box and off-screen metafile drawing. Setting or loading the
 * icon calls rebuildIconCursor, which fills m_iconCursor. pointerCursor reads that cursor for the
 * custom pointer, and selectCursor, reached from windowProc, applies it. The background brush is
 * made from BackColor in the constructor and remade by onBackColorChanged, so onCtlColor can hand
 * out a reference to one member. Every error goes through the message library that m_messages
 * owns.
 */
#include "frame/suite_ctrl_base.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/res/resources.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_dc.h"

#include "frame/pointers.h"
#include "runtime/about_dlg.h"
#include "runtime/wallpaper.h"

#include <algorithm>
#include <vector>

namespace frame {

using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

// Members start in declaration order, so the message library exists before the brush is made from
// the BackColor the base holds at this point.
CSuiteCtrlBase::CSuiteCtrlBase()
    : m_messages(std::make_unique<MessageLibrary>())
    , m_backBrush(plat::translateColor(backColor()))
{
}

CSuiteCtrlBase::~CSuiteCtrlBase() = default;

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CSuiteCtrlBase::setMousePointer(std::int16_t value)
{
    // raiseError is noreturn, so a refused value throws before the assignment and the old pointer
    // stays in m_mousePointer.
    if (!isValidPointer(value)) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_mousePointer = value;
    if (m_hWnd && plat::isWindow(m_hWnd)) {
        // Show the new pointer now rather than at the next mouse move: ask the window what the cursor
        // is over, then let it choose the cursor as a move would.
        plat::Point pt;
        plat::getCursorPos(pt);
        // Each screen coordinate is cut to 16 bits when packed. The hit-test code returned here
        // goes into the low word of WM_SETCURSOR's lParam, which windowProc reads back with LOWORD
        // for selectCursor.
        const plat::LRESULT hit = plat::sendMessage(m_hWnd, plat::WM_NCHITTEST, 0,
                                              plat::MAKELPARAM(static_cast<plat::WORD>(pt.x), static_cast<plat::WORD>(pt.y)));
        plat::sendMessage(m_hWnd, plat::WM_SETCURSOR, m_hWnd,
                          plat::MAKELPARAM(static_cast<plat::WORD>(hit), static_cast<plat::WORD>(plat::WM_MOUSEMOVE)));
    }
    // The notification goes out whether or not a window exists, after any cursor update.
    propertyChanged(mousePointerDispid(), false);
}

RefPtr<IPictureDisp> CSuiteCtrlBase::mouseIcon()
{
    // At design time the uninitialised holder is handed out unchanged; only run mode turns it into
    // an empty picture first.
    if (ambientUserMode() && m_mouseIcon.type() == plat::com::PICTYPE_UNINITIALIZED) m_mouseIcon.createEmpty();
    return m_mouseIcon.picture();
}

void CSuiteCtrlBase::setMouseIcon(RefPtr<IPictureDisp> picture)
{
    // A null picture counts as PICTYPE_NONE, so clearing the property passes the check and stores
    // the empty picture below.
    const std::int16_t type = picture ? picture->pictureType() : plat::com::PICTYPE_NONE;
    if (type != plat::com::PICTYPE_ICON && type != plat::com::PICTYPE_NONE && type != plat::com::PICTYPE_UNINITIALIZED)
        raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_mouseIcon.setPicture(picture ? std::move(picture) : plat::com::emptyPicture());
    // The cursor is rebuilt after every holder change, so m_iconCursor follows the stored picture
    // and is null for anything but an icon.
    rebuildIconCursor();
    setModifiedFlag();
    boundPropertyChanged(mouseIconDispid());
}

void CSuiteCtrlBase::setSuiteBorderStyle(std::int16_t value)
{
    // Only 0 and 1 pass; for example, 2 throws here and setBorderStyle is never reached.
    if (value != 0 && value != 1) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    setBorderStyle(value);
}

void CSuiteCtrlBase::exchangeMousePointer(plat::com::PropExchange& px, std::string_view name, std::int16_t def)
{
    // pxShort either writes m_mousePointer out or reads into it, depending on the direction, so
    // the check below only matters after a read.
    px.pxShort(name, m_mousePointer, def);
    if (px.isLoading() && !isValidPointer(m_mousePointer)) m_mousePointer = def;
}

void CSuiteCtrlBase::exchangeMouseIcon(plat::com::PropExchange& px, std::string_view name)
{
    if (!px.isLoading()) {
        // Saving never hands a null picture to the exchange: an empty holder is saved as the empty
        // picture.
        RefPtr<IPictureDisp> held = m_mouseIcon.picture() ? m_mouseIcon.picture() : plat::com::emptyPicture();
        px.pxPicture(name, held);
        return;
    }
    RefPtr<IPictureDisp> loaded;
    px.pxPicture(name, loaded);
    const std::int16_t type = loaded ? loaded->pictureType() : plat::com::PICTYPE_NONE;
    // Unlike setMouseIcon, a loaded bitmap or metafile raises nothing. Anything that is not an
    // icon, including a missing picture, is stored as the empty picture.
    m_mouseIcon.setPicture(type == plat::com::PICTYPE_ICON ? loaded : plat::com::emptyPicture());
    rebuildIconCursor();
}

void CSuiteCtrlBase::onResetState()
{
    // The base resets first; then the pointer, the icon and its cursor return to their initial
    // values and the brush follows the current BackColor.
    ControlBase::onResetState();
    m_mousePointer = 0;
    m_mouseIcon = rt::CKvPictureHolder();
    m_iconCursor.reset();
    onBackColorChanged();
}

void CSuiteCtrlBase::onBackColorChanged()
{
    // The brush is replaced in place, so references from onCtlColor and backgroundBrush still name
    // m_backBrush and see the new colour.
    m_backBrush = plat::Brush(plat::translateColor(backColor()));
}

// ---------------------------------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------------------------------

void CSuiteCtrlBase::rebuildIconCursor()
{
    // The old cursor is dropped first, so every early return leaves none, and pointerCursor then
    // gives null for the custom pointer.
    m_iconCursor.reset();
    if (m_mouseIcon.type() != plat::com::PICTYPE_ICON) return;
    const plat::Size size = m_mouseIcon.pixelSize(nullptr);
    // Cursor images are small; a forged picture size must not drive a large allocation.
    if (size.cx <= 0 || size.cy <= 0 || size.cx > 256 || size.cy > 256) return;

    // The icon drawn on black and on white: where both agree the icon covers the ground, where they
    // differ it is transparent.
    auto drawOn = [&](plat::COLORREF ground) {
        // Each call makes a fresh bitmap and memory context, fills it with the ground colour and
        // renders the icon stretched over the whole bitmap.
        plat::Bitmap bitmap(size.cx, size.cy);
        plat::Dc dc = plat::Dc::createCompatible(nullptr);
        dc.selectObject(bitmap);
        dc.fillRect({0, 0, size.cx, size.cy}, plat::Brush(ground));
        m_mouseIcon.Render(dc, {0, 0, size.cx, size.cy}, rt::kWallpaperStretch, 0, 0, 0, plat::SRCCOPY, nullptr);
        return bitmap;
    };
    const plat::Bitmap onBlack = drawOn(plat::RGB(0, 0, 0));
    const plat::Bitmap onWhite = drawOn(plat::RGB(255, 255, 255));
    plat::Surface image(size.cx, size.cy);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            // Alpha is masked off so only RGB is compared. An opaque red pixel reads 0xFF0000 on
            // both grounds and becomes 0xFFFF0000. A transparent one reads 0x000000 and 0xFFFFFF
            // and becomes 0, as does any partly covered pixel.
            const plat::Pixel b = onBlack.surface().pixel(x, y) & 0xFFFFFF;
            const plat::Pixel w = onWhite.surface().pixel(x, y) & 0xFFFFFF;
            image.setPixel(x, y, b == w ? (b | 0xFF000000u) : 0);
        }
    }
    // The hot spot is the centre, rounded down: a 32x32 icon gives (16,16), and a 15x15 one gives
    // (7,7).
    m_iconCursor = plat::createCursor(std::move(image), {size.cx / 2, size.cy / 2});
}

plat::HCURSOR CSuiteCtrlBase::pointerCursor() const
{
    // The custom pointer uses only the icon cursor, which may be null. Other values map through
    // standardCursorId, where 0 means no cursor.
    if (m_mousePointer == kPointerCustom) return m_iconCursor.get();
    const std::uintptr_t id = standardCursorId(m_mousePointer);
    return id ? plat::loadStandardCursor(id) : nullptr;
}

bool CSuiteCtrlBase::selectCursor(plat::HWND cursorWindow, int hitTest)
{
    // Every false return leaves WM_SETCURSOR to ControlBase::windowProc, so the default pointer,
    // design mode, other windows, the non-client area and a missing cursor all get the framework's
    // handling.
    if (m_mousePointer == kPointerDefault || !ambientUserMode()) return false;
    if (!m_hWnd || cursorWindow != m_hWnd || hitTest != plat::HTCLIENT) return false;
    const plat::HCURSOR cursor = pointerCursor();
    if (!cursor) return false;
    plat::setCursor(cursor);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Window messages
// ---------------------------------------------------------------------------------------------------

namespace {

// Colour messages as sent to a parent and as reflected back to the control (0x2000 above them).
constexpr plat::UINT kReflected = 0x2000;
bool isColorMessage(plat::UINT msg)
{
    // A message at or above kReflected is shifted down first, so it passes only when it is a
    // colour message plus exactly kReflected.
    const plat::UINT m = msg >= kReflected ? msg - kReflected : msg;
    return m >= plat::WM_CTLCOLORMSGBOX && m <= plat::WM_CTLCOLORSTATIC;
}

} // namespace

plat::LRESULT CSuiteCtrlBase::windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (msg == plat::WM_SETCURSOR) {
        // Returning 1 reports the cursor as set; otherwise the message falls through to the
        // framework below.
        if (selectCursor(static_cast<plat::HWND>(wParam), plat::LOWORD(static_cast<plat::DWORD>(lParam)))) return 1;
    } else if (isColorMessage(msg) && wParam) {
        auto* windowDc = reinterpret_cast<plat::WindowDc*>(wParam);
        return reinterpret_cast<plat::LRESULT>(&onCtlColor(windowDc->dc()));
    }
    return ControlBase::windowProc(msg, wParam, lParam);
}

const plat::Brush& CSuiteCtrlBase::onCtlColor(plat::Dc& dc)
{
    dc.setBkColor(plat::translateColor(backColor()));
    dc.setTextColor(plat::translateColor(foreColor()));
    return m_backBrush;
}

// ---------------------------------------------------------------------------------------------------
// About box and metafile rendering
// ---------------------------------------------------------------------------------------------------

void CSuiteCtrlBase::onAboutBox()
{
    // The scope object lives to the end of the function, covering the dialog and the library
    // release.
    ModalScope modal(*this);
    // The dialog's resources come from the runtime library: found among the loaded modules (it is
    // linked to every control), else loaded for the purpose and freed afterwards.
    plat::res::HMODULE runtime = plat::res::getModuleHandle("libzb32r60.so");
    // As a fallback, the module containing rt::productVersion is taken, whichever module that
    // symbol is linked into.
    if (!runtime) runtime = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&rt::productVersion));
    bool loadedHere = false;
    if (!runtime) {
        runtime = plat::res::loadLibrary("libzb32r60.so");
        // Only a load made by this call is recorded, so only that one is freed; a module found by
        // the other two routes stays loaded.
        loadedHere = runtime != 0;
    }
    {
        // The inner block ends the guard before freeLibrary, so the resource source is switched
        // back while the library is still loaded.
        plat::res::ResourceSourceGuard source(runtime);
        rt::CKvAboutDlg(m_hWnd, true).DoModal();
    }
    if (loadedHere) plat::res::freeLibrary(runtime);
}

plat::Size CSuiteCtrlBase::controlSize(const plat::Rect& bounds) const
{
    plat::Rect client;
    // The client rectangle is used when there is a window and the query succeeds; otherwise the
    // given bounds set the size.
    if (m_hWnd && plat::getClientRect(m_hWnd, client)) return client.size();
    return bounds.size();
}

void CSuiteCtrlBase::onDrawMetafile(plat::Dc& dc, const plat::Rect& bounds)
{
    const plat::Size size = controlSize(bounds);
    // An empty size or one above the limit draws nothing into the metafile; the limit caps the
    // bitmap and the pixel buffer below.
    if (size.cx <= 0 || size.cy <= 0 || size.cx > 16384 || size.cy > 16384) return;

    // A memory context and bitmap like the display (32 bits per pixel here, so the DIB needs no
    // colour table; a 256-colour display would take the system palette as its table).
    const plat::Dc screen = plat::Dc::createCompatible(nullptr);
    plat::Dc mem = plat::Dc::createCompatible(&screen);
    const plat::Bitmap bitmap = plat::Bitmap::create(size.cx, size.cy, 32);
    {
        // The bitmap stays selected only for the drawing; the guard ends with the block, before
        // getDIBits reads it.
        auto guard = mem.select(bitmap);
        const plat::Rect face{0, 0, size.cx, size.cy};
        // The control draws at its own size into the whole bitmap, with both rectangles equal and
        // independent of bounds.
        onDraw(mem, face, face);
    }

    plat::BitmapInfo info;
    info.bmiHeader.biWidth = size.cx;
    // A positive height makes a bottom-up DIB. The same info serves reading and stretching, so the
    // row order agrees.
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = plat::BI_RGB;
    // The buffer holds cy rows of dibStride bytes each.
    std::vector<plat::BYTE> bits(plat::dibStride(size.cx, 32) * static_cast<std::size_t>(size.cy));
    // If no scan lines are copied, the metafile receives nothing instead of a blank image.
    if (mem.getDIBits(bitmap, 0, static_cast<plat::UINT>(size.cy), bits, info, plat::DIB_RGB_COLORS) == 0) return;
    // The whole bitmap is stretched to bounds: a 200x100 client drawn into 100x50 bounds is halved
    // on both axes.
    dc.stretchDIBits(bounds.left, bounds.top, bounds.width(), bounds.height(), 0, 0, size.cx, size.cy, bits, info,
                     plat::DIB_RGB_COLORS, plat::SRCCOPY);
}

} // namespace frame
