/*
 * Builds the extender's class table, binding each property name and DISPID to ExtenderBase's typed
 * virtual getters and setters, so a host gets dispatch by implementing those virtuals; also walks
 * a control's site to the host file service.
 */
#include "platform/com/site.h"

#include "platform/com/binding.h"

namespace plat::com {

namespace {

// Name, Index, Parent and hWnd bind only a getter and so are read-only; the others pair getter and
// setter.
constexpr MemberInfo kExtenderMembers[] = {
    Member::property("Name", DISPID_EXT_NAME, Type::String, propGet<&ExtenderBase::name>(), "Name of the control on its form"),
    Member::property("Index", DISPID_EXT_INDEX, Type::Short, propGet<&ExtenderBase::index>(), "Position in a control array"),
    Member::property("Left", DISPID_EXT_LEFT, Type::Single, prop<&ExtenderBase::left, &ExtenderBase::setLeft>(), "Left edge, twips"),
    Member::property("Top", DISPID_EXT_TOP, Type::Single, prop<&ExtenderBase::top, &ExtenderBase::setTop>(), "Top edge, twips"),
    Member::property("Width", DISPID_EXT_WIDTH, Type::Single, prop<&ExtenderBase::width, &ExtenderBase::setWidth>(), "Width, twips"),
    Member::property("Height", DISPID_EXT_HEIGHT, Type::Single, prop<&ExtenderBase::height, &ExtenderBase::setHeight>(), "Height, twips"),
    Member::property("Visible", DISPID_EXT_VISIBLE, Type::Bool, prop<&ExtenderBase::visible, &ExtenderBase::setVisible>(), "Shown"),
    Member::property("TabStop", DISPID_EXT_TABSTOP, Type::Bool, prop<&ExtenderBase::tabStop, &ExtenderBase::setTabStop>(), "In the tab order"),
    Member::property("Tag", DISPID_EXT_TAG, Type::String, prop<&ExtenderBase::tag, &ExtenderBase::setTag>(), "Free text for the program"),
    Member::property("Parent", DISPID_EXT_PARENT, Type::Dispatch, propGet<&ExtenderBase::parent>(), "The container control, or the form"),
    Member::property("hWnd", DISPID_EXT_HWND, Type::Handle, propGet<&ExtenderBase::hWnd>(), "Window handle"),
};

constexpr ClassInfo kExtenderClass{
    .name = "Extender",
    .typeName = "Extender",
    .dispatchName = "Extender",
    .members = kExtenderMembers,
};

} // namespace

// Both accessors return the same table, so type information from the class and from an instance
// agree.
const ClassInfo& ExtenderBase::classInfoOf() { return kExtenderClass; }
const ClassInfo& ExtenderBase::classInfo() const { return kExtenderClass; }

// IHostObject is asked of the site itself; the service reference that queryService hands back is
// adopted without another addRef, and any failure or null yields null.
RefPtr<IHostFileService> hostFileService(IControlSite* site) {
    if (!site) return nullptr;
    auto host = queryInterface<IHostObject>(site);
    if (!host) return nullptr;
    void* raw = nullptr;
    if (FAILED(host->queryService(SID_HostFileService, &raw)) || !raw) return nullptr;
    return RefPtr<IHostFileService>::adopt(static_cast<IHostFileService*>(raw));
}

} // namespace plat::com
