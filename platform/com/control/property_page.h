#pragma once
// Property pages. A control class with pages has a property-page class that its module registers and
// serves (ModuleServer): the page object it makes is given the control and offers the class's page
// model; a frame (the designer's page dialog) builds a tab per page from it.
//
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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/typeinfo.h"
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

// What a property-page class makes: the pages of one control class, for one control of it.
class IPropertyPage : public IUnknown {
public:
    static constexpr Guid IID = guid("{3A6F0C53-8E1B-4D27-9B40-6C2D5E7F1A93}");
    // The control the pages show; E_INVALIDARG for a control of another class (or none).
    virtual HRESULT setObject(RefPtr<IDispatch> control) = 0;
    // The page model of the pages this page class serves: a caption and fields per page; empty
    // before setObject.
    virtual std::span<const PageInfo> pages() const = 0;
    // The control's own windows for pages without fields, null when it draws none.
    virtual RefPtr<IPropertyPageWindows> windows() const = 0;

protected:
    ~IPropertyPage() = default;
};

// A property-page class of a control class. The class's own one (identifier: the class's pageClsid,
// else a name-based one derived from the class identifier; programmatic identifier: the class's with
// "PropPage" in place of "Ctrl", "LIB.NamePropPage.1"; type name "Name Property Page") serves every
// page that names no class of its own. A page that names one is served alone by it (identifier: the
// page's clsid, else name-based from its programmatic identifier; type name "Name Caption Property
// Page"). `pages` are the indices in the control class's page table the page class serves, in order.
struct PageClass {
    Guid clsid;
    std::string progId;
    std::string typeName;
    std::vector<std::size_t> pages;
    // "LIB.NamePropPage" for "LIB.NamePropPage.1"; the identifier itself when it carries no version.
    std::string versionIndependentProgId() const;
};
// Every property-page class of a control class, the class's own first (when it serves any page).
// Empty for a class without pages; a class whose programmatic identifier has no "Ctrl" part has only
// the page classes its pages name.
std::vector<PageClass> pageClassesOf(const ClassInfo& cls);
// The class's own property-page class (the one serving the pages that name none), if it has one.
std::optional<PageClass> pageClassOf(const ClassInfo& cls);

class ModuleServer;
// A page object of a control class serving the given page class's pages (all of the class's pages
// when none is given); what a property-page class's class object makes (counted as one of the
// server's live objects when a server is given).
RefPtr<IPropertyPage> createPropertyPage(const ClassInfo& cls, ModuleServer* server = nullptr);
RefPtr<IPropertyPage> createPropertyPage(const ClassInfo& cls, const PageClass& pageClass, ModuleServer* server = nullptr);

} // namespace plat::com
