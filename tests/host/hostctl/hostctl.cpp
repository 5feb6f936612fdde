// The host's own test control: a control with a window of its own (so real input reaches it), a shape
// and caption it paints, the stock mouse and key events, and room for other controls inside it (it is
// a simple frame). It finds its parent window the way controls find their form: through the
// container's dispatch "hWnd".

#include <array>

#include "platform/com/binding.h"
#include "platform/com/control/control_base.h"
#include "platform/com/control/stock.h"
#include "platform/com/server.h"
#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

namespace {

using namespace plat::com;
using plat::DWORD;
using plat::HWND;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

// The library, the dispatch and events interfaces and the class all share the GUID tail and differ
// only in the first group.
constexpr TypeLibInfo kTypeLib{"QHOSTCTLLib", guid("{7D3B2A40-6E1F-4C8A-9B2D-1E0F3A4B5C60}"), 1, 0, "Host test control library"};

// The numbers are what Shape stores and what onDraw tests: 1 draws an ellipse, 2 a rounded
// rectangle, and anything else a rectangle.
constexpr EnumValue kShapeValues[] = {
    {"hcRectangle", 0, "Rectangle"},
    {"hcEllipse", 1, "Ellipse"},
    {"hcRoundRect", 2, "Rounded rectangle"},
};
constexpr EnumInfo kShapeEnum{"HostShapeConstants", kShapeValues};
constexpr const EnumInfo* kEnums[] = {&kShapeEnum};
constexpr char kClassName[] = "QHostCtl";

// A key is down when getKeyState returns a negative value. Shift adds 1, Control 2 and Alt 4, so
// Shift+Control gives 3, the mask the stock mouse and key events take.
std::int16_t currentShift() {
    std::int16_t s = 0;
    if (plat::getKeyState(plat::VK_SHIFT) < 0) s |= 1;
    if (plat::getKeyState(plat::VK_CONTROL) < 0) s |= 2;
    if (plat::getKeyState(plat::VK_MENU) < 0) s |= 4;
    return s;
}

// A windowed control when its container exposes an "hWnd", and drawn by the host otherwise. Its
// state is four fields; only Shape, Value and Typed are saved with the form.
class HostCtl : public ControlBase {
public:
    static const ClassInfo& classInfoOf();
    const ClassInfo& classInfo() const override { return classInfoOf(); }
    ~HostCtl() override { destroyWindow(); }

    // The window lives exactly as long as a site is set: a null site tears it down.
    void setClientSite(RefPtr<IControlSite> site) override {
        ControlBase::setClientSite(site);
        if (site) createWindow(site);
        else destroyWindow();
    }

    std::int32_t clicks() { return m_clicks; }
    std::int16_t shape() { return m_shape; }
    void setShape(std::int16_t s) {
        // Values outside the shape enum are refused before anything changes. The number passed to
        // propertyChanged is the member's dispatch id in kMembers.
        if (!kShapeEnum.find(s)) raise(HostError::InvalidPropertyValue);
        m_shape = s;
        propertyChanged(2);
    }
    std::int32_t value() { return m_value; }
    void setValue(std::int32_t v) {
        m_value = v;
        propertyChanged(3);
    }
    std::string typed() { return m_typed; }
    void setTyped(std::string t) {
        m_typed = std::move(t);
        propertyChanged(4);
    }

