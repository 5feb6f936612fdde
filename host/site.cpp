// Sites and extenders: what one control on a form sees of its container.

#include "host/site.h"

#include "host/form.h"
#include "platform/com/dispatch.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/reflect.h"
#include "platform/ui/window.h"

#include <cmath>

namespace host {

using namespace plat::com;
using plat::LPARAM;
using plat::LRESULT;
using plat::Rect;
using plat::UINT;
using plat::WPARAM;

namespace {

constexpr char kSiteClass[] = "QuillonSite";
constexpr std::uint32_t kSimpleFrame = 0x10000;   // misc status: the control holds other controls
constexpr std::uint32_t kInvisibleAtRunTime = 0x400; // misc status: no window to show at run time

void registerSiteClass(plat::WNDPROC proc) {
    // The static flag limits registration to one attempt per process.
    static bool done = false;
    if (done) return;
    plat::WNDCLASS wc;
    wc.style = plat::CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = kSiteClass;
    plat::registerClass(wc);
    done = true;
}

} // namespace

// Hears the control's events (as a dispatch sink on its event interface) and its property changes.
class Site::Sink final : public Object<IDispatch, IPropertyNotifySink> {
public:
    // The sink holds a raw back pointer; detach() clears it so calls arriving after Site::detach
    // do nothing.
    explicit Sink(Site& site) : m_site(&site) {}
    void detach() { m_site = nullptr; }

