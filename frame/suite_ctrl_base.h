#pragma once
// CSuiteCtrlBase: what every control of the suite shares, between the framework's ControlBase and
// the concrete control. It holds, in this order, the message library, the current mouse pointer, the
// mouse icon and the background brush, and gives the controls:
//   - MousePointer (0-15, 99) and MouseIcon (icon or nothing) with their cursor rules;
//   - the shared BorderStyle (0 none, 1 single);
//   - error raising through the message library (optionally with the network tag);
//   - the keyboard convention (navigation keys go to the control's own window first; the framework's
//     preTranslateMessage does it for every control);
//   - the reflected colour message answer (BackColor, ForeColor, the background brush);
//   - the about box;
//   - off-screen rendering for metafile targets.
//
// Member rows a control adds to its table, with its own DISPIDs (see suite_members.h):
//   frame::members::mousePointer(id, &frame::kMousePointer), frame::members::mouseIcon(id),
//   frame::members::borderStyle, frame::members::actionProperty<&Ctrl::setFileWrite>(…).

#include "platform/com/control/control_base.h"
#include "platform/gfx/brush.h"
#include "platform/ui/cursor.h"
#include "platform/ui/window.h"

#include "frame/suite_errors.h"
#include "runtime/picture_holder.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <string_view>

namespace frame {

class CSuiteCtrlBase : public plat::com::ControlBase {
public:
    CSuiteCtrlBase();
    ~CSuiteCtrlBase() override;

    // ---- properties the base carries ---------------------------------------------------------------
    std::int16_t mousePointer() const { return m_mousePointer; }
    // 0-15 and 99; anything else raises 380 and the previous pointer stays in force. With a window the
    // cursor is re-evaluated at once (WM_NCHITTEST at the cursor position, then WM_SETCURSOR).
    void setMousePointer(std::int16_t value);
    // In run mode an uninitialised holder turns into an empty picture before it is handed out.
    plat::com::RefPtr<plat::com::IPictureDisp> mouseIcon();
    // Icons, empty and uninitialised pictures (and nothing) only; a bitmap or metafile raises 380 and
    // keeps the old icon.
    void setMouseIcon(plat::com::RefPtr<plat::com::IPictureDisp> picture);
    // The shared BorderStyle: 0 or 1, anything else raises 380 through the message library.
    void setSuiteBorderStyle(std::int16_t value);

    // ---- persistence (called from the control's doPropExchange, in the place its order gives them) ---
    // A stored pointer outside 0-15 and 99 loads as the default; a stored picture that is not an icon
    // loads as an empty picture.
    void exchangeMousePointer(plat::com::PropExchange& px, std::string_view name = "MousePointer", std::int16_t def = 0);
    void exchangeMouseIcon(plat::com::PropExchange& px, std::string_view name = "MouseIcon");

    // ---- errors --------------------------------------------------------------------------------------
    [[noreturn]] void raiseError(int number, ErrorTag tag = ErrorTag::None) const { m_messages->raise(number, tag); }
    // The read of a write-only (action) property.
    [[noreturn]] void raiseWriteOnly() const { raiseError(static_cast<int>(plat::com::HostError::PropertyWriteOnly)); }
    const MessageLibrary& messageLibrary() const { return *m_messages; }
    // Runs `work`; running out of memory inside it (growing a table, a list) raises error 7.
    template <class F>
    decltype(auto) withMemoryGuard(F&& work) const
    {
        try {
            return std::forward<F>(work)();
        } catch (const std::bad_alloc&) {
            raiseError(static_cast<int>(plat::com::HostError::OutOfMemory));
        }
    }

    // ---- window messages ---------------------------------------------------------------------------
    // WM_SETCURSOR for the window under the cursor: true when the control set the cursor (the message
    // is handled), false when the default handling must run. Only in run mode, only for the control's
    // own window and only over its client area.
    bool selectCursor(plat::HWND cursorWindow, int hitTest);
    // The colour message (and its reflected form): colours set on the context, the background brush
    // returned.
    const plat::Brush& onCtlColor(plat::Dc& dc);
    const plat::Brush& backgroundBrush() const { return m_backBrush; }
    // The cursor the control shows over its client area in run mode; null for none.
    plat::HCURSOR pointerCursor() const;

protected:
    // Adds cursor selection (WM_SETCURSOR) and the colour messages to the framework's cracking. The
    // colour messages carry the context as a WindowDc* in wParam, as every message that hands over a
    // context does, and answer a const plat::Brush* that lives as long as the control.
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onResetState() override;
    void onBackColorChanged() override;
    void onAboutBox() override;
    // Draws through an off-screen bitmap of the control's size and copies it into the metafile as a
    // device-independent bitmap stretched to `bounds`.
    void onDrawMetafile(plat::Dc& dc, const plat::Rect& bounds) override;
    // The control's MouseIcon DISPID for change notifications (each type library numbers it).
    virtual plat::com::DISPID mouseIconDispid() const { return plat::com::DISPID_UNKNOWN; }
    virtual plat::com::DISPID mousePointerDispid() const { return plat::com::DISPID_UNKNOWN; }
    // The size the control draws itself at: its window's client size, else the bounds given.
    virtual plat::Size controlSize(const plat::Rect& bounds) const;

private:
    void rebuildIconCursor();

    std::unique_ptr<MessageLibrary> m_messages;
    std::int16_t m_mousePointer = 0;
    rt::CKvPictureHolder m_mouseIcon;
    plat::Brush m_backBrush;
    std::unique_ptr<plat::Cursor> m_iconCursor; // made from the MouseIcon picture for pointer 99
};

} // namespace frame