    // The host file service: Typed as a 16-bit length and its bytes, at the file's current position.
    void saveTo(std::int32_t file) {
        auto service = hostFileService(clientSite().get());
        if (!service) throw DispException(5, "no host file service");
        // The length is written low byte first, so a 300-character Typed gives {44, 1}.
        const std::uint8_t len[2] = {static_cast<std::uint8_t>(m_typed.size()), static_cast<std::uint8_t>(m_typed.size() >> 8)};
        std::int32_t r = service->writeBytes(static_cast<std::int16_t>(file), len, 2);
        // The bytes are written only if the length went out. Any non-zero service result is raised
        // as a dispatch error carrying that number.
        if (r == 0) r = service->writeBytes(static_cast<std::int16_t>(file), reinterpret_cast<const std::uint8_t*>(m_typed.data()), static_cast<std::uint16_t>(m_typed.size()));
        if (r != 0) throw DispException(static_cast<int>(r), "host file service failed");
    }
    void loadFrom(std::int32_t file) {
        auto service = hostFileService(clientSite().get());
        if (!service) throw DispException(5, "no host file service");
        std::uint8_t len[2];
        std::int32_t r = service->readBytes(static_cast<std::int16_t>(file), len, 2);
        // The length is rebuilt low byte first: {44, 1} gives 44 + 256 = 300.
        std::string text(static_cast<std::size_t>(len[0] | len[1] << 8), '\0');
        // A zero length skips the second read, so an empty Typed reads back as empty.
        if (r == 0 && !text.empty()) r = service->readBytes(static_cast<std::int16_t>(file), reinterpret_cast<std::uint8_t*>(text.data()), static_cast<std::uint16_t>(text.size()));
        if (r != 0) throw DispException(static_cast<int>(r), "host file service failed");
        // Going through setTyped reports the property change just as a script assignment would.
        setTyped(text);
    }
    // The read half of SaveTo and LoadFrom: reading either one raises the write-only error.
    std::int32_t noRead() { raise(HostError::PropertyWriteOnly); }