    HRESULT getIDsOfNames(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT invoke(DISPID id, WORD, std::span<Variant> args, Variant*, ExcepInfo* ex) override {
        // Events are dropped with S_OK when no site or control is left, when the DISPID names no
        // event in the class info, or when no host callbacks are installed.
        if (!m_site || !m_site->control()) return S_OK;
        const ClassInfo* cls = m_site->control()->typeInfo();
        const MemberInfo* event = cls ? cls->findEvent(id) : nullptr;
        HostCallbacks* cb = hostCallbacks();
        if (!event || !cb) return S_OK;
        // keep holds a reference so a handler that removes the control cannot free the site while
        // this call still uses it.
        RefPtr<Site> keep(m_site);
        try {
            cb->controlEvent(*m_site, *event, args);
        } catch (const DispException& e) {
            if (ex) *ex = e.toExcepInfo();
            return DISP_E_EXCEPTION;
        }
        return S_OK;
    }
    const ClassInfo* typeInfo() override { return nullptr; }

    void onChanged(DISPID) override {
        // Any property change reported by the control marks the form dirty.
        if (m_site) m_site->form().setDirty(true);
    }
    bool onRequestEdit(DISPID) override { return true; }

private:
    Site* m_site;
};

// ---------------------------------------------------------------------------------------------------
// Extender
// ---------------------------------------------------------------------------------------------------

Site& Extender::live() {
    // Raises 91 once the site is gone or no longer alive, so an extender held after its control
    // was removed raises instead of reaching it.
    if (!m_site || !m_site->alive()) throw DispException(91, "Object variable not set: the control was removed from its form");
    return *m_site;
}

std::string Extender::name() { return live().name(); }
std::int16_t Extender::index() { return static_cast<std::int16_t>(live().index()); }
float Extender::left() { return live().left; }
float Extender::top() { return live().top; }
float Extender::width() { return live().width; }
float Extender::height() { return live().height; }

namespace {
float checkedSize(float twips) {
    // Sizes must lie in 0 to 1e7 twips. NaN fails !(>= 0), so -1 and NaN both raise.
    if (!(twips >= 0) || twips > 1e7f) raise(plat::com::HostError::InvalidPropertyValue);
    return twips;
}
float checkedPos(float twips) {
    // Positions must lie strictly between -1e7 and 1e7 twips; NaN fails as well.
    if (!(twips > -1e7f && twips < 1e7f)) raise(plat::com::HostError::InvalidPropertyValue);
    return twips;
}
} // namespace

// Each geometry setter stores the checked value, repositions the control through placeSite, then
// marks the form dirty.
void Extender::setLeft(float v) { auto& s = live(); s.left = checkedPos(v); s.form().placeSite(s); s.form().setDirty(true); }
void Extender::setTop(float v) { auto& s = live(); s.top = checkedPos(v); s.form().placeSite(s); s.form().setDirty(true); }
void Extender::setWidth(float v) { auto& s = live(); s.width = checkedSize(v); s.form().placeSite(s); s.form().setDirty(true); }
void Extender::setHeight(float v) { auto& s = live(); s.height = checkedSize(v); s.form().placeSite(s); s.form().setDirty(true); }
bool Extender::visible() { return live().visibleFlag; }
void Extender::setVisible(bool v) {
    auto& s = live();
    s.visibleFlag = v;
    s.form().placeSite(s);
    s.form().setDirty(true);
}
bool Extender::tabStop() { return live().tabStopFlag; }
// TabStop and Tag only mark the form dirty; they need no placement.
void Extender::setTabStop(bool v) { live().tabStopFlag = v; live().form().setDirty(true); }
std::string Extender::tag() { return live().tagText; }
void Extender::setTag(std::string v) { live().tagText = std::move(v); live().form().setDirty(true); }

// The object the control sits on: its container control, or the form for a control placed on it.
RefPtr<IDispatch> Extender::parent() {
    auto& s = live();
    // A container whose site is no longer alive is skipped, and the form is returned instead.
    if (Site* c = s.containerSite(); c && c->alive()) return RefPtr<IDispatch>(c->control());
    return RefPtr<IDispatch>(static_cast<IDispatch*>(&s.form()));
}

std::int32_t Extender::hWnd() { return static_cast<std::int32_t>(live().window()); }

HRESULT Extender::enumControls(DWORD oleContF, DWORD which, std::vector<RefPtr<IUnknown>>& out) {
    // This HRESULT method reports a removed site as E_UNEXPECTED instead of raising 91.
    if (!m_site || !m_site->alive()) return E_UNEXPECTED;
    return m_site->form().enumControlsFor(m_site, oleContF, which, out);
}

void* Extender::queryOther(const plat::com::Guid& iid) {
    if (iid == IVBGetControl::IID) return static_cast<IVBGetControl*>(this);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Site
// ---------------------------------------------------------------------------------------------------

Site::Site(Form& form, Site* container, std::string progId, std::string name, int index)
    : m_form(&form), m_container(container), m_progId(std::move(progId)), m_name(std::move(name)), m_index(index) {
    // The extender exists from construction, before any control is attached.
    m_extender = RefPtr<Extender>(new Extender(*this));
}

Site::~Site() { detach(); }

void Site::attach(RefPtr<IDispatch> control, PropertyBag* persisted) {
    // The client site is set before load, and events are frozen only for load or initNew. Property
    // notifications are advised only after a successful load, so loading does not mark the form
    // dirty.
    m_control = std::move(control);
    m_object = plat::com::queryInterface<IControlObject>(m_control);
    m_sink = RefPtr<Sink>(new Sink(*this));
    if (m_object) {
        m_object->setClientSite(RefPtr<IControlSite>(this));
        // Events stay frozen while the control loads: a handler must not see a half-loaded form.
        m_object->freezeEvents(true);
        ExcepInfo ex;
        // Without a persisted bag the control starts fresh through initNew, taken as success.
        const HRESULT h = persisted ? m_object->load(*persisted, &ex) : (m_object->initNew(), S_OK);
        m_object->freezeEvents(false);
        // On failure detach undoes the client site and sink. The error uses the control's number
        // or 5, and its description or a generic text.
        if (FAILED(h)) {
            detach();
            throw DispException(ex.number() ? ex.number() : 5, ex.description.empty() ? "the control failed to load" : ex.description);
        }
        m_notifyCookie = m_object->advisePropertyNotify(RefPtr<IPropertyNotifySink>(static_cast<IPropertyNotifySink*>(m_sink.get())));
    }
    // Events connect through the class's events IID. A control without class info or that
    // connection point gets no event sink.
    if (auto cpc = plat::com::queryInterface<IConnectionPointContainer>(m_control)) {
        const ClassInfo* cls = m_control->typeInfo();
        if (cls) m_eventPoint = cpc->findConnectionPoint(cls->eventsIid);
        if (m_eventPoint) m_eventPoint->advise(RefPtr<IDispatch>(static_cast<IDispatch*>(m_sink.get())), m_eventCookie);
    }
}

void Site::detach() {
    // Teardown runs in reverse: events and notifications are unadvised, the sink is cut off so
    // stray calls are ignored, the site window goes, the control is deactivated and loses its
    // client site, and the references are released last.
    if (m_eventPoint && m_eventCookie) m_eventPoint->unadvise(m_eventCookie);
    m_eventPoint.reset();
    m_eventCookie = 0;
    if (m_object && m_notifyCookie) m_object->unadvisePropertyNotify(m_notifyCookie);
    m_notifyCookie = 0;
    if (m_sink) m_sink->detach();
    m_sink.reset();
    destroySiteWindow();
    if (m_object) {
        m_object->inPlaceDeactivate();
        m_object->setClientSite(nullptr);
    }
    m_object.reset();
    m_control.reset();
}

bool Site::ambient(DISPID id, Variant& out) {
    switch (id) {
    // UserMode is the inverse of design mode.
    case DISPID_AMBIENT_USERMODE: out = Variant(!m_form->designMode()); return true;
    case DISPID_AMBIENT_DISPLAYNAME: out = Variant(m_name); return true;
    case DISPID_AMBIENT_BACKCOLOR: {
        // Inside a container control, the container's own back colour is what shows around it.
        if (m_container && m_container->control()) {
            try {
                out = dispGet(*m_container->control(), "BackColor");
                return true;
            } catch (const DispException&) {
            }
        }
        out = Variant(static_cast<std::int32_t>(m_form->backColor()));
        return true;
    }
    case DISPID_AMBIENT_FORECOLOR: out = Variant(static_cast<std::int32_t>(m_form->foreColor())); return true;
    case DISPID_AMBIENT_FONT: {
        auto f = m_form->font();
        // Returns false when the form has no font.
        out = f ? Variant(plat::com::queryInterface<IDispatch>(f)) : Variant();
        return static_cast<bool>(f);
    }
    case DISPID_AMBIENT_LOCALEID: out = Variant(static_cast<std::int32_t>(0x0409)); return true;
    case DISPID_AMBIENT_SCALEUNITS: out = Variant("Twip"); return true;
    case DISPID_AMBIENT_TEXTALIGN: out = Variant(std::int16_t{0}); return true;
    case DISPID_AMBIENT_MESSAGEREFLECT: out = Variant(true); return true; // the form reflects (Form::windowProc)
    // UIDead is true while a modal dialog runs on the form.
    case DISPID_AMBIENT_UIDEAD: out = Variant(m_form->modalDepth() > 0); return true;
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING: out = Variant(m_form->designMode()); return true;
    case DISPID_AMBIENT_DISPLAYASDEFAULT: out = Variant(false); return true;
    case DISPID_AMBIENT_SUPPORTSMNEMONICS: out = Variant(true); return true;
    case DISPID_AMBIENT_AUTOCLIP: out = Variant(true); return true;
    case DISPID_AMBIENT_APPEARANCE: out = Variant(std::int16_t{1}); return true;
    default: return false;
    }
}

RefPtr<IDispatch> Site::extender() { return RefPtr<IDispatch>(static_cast<IDispatch*>(static_cast<DispatchObject*>(m_extender.get()))); }

RefPtr<IUnknown> Site::container() { return RefPtr<IUnknown>(static_cast<IDispatch*>(m_form)); }

void Site::invalidate(const Rect* rect, bool erase) {
    if (const HWND w = window()) plat::invalidateRect(w, rect, erase);
}

void Site::onModalDialog(bool starting) { m_form->modalDialog(starting); }

HRESULT Site::queryService(const plat::com::Guid& service, void** out) { return m_form->queryService(service, out); }

// Control-array members carry their index, so Text1 at index 2 gives "Text1(2)"; a negative index
// gives the bare name.
std::string Site::key() const { return m_index >= 0 ? m_name + "(" + std::to_string(m_index) + ")" : m_name; }

bool Site::isContainer() const {
    const ClassInfo* cls = m_control ? m_control->typeInfo() : nullptr;
    return cls && (cls->miscStatus & kSimpleFrame) != 0;
}

bool Site::invisibleAtRunTime() const {
    const ClassInfo* cls = m_control ? m_control->typeInfo() : nullptr;
    return cls && (cls->miscStatus & kInvisibleAtRunTime) != 0;
}

HWND Site::ownWindow() const {
    if (!m_control) return 0;
    // An in-place window is kept only while it is still a window. It is the fallback when the hWnd
    // property fails or is not an integer.
    const HWND inPlace = plat::isWindow(m_inPlaceWindow) ? m_inPlaceWindow : 0;
    Variant v;
    ExcepInfo ex;
    if (FAILED(m_control->invoke(DISPID_HWND, DISPATCH_PROPERTYGET, {}, &v, &ex))) return inPlace;
    Variant l;
    if (FAILED(v.tryChangeType(VT_I4, l))) return inPlace;
    const auto h = static_cast<HWND>(l.i4());
    // A handle that is not a window yields 0, not the in-place window.
    return plat::isWindow(h) ? h : 0;
}

HWND Site::window() const {
    // The control's own window wins; windowless controls use the site window.
    if (const HWND own = ownWindow()) return own;
    return m_siteWindow;
}

Rect Site::pixelRect() const {
    const int tx = twipsPerPixelX(), ty = twipsPerPixelY();
    // Twips convert to rounded pixels: at 15 twips per pixel, a left of 1440 gives 96 and a width
    // of 100 gives 7 (6.67 rounded).
    auto px = [](float twips, int per) { return static_cast<int>(std::lround(twips / static_cast<float>(per))); };
    const int l = px(left, tx), t = px(top, ty);
    return Rect{l, t, l + px(width, tx), t + px(height, ty)};
}

void Site::createSiteWindow(HWND parent) {
    registerSiteClass(&Site::siteWindowProc);
    const Rect r = pixelRect();
    // The window is created without WS_VISIBLE. The site is stored as a window property, which
    // siteWindowProc reads back.
    m_siteWindow = plat::createWindowEx(0, kSiteClass, m_name, plat::WS_CHILD | plat::WS_CLIPSIBLINGS, r.left, r.top,
                                        r.width(), r.height(), parent, 0, this);
    if (m_siteWindow) plat::setProp(m_siteWindow, "QuillonSite", this);
}

void Site::destroySiteWindow() {
    if (m_siteWindow) {
        // The property is removed before destruction, so messages sent while the window dies find
        // no site.
        plat::removeProp(m_siteWindow, "QuillonSite");
        plat::destroyWindow(m_siteWindow);
    }
    m_siteWindow = 0;
}

void Site::ambientChanged(DISPID id) {
    if (m_object) m_object->ambientPropertyChanged(id);
    invalidate(nullptr, true);
}

HRESULT Site::saveControl(PropertyBag& bag, bool clearDirty, ExcepInfo& ex) {
    if (!m_object) return S_OK;
    return m_object->save(bag, clearDirty, &ex);
}

LRESULT Site::siteWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before the property is set, or after it is removed, skip the site
    // handling and go straight to reflection and default processing.
    auto* site = static_cast<Site*>(plat::getProp(hwnd, "QuillonSite"));
    if (site && msg == plat::WM_PAINT) {
        site->paintSiteWindow();
        return 0;
    }
    // Erasing is skipped because painting fills the whole client area itself.
    if (site && msg == plat::WM_ERASEBKGND) return 1;
    // At run time a left click gives the site window focus; in design mode it does not.
    if (site && msg == plat::WM_LBUTTONDOWN && !site->form().designMode()) plat::setFocus(hwnd);
    // A site window holding other controls' windows reflects their messages as the form does.
    if (plat::LRESULT reflected = 0; plat::reflectMessage(hwnd, msg, wParam, lParam, reflected)) return reflected;
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

// A control without a window of its own draws itself into the site window's context; in design mode
// the host adds its name, so an empty-looking control can still be found on the form.
void Site::paintSiteWindow() {
    plat::PAINTSTRUCT ps;
    if (!plat::beginPaint(m_siteWindow, ps)) return;
    Rect client;
    plat::getClientRect(m_siteWindow, client);
    // Without a drawing context nothing is drawn, but endPaint still runs to close the paint
    // cycle.
    if (!ps.hdc.isNull()) {
        plat::Dc& dc = ps.hdc.dc();
        if (m_object) {
            m_object->draw(dc, client);
        } else {
            dc.fillRect(client, plat::Brush(plat::translateColor(m_form->backColor())));
        }
        // In design mode a frame in a system colour and the centred key are drawn over the
        // control.
        if (m_form->designMode()) {
            dc.frameRect(client, plat::Brush(plat::translateColor(0x80000010)));
            Rect text = client;
            dc.setBkMode(plat::TRANSPARENT);
            dc.setTextColor(plat::translateColor(m_form->foreColor()));
            dc.drawText(key(), text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        }
    }
    plat::endPaint(m_siteWindow, ps);
}

} // namespace host
