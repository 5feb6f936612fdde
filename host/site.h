#pragma once
// One control on a form: the site the control talks to (ambients, extender, container, invalidation,
// modal dialogs), the extender object scripts and other controls see, the sink that hears the
// control's events and property changes, and — for a control without a window of its own — the window
// that paints it.

#include <cstdint>
#include <string>

#include "platform/com/control/control_base.h"
#include "platform/com/events.h"
#include "platform/com/site.h"
#include "platform/types.h"
#include "platform/ui/window.h"

namespace host {

using plat::DWORD;
using plat::HWND;
using plat::UINT;

class Form;
class Site;

// The extender: Name, Index, Left, Top, Width, Height, Visible, TabStop, Tag, Parent, hWnd. It also
// answers IVBGetControl for the control it wraps, which is how a control finds its form and siblings.
class Extender final : public plat::com::ExtenderBase, public plat::com::IVBGetControl {
public:
    explicit Extender(Site& site) : m_site(&site) {}
    void detach() { m_site = nullptr; }
    Site* site() const { return m_site; }

    plat::com::HRESULT queryInterface(const plat::com::Guid& iid, void** out) override { return DispatchObject::queryInterface(iid, out); }
    std::uint32_t addRef() override { return DispatchObject::addRef(); }
    std::uint32_t release() override { return DispatchObject::release(); }

    std::string name() override;
    std::int16_t index() override;
    float left() override;
    void setLeft(float twips) override;
    float top() override;
    void setTop(float twips) override;
    float width() override;
    void setWidth(float twips) override;
    float height() override;
    void setHeight(float twips) override;
    bool visible() override;
    void setVisible(bool v) override;
    bool tabStop() override;
    void setTabStop(bool v) override;
    std::string tag() override;
    void setTag(std::string v) override;
    plat::com::RefPtr<plat::com::IDispatch> parent() override;
    std::int32_t hWnd() override;

    plat::com::HRESULT enumControls(DWORD oleContF, DWORD which, std::vector<plat::com::RefPtr<plat::com::IUnknown>>& out) override;

protected:
    void* queryOther(const plat::com::Guid& iid) override;

private:
    Site& live();
    Site* m_site;
};

class Site final : public plat::com::Object<plat::com::IControlSite, plat::com::IHostObject> {
public:
    Site(Form& form, Site* container, std::string progId, std::string name, int index);
    ~Site() override;

    // Creates the control, gives it this site and loads it (persisted properties, or defaults).
    void attach(plat::com::RefPtr<plat::com::IDispatch> control, plat::com::PropertyBag* persisted);
    // Releases the control and the window; the site stays a dead shell for anyone still holding it.
    void detach();

    // --- IControlSite ------------------------------------------------------------------------------
    bool ambient(plat::com::DISPID id, plat::com::Variant& out) override;
    plat::com::RefPtr<plat::com::IDispatch> extender() override;
    plat::com::RefPtr<plat::com::IUnknown> container() override;
    void invalidate(const plat::Rect* rect, bool erase) override;
    void onModalDialog(bool starting) override;
    // Controls ask their site for the host object; the services are the form's.
    plat::com::HRESULT queryService(const plat::com::Guid& service, void** out) override;

    // --- what the form and scripts use --------------------------------------------------------------------
    Form& form() const { return *m_form; }
    Site* containerSite() const { return m_container; }
    const std::string& progId() const { return m_progId; }
    const std::string& name() const { return m_name; }
    int index() const { return m_index; }
    // "Name" or "Name(3)": the key of the form's object enumeration.
    std::string key() const;
    plat::com::IDispatch* control() const { return m_control.get(); }
    plat::com::IControlObject* controlObject() const { return m_object.get(); }
    const plat::com::RefPtr<Extender>& extenderObject() const { return m_extender; }
    bool alive() const { return m_control != nullptr; }
    // Whether the control holds other controls (its misc status says it is a simple frame).
    bool isContainer() const;
    // The control's class says it has nothing to show at run time (the host keeps it hidden then).
    bool invisibleAtRunTime() const;

    float left = 0, top = 0, width = 0, height = 0;   // twips, relative to the container
    bool visibleFlag = true;
    bool tabStopFlag = true;
    std::string tagText;

    // The window that stands for the control: its own, or the site window the host made for it.
    HWND window() const;
    HWND ownWindow() const;
    HWND siteWindow() const { return m_siteWindow; }
    // The window the control made when the host activated it in place; it stands for the control's
    // own window when the control has no hWnd property to read it from.
    void setInPlaceWindow(HWND w) { m_inPlaceWindow = w; }
    void createSiteWindow(HWND parent);
    void destroySiteWindow();
    // Placement in pixels within the parent window.
    plat::Rect pixelRect() const;
    // Ambient properties changed on the form (back colour, font, user mode).
    void ambientChanged(plat::com::DISPID id);

    // Persisted properties of the control (extender values are the form's business).
    plat::com::HRESULT saveControl(plat::com::PropertyBag& bag, bool clearDirty, plat::com::ExcepInfo& ex);

private:
    class Sink;
    static plat::LRESULT siteWindowProc(HWND hwnd, UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void paintSiteWindow();

    Form* m_form;
    Site* m_container;
    std::string m_progId;
    std::string m_name;
    int m_index;
    plat::com::RefPtr<plat::com::IDispatch> m_control;
    plat::com::RefPtr<plat::com::IControlObject> m_object;
    plat::com::RefPtr<Extender> m_extender;
    plat::com::RefPtr<Sink> m_sink;
    std::uint32_t m_eventCookie = 0;
    std::uint32_t m_notifyCookie = 0;
    plat::com::RefPtr<plat::com::IConnectionPoint> m_eventPoint;
    HWND m_siteWindow = 0;
    HWND m_inPlaceWindow = 0;
};

} // namespace host