    // What a control can learn of its form through the container: its siblings (control
    // enumeration), the container's back colour (property -501 of the container) and the keys of the
    // form's objects (extender Name, plus "(Index)" for array elements).
    std::string neighbours() { return names(GC_WCH_SIBLING); }
    std::string contained() { return names(GC_WCH_CONTAINED); }
    // Takes the last control found under GC_WCH_CONTAINER and reads its property -501 through
    // IDispatch. Any missing interface, failed call or empty list gives -1.
    std::int32_t containerColor() {
        std::vector<RefPtr<IUnknown>> found;
        auto get = getControl();
        if (!get || FAILED(get->enumControls(OLECONTF_EMBEDDINGS | OLECONTF_OTHERS, GC_WCH_CONTAINER, found)) || found.empty()) return -1;
        Variant v;
        ExcepInfo ex;
        auto d = plat::com::queryInterface<IDispatch>(found.back());
        if (!d || FAILED(d->invoke(-501, DISPATCH_PROPERTYGET, {}, &v, &ex))) return -1;
        return v.changeType(VT_I4).i4();
    }
    // Joins the key of each embedded object the container holds, separated by commas. A site
    // without such a container gives "?".
    std::string keys() {
        auto site = clientSite();
        auto objects = site ? plat::com::queryInterface<IObjectContainer>(site->container()) : nullptr;
        if (!objects) return "?";
        std::string out;
        for (const auto& o : objects->enumObjects(OLECONTF_EMBEDDINGS)) out += (out.empty() ? "" : ",") + keyOf(o);
        return out;
    }

protected:
    // A new control starts with shape 0, value 0, nothing typed and the ambient display name as
    // its caption. It is then marked unmodified so a fresh control is not counted as a change.
    void onResetState() override {
        ControlBase::onResetState();
        m_shape = 0;
        m_value = 0;
        m_typed.clear();
        setText(ambientDisplayName());
        setModifiedFlag(false);
    }
    // The defaults given here match the reset values, so a freshly reset control saves none of
    // these three.
    void doPropExchange(PropExchange& px) override {
        ControlBase::doPropExchange(px);
        px.pxShort("Shape", m_shape, std::int16_t{0});
        px.pxLong("Value", m_value, 0);
        px.pxString("Typed", m_typed, std::string_view{});
    }
    // Colour 0x00FFFF is yellow as a COLORREF. A negative odd value gives a non-zero remainder
    // too, so it also fills yellow. The shape is inset 2 pixels, and the caption is drawn with ":
    // " and Typed when Typed is not empty.
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect&) override {
        dc.fillRect(bounds, plat::Brush(plat::translateColor(backColor())));
        const plat::COLORREF fore = plat::translateColor(foreColor());
        auto pen = dc.select(plat::Pen(plat::PS_SOLID, 1, fore));
        auto brush = dc.select(plat::Brush(plat::translateColor(m_value % 2 ? 0x00FFFF : 0xFFFFFF)));
        plat::Rect inner{bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.bottom - 2};
        if (m_shape == 1) dc.ellipse(inner);
        else if (m_shape == 2) dc.roundRect(inner, {12, 12});
        else dc.rectangle(inner);
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(fore);
        plat::Rect text = inner;
        dc.drawText(text_() + (m_typed.empty() ? "" : ": " + m_typed), text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        // The focus rectangle appears only when this control's own window has focus, never when
        // the host draws it.
        if (m_hWnd && plat::getFocus() == m_hWnd) dc.drawFocusRect(inner);
    }
    // Each appearance change repaints the control.
    void onTextChanged() override { invalidateControl(); }
    void onBackColorChanged() override { invalidateControl(); }
    void onForeColorChanged() override { invalidateControl(); }

private:
    std::string text_() { return text(); }

    // Control enumeration goes through the extender the site supplies, not through the site
    // itself.
    RefPtr<IVBGetControl> getControl() {
        auto site = clientSite();
        return site ? plat::com::queryInterface<IVBGetControl>(site->extender()) : nullptr;
    }
    // Builds a key from the extender's Name and Index: Name "X" with Index 1 gives "X(1)", and a
    // negative Index gives just "X". An object with no reachable extender gives "?".
    static std::string keyOf(const RefPtr<IUnknown>& o) {
        auto ctl = plat::com::queryInterface<IControlObject>(o);
        auto site = ctl ? ctl->clientSite() : nullptr;
        auto ext = site ? site->extender() : nullptr;
        if (!ext) return "?";
        std::string key = dispGet(*ext, "Name").str();
        const auto index = dispGet(*ext, "Index").changeType(VT_I4).i4();
        return index >= 0 ? key + "(" + std::to_string(index) + ")" : key;
    }
    // Any missing interface or failed enumeration gives "?". An empty enumeration gives "".
    std::string names(DWORD which) {
        std::vector<RefPtr<IUnknown>> found;
        auto get = getControl();
        if (!get || FAILED(get->enumControls(OLECONTF_EMBEDDINGS, which, found))) return "?";
        std::string out;
        for (const auto& o : found) out += (out.empty() ? "" : ",") + keyOf(o);
        return out;
    }

    // The window class is registered once per process, guarded by a static flag. The parent comes
    // from the container's dispatch "hWnd", and a DispException leaves the parent at 0.
    void createWindow(const RefPtr<IControlSite>& site) {
        if (m_hWnd) return;
        static bool registered = false;
        if (!registered) {
            plat::WNDCLASS wc;
            wc.style = plat::CS_DBLCLKS;
            wc.lpfnWndProc = &HostCtl::windowProc;
            wc.lpszClassName = kClassName;
            plat::registerClass(wc);
            registered = true;
        }
        HWND parent = 0;
        if (auto container = plat::com::queryInterface<IDispatch>(site->container())) {
            try {
                parent = static_cast<HWND>(dispGet(*container, "hWnd").changeType(VT_I4).i4());
            } catch (const DispException&) {
            }
        }
        if (!parent) return;   // no window to live in: the host draws us instead
        // The window starts 10 by 10 at the origin. The property stored with it is how windowProc
        // finds this object.
        m_hWnd = plat::createWindowEx(0, kClassName, "", plat::WS_CHILD | plat::WS_CLIPCHILDREN | plat::WS_CLIPSIBLINGS, 0, 0, 10, 10, parent, 0, nullptr);
        if (m_hWnd) plat::setProp(m_hWnd, "QHostCtl", this);
    }
    // m_hWnd is cleared and the property removed before destroying the window, so messages sent
    // during destruction find no object and go to defWindowProc.
    void destroyWindow() {
        if (!m_hWnd) return;
        const HWND w = std::exchange(m_hWnd, 0);
        plat::removeProp(w, "QHostCtl");
        plat::destroyWindow(w);
    }

    // Messages for a window whose property is gone, during creation or after destroyWindow, get
    // default handling. keep holds a reference while events fire, so a handler that releases the
    // control cannot free it mid-message.
    static LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<HostCtl*>(plat::getProp(hwnd, "QHostCtl"));
        if (!self) return plat::defWindowProc(hwnd, msg, wParam, lParam);
        RefPtr<HostCtl> keep(self);
        const std::int32_t x = plat::GET_X_LPARAM(lParam), y = plat::GET_Y_LPARAM(lParam);
        switch (msg) {
        case plat::WM_PAINT: {
            plat::PAINTSTRUCT ps;
            plat::beginPaint(hwnd, ps);
            plat::Rect client;
            plat::getClientRect(hwnd, client);
            if (!ps.hdc.isNull()) self->draw(ps.hdc.dc(), client);
            plat::endPaint(hwnd, ps);
            return 0;
        }
        // Answering 1 skips background erasing; onDraw fills the whole client area itself.
        case plat::WM_ERASEBKGND: return 1;
        case plat::WM_SETFOCUS:
        // The focus rectangle depends on focus, so gaining or losing it repaints.
        case plat::WM_KILLFOCUS: plat::invalidateRect(hwnd, nullptr, false); return 0;
        case plat::WM_LBUTTONDOWN:
            // A left press takes focus so that later key messages come to this window.
            plat::setFocus(hwnd);
            self->fireMouseDown(1, currentShift(), x, y);
            return 0;
        case plat::WM_RBUTTONDOWN: self->fireMouseDown(2, currentShift(), x, y); return 0;
        // Bit 1 of wParam is the left button and bit 2 the right. Left wins when both are down,
        // giving 1 rather than 3.
        case plat::WM_MOUSEMOVE: self->fireMouseMove((wParam & 1) ? 1 : (wParam & 2) ? 2 : 0, currentShift(), x, y); return 0;
        case plat::WM_LBUTTONUP:
            self->fireMouseUp(1, currentShift(), x, y);
            // The count rises before Click fires, so a Click handler already sees the new count.
            ++self->m_clicks;
            self->fireClick();
            return 0;
        case plat::WM_RBUTTONUP: self->fireMouseUp(2, currentShift(), x, y); return 0;
        // Double-click messages arrive only because the class was registered with CS_DBLCLKS.
        case plat::WM_LBUTTONDBLCLK: self->fireDblClick(); return 0;
        case plat::WM_KEYDOWN: {
            auto code = static_cast<std::int16_t>(wParam);
            self->fireKeyDown(&code, currentShift());
            return 0;
        }
        case plat::WM_KEYUP: {
            auto code = static_cast<std::int16_t>(wParam);
            self->fireKeyUp(&code, currentShift());
            return 0;
        }
        case plat::WM_CHAR: {
            // KeyPress may change the character, or cancel it with 0.
            auto ascii = static_cast<std::int16_t>(wParam);
            self->fireKeyPress(&ascii);
            // Only characters 1 through 127 left by KeyPress are appended. A 0 from the handler
            // drops the key, as does any value outside that range.
            if (ascii > 0 && ascii < 0x80) self->setTyped(self->m_typed + static_cast<char>(ascii));
            return 0;
        }
        default: return plat::defWindowProc(hwnd, msg, wParam, lParam);
        }
    }

public:
    // A modal dialog of the control's own ("Who"): a name field and an agree box. OK stores the name
    // into Typed and answers 1 (+ 10 when agreed); Cancel answers 2.
    std::int32_t askName() {
        // Positions and sizes are in dialog units, and the edit starts with the current Typed. Ids
        // 11 and 12 are what the handler reads back.
        plat::DialogTemplate t;
        t.caption = "Who";
        t.style |= plat::DS_CENTER;
        t.cx = 160;
        t.cy = 70;
        t.items = {
            {"STATIC", "&Name:", 10, "", plat::SS_LEFT, 5, 7, 30, 10},
            {"EDIT", m_typed, 11, "name", plat::WS_TABSTOP | plat::WS_BORDER | plat::ES_AUTOHSCROLL, 40, 5, 110, 12},
            {"BUTTON", "&Agree", 12, "agree", plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP, 40, 22, 80, 10},
            {"BUTTON", "OK", plat::IDOK, "", plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP, 50, 50, 50, 14},
            {"BUTTON", "Cancel", plat::IDCANCEL, "", plat::BS_PUSHBUTTON | plat::WS_TABSTOP, 105, 50, 50, 14},
        };
        // The dialog is owned by the control's top-level window so that it is modal against the
        // form. Without a window it has no owner.
        const HWND owner = m_hWnd ? plat::getAncestorTopLevel(m_hWnd) : 0;
        return static_cast<std::int32_t>(plat::dialogBox(t, owner, [this](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
            // Answering true to WM_INITDIALOG lets the default focus go to the first tab stop.
            // Other non-command messages go unhandled.
            if (msg != plat::WM_COMMAND) return msg == plat::WM_INITDIALOG;
            const int id = plat::LOWORD(static_cast<plat::DWORD>(wParam));
            if (id == plat::IDOK) {
                setTyped(plat::getDlgItemText(dlg, 11));
                // The result is 1, or 11 when the agree box is ticked. Typed is stored before the
                // dialog closes.
                plat::endDialog(dlg, 1 + (plat::isDlgButtonChecked(dlg, 12) == plat::BST_CHECKED ? 10 : 0));
            } else if (id == plat::IDCANCEL) {
                plat::endDialog(dlg, 2);
            }
            return plat::TRUE;
        }));
    }

private:
    // Not exchanged and not reset, so the count spans the control's whole life.
    std::int32_t m_clicks = 0;
    std::int16_t m_shape = 0;
    std::int32_t m_value = 0;
    std::string m_typed;
};

