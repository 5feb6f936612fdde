#pragma once
// Property pages a control draws itself. A class declares its pages in its member table (PageInfo);
// the frame that shows them (the designer's page dialog) builds a page from its fields. A page that
// declares no fields is a window of the control's own: the frame asks the control for it through
// this interface, places it on the page's tab and has it write back when the person applies.
//
//   frame                                   control
//   pageSize(i)          before layout      the page window's size in dialog units (0 x 0: none)
//   createPageWindow(i)  building the tabs  a child window of the frame at the rectangle, or 0
//   applyPageWindows()   Apply / OK         writes back; false when refused (the page said why)
//   closePageWindows()   the frame ends     forgets the windows (the frame destroys its children)

#include <cstddef>

#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

namespace plat::com {

class IPropertyPageWindows : public IUnknown {
public:
    static constexpr Guid IID = guid("{3A6F0C52-8E1B-4D27-9B40-6C2D5E7F1A93}");
    virtual Size pageSize(std::size_t page) = 0;
    virtual HWND createPageWindow(std::size_t page, HWND parent, const Rect& rect) = 0;
    virtual bool applyPageWindows() = 0;
    virtual void closePageWindows() = 0;

protected:
    ~IPropertyPageWindows() = default;
};

} // namespace plat::com