// The dispatch ids 2, 3 and 4 here must match the numbers the setters pass to propertyChanged.
// SaveTo and LoadFrom pair a refusing getter with a setter that does the work.
constexpr MemberInfo kMembers[] = {
    stock::BackColor, stock::ForeColor, stock::Font, stock::Enabled, stock::Caption, stock::HWnd, stock::Refresh,
    Member::property("Clicks", 1, Type::Long, propGet<&HostCtl::clicks>(), "Left clicks so far"),
    Member::property("Shape", 2, Type::Short, prop<&HostCtl::shape, &HostCtl::setShape>(), "What is drawn", &kShapeEnum),
    Member::property("Value", 3, Type::Long, prop<&HostCtl::value, &HostCtl::setValue>(), "Odd values fill yellow"),
    Member::property("Typed", 4, Type::String, prop<&HostCtl::typed, &HostCtl::setTyped>(), "Characters typed into it"),
    Member::property("SaveTo", 5, Type::Long, prop<&HostCtl::noRead, &HostCtl::saveTo>(), "Writes Typed to a file number"),
    Member::property("LoadFrom", 6, Type::Long, prop<&HostCtl::noRead, &HostCtl::loadFrom>(), "Reads Typed from a file number"),
    Member::property("Neighbours", 7, Type::String, propGet<&HostCtl::neighbours>(), "Keys of the sibling controls"),
    Member::property("Contained", 8, Type::String, propGet<&HostCtl::contained>(), "Keys of the controls inside"),
    Member::property("ContainerColor", 9, Type::Color, propGet<&HostCtl::containerColor>(), "BackColor of the container"),
    Member::property("Keys", 10, Type::String, propGet<&HostCtl::keys>(), "Keys of the form's objects"),
    Member::method("AskName", 11, Type::Long, {}, call<&HostCtl::askName>(), "Asks a name in a modal dialog"),
};

// Only stock events are declared, and windowProc fires each of them.
constexpr MemberInfo kEvents[] = {
    stock::Click, stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp,
    stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// The ids of the library, interfaces and class must differ from those of every other control in
// the host.
constexpr ClassInfo kClass{
    .name = "HostCtl",
    .clsid = guid("{7D3B2A43-6E1F-4C8A-9B2D-1E0F3A4B5C60}"),
    .progId = "QHOSTCTL.HostCtlCtrl.1",
    .typeName = "Host test control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DHostCtl",
    .dispatchIid = guid("{7D3B2A41-6E1F-4C8A-9B2D-1E0F3A4B5C60}"),
    .eventsName = "_DHostCtlEvents",
    .eventsIid = guid("{7D3B2A42-6E1F-4C8A-9B2D-1E0F3A4B5C60}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x30191,
    .toolboxBitmap = 0,
    .control = true,
    .pages = {},
    .help = "Windowed test control of the host",
};

// Returns the single static description shared by every instance.
const ClassInfo& HostCtl::classInfoOf() { return kClass; }

} // namespace

// The module server is built on the first call and then reused. It serves HostCtl as its one
// class, under the library described above.
plat::com::ModuleServer& quillonModuleServer() {
    static plat::com::ModuleServer server(kTypeLib, {plat::com::serverClass<HostCtl>()});
    return server;
}

#include "platform/com/module_entry.h"
