// Forms: the container window, its controls, their persistence, enumeration and keyboard handling.
//
// Sections: module registration and object creation · the form's member table · life (window,
// painting, closing, capture) · properties · controls (add, remove, find, placement) · form files
// (build from a file, save to one) · enumeration and host services · keyboard (pre-translation, Tab).

#include "host/form.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "host/site.h"
#include "platform/com/binding.h"
#include "platform/com/server.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/res/module.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"
#include "platform/ui/reflect.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

namespace host {

using namespace plat::com;
using plat::LPARAM;
using plat::LRESULT;
using plat::Rect;
using plat::UINT;
using plat::WPARAM;

namespace {

// Without callbacks, close() always goes ahead and readBytes/writeBytes return 52.
HostCallbacks* g_callbacks = nullptr;
// Holds raw pointers: create() adds a form once its window exists, and the destructor removes it.
std::vector<Form*> g_forms;
constexpr char kFormClass[] = "QuillonForm";

// The per-site values that the host keeps itself: they are never passed to the control's bag on
// load, and control properties with these names are dropped on save.
const std::set<std::string, std::less<>> kExtenderNames = {"Index", "Left", "Top", "Width", "Height", "Visible", "TabStop", "Tag"};

// The set orders names case-sensitively, so a lookup with find could miss "left"; a linear scan
// with equalsIgnoreCase is used instead.
bool isExtenderName(std::string_view n) {
    for (const auto& e : kExtenderNames) {
        if (equalsIgnoreCase(e, n)) return true;
    }
    return false;
}

// Accepts 1 to 255 ASCII characters: a letter or underscore first, then letters, digits or
// underscores, so "_a1" passes while "1a" and "a-b" fail.
bool validName(std::string_view s) {
    if (s.empty() || s.size() > 255) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s.front())) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// A bag that remembers which names the control asked for, so names it never reads can be reported.
class TrackingBag final : public PropertyBag {
public:
    // Only names that the bag holds are recorded; asking for a name that is absent marks nothing.
    const BagValue* read(std::string_view name) const override {
        const BagValue* v = m_bag.read(name);
        if (v) {
            std::string lower;
            // Names are kept lower-case so that a control reading "caption" counts for a file key
            // "Caption".
            for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            m_read.insert(lower);
        }
        return v;
    }
    void write(std::string_view name, BagValue value) override { m_bag.write(name, std::move(value)); }
    bool wasRead(std::string_view name) const {
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return m_read.count(lower) != 0;
    }

private:
    MemoryPropertyBag m_bag;
    mutable std::set<std::string> m_read;
};

// A Single is taken as it is, and any other kind goes through the bag's conversion to Single; when
// that fails, ok is false and 0 is returned.
float numberOf(const BagValue& v, bool& ok) {
    ok = true;
    if (v.kind == BagKind::Single) return v.single;
    if (auto s = v.as(BagKind::Single)) return s->single;
    ok = false;
    return 0;
}

BagValue twipsValue(float v) {
    // Whole numbers are written as Long, so the file holds 1200 rather than 1200.0; 1200.5 stays a
    // Single. The 2e9 bound keeps the int32 cast in range.
    if (v == std::floor(v) && std::fabs(v) < 2e9f) return BagValue::ofLong(static_cast<std::int32_t>(v));
    return BagValue::ofSingle(v);
}

// Every module in the module path registered once, the first time an identifier is not known.
bool registerModulesOnce() {
    // The static flag makes this run once per process; later calls return false, so
    // createControlObject retries only on the first miss.
    static bool done = false;
    if (done) return false;
    done = true;
    bool any = false;
    for (const auto& dir : modulePath()) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() == ".so") files.push_back(entry.path());
        }
        // Sorting fixes the order in which modules register, whatever order the directory lists
        // them in.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const auto module = plat::res::loadLibrary(f.string());
            // Modules that fail to load are skipped silently here; ToolboxWindow::failedModules
            // reports them.
            if (!module) continue;
            if (auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllRegisterServer"))) {
                // reg() is called before || any is tested, so every module's DllRegisterServer
                // runs even after one has succeeded.
                any = SUCCEEDED(reg()) || any;
            }
        }
    }
    return any;
}

} // namespace

bool registerModules() { return registerModulesOnce(); }

void setHostCallbacks(HostCallbacks* callbacks) { g_callbacks = callbacks; }
HostCallbacks* hostCallbacks() { return g_callbacks; }

std::vector<std::string> modulePath() {
    std::vector<std::string> out;
    // A non-empty QUILLON_MODULE_PATH replaces every other source; empty pieces are skipped, so
    // "a::b:" gives {"a", "b"}, and ":" gives an empty list.
    if (const char* env = std::getenv("QUILLON_MODULE_PATH"); env && *env) {
        std::string_view rest = env;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            if (colon != 0) out.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return out;
    }
    // An installed host never reaches back into the tree it was built in.
    if (auto installed = plat::res::installedModuleDir(); !installed.empty()) {
        out.push_back(std::move(installed));
        return out;
    }
#ifdef QUILLON_BUILD_MODULE_DIR
    // Reached only with no variable and no installed directory; without the build macro, the list
    // is empty.
    out.emplace_back(QUILLON_BUILD_MODULE_DIR);
#endif
    return out;
}

RefPtr<IDispatch> createControlObject(const std::string& progId) {
    RefPtr<IDispatch> obj;
    HRESULT h = createObject(progId, obj);
    // The retry happens only for the three "class not found" results, and only when the one-time
    // registration registered something.
    if ((h == CO_E_CLASSSTRING || h == REGDB_E_CLASSNOTREG || h == CO_E_DLLNOTFOUND) && registerModulesOnce()) {
        h = createObject(progId, obj);
    }
    if (SUCCEEDED(h) && obj) return obj;
    std::string why;
    switch (h) {
    case CO_E_CLASSSTRING: why = "no registered class has this programmatic identifier"; break;
    case REGDB_E_CLASSNOTREG: why = "the class is not registered"; break;
    case CO_E_DLLNOTFOUND: why = "its module cannot be loaded"; break;
    case CO_E_ERRORINDLL: why = "its module has no class objects"; break;
    default: {
        char buf[32];
        // Other failure codes are shown as eight hex digits.
        std::snprintf(buf, sizeof buf, "error 0x%08X", static_cast<unsigned>(h));
        why = buf;
    }
    }
    throw ContainerError("cannot create \"" + progId + "\": " + why);
}

// 1440 twips per inch divided by the DPI, using integer division and never below 1: 96 DPI gives
// 15 and 144 gives 10, while a DPI reading of 0 is treated as 1. Y uses the same value as X.
int twipsPerPixelX() { return std::max(1, 1440 / std::max(1, plat::screenDpi())); }
int twipsPerPixelY() { return twipsPerPixelX(); }

// ---------------------------------------------------------------------------------------------------
// Member table of the form
// ---------------------------------------------------------------------------------------------------

namespace {
// The negative ids are the standard dispatch ids of the stock properties BackColor, ForeColor,
// Font, hWnd and Enabled; Name, hWnd and Enabled have getters only.
constexpr MemberInfo kFormMembers[] = {
    Member::property("Name", 1, Type::String, propGet<&Form::name>(), "Name of the form"),
    Member::property("Caption", 2, Type::String, prop<&Form::caption, &Form::setCaption>(), "Title bar text"),
    Member::property("BackColor", -501, Type::Color, prop<&Form::backColor, &Form::setBackColor>(), "Background colour"),
    Member::property("ForeColor", -513, Type::Color, prop<&Form::foreColor, &Form::setForeColor>(), "Text colour"),
    Member::property("Font", -512, Type::Font, prop<&Form::font, &Form::setFont>(), "Font the controls take as ambient"),
    Member::property("ClientWidth", 3, Type::Single, prop<&Form::clientWidth, &Form::setClientWidth>(), "Client width, twips"),
    Member::property("ClientHeight", 4, Type::Single, prop<&Form::clientHeight, &Form::setClientHeight>(), "Client height, twips"),
    Member::property("WindowState", 5, Type::Short, prop<&Form::windowState, &Form::setWindowState>(), "0 normal, 1 minimised, 2 maximised"),
    Member::property("Visible", 6, Type::Bool, prop<&Form::visible, &Form::setVisible>(), "Shown"),
    Member::property("hWnd", -515, Type::Handle, propGet<&Form::hWndProp>(), "Window handle", nullptr, MemberNone),
    Member::property("Enabled", -514, Type::Bool, propGet<&Form::enabled>(), "False while a modal dialog of a control is up", nullptr, MemberNone),
};
constexpr TypeLibInfo kHostLib{"QuillonHostLib", guid("{A4C1E5B0-2D7F-4E61-9B3A-5F0C8D2E7A10}"), 1, 0, "Form host"};
constexpr ClassInfo kFormClassInfo{
    .name = "Form",
    .clsid = guid("{A4C1E5B1-2D7F-4E61-9B3A-5F0C8D2E7A10}"),
    .progId = "Quillon.Form",
    .typeName = "Form",
    .typeLib = &kHostLib,
    .dispatchName = "_DForm",
    .dispatchIid = guid("{A4C1E5B2-2D7F-4E61-9B3A-5F0C8D2E7A10}"),
    .members = kFormMembers,
    .help = "A form holding controls",
};
} // namespace

const ClassInfo& Form::classInfoOf() { return kFormClassInfo; }

// The form's font is the controls' ambient font: a change to the font object itself (Font.Size = 12)
// reaches them as an ambient change, as assigning a new font does.
class Form::FontSink final : public Object<IPropertyNotifySink> {
public:
    // The pointer is non-owning; detach() clears it, so a notice arriving after the form is gone
    // does nothing.
    explicit FontSink(Form& f) : m_form(&f) {}
    void detach() { m_form = nullptr; }
    void onChanged(DISPID) override {
        if (!m_form) return;
        m_form->m_dirty = true;
        // A change inside the font marks the form dirty and passes an ambient-font notice to every
        // site.
        for (auto& s : m_form->m_sites) s->ambientChanged(DISPID_AMBIENT_FONT);
    }
    bool onRequestEdit(DISPID) override { return true; }

private:
    Form* m_form;
};

// Cancels any earlier connection first, so at most one font is watched; the sink is created once
// and reused for every font.
void Form::watchFont() {
    if (m_font && m_fontCookie) m_font->unadviseChanges(m_fontCookie);
    m_fontCookie = 0;
    if (!m_fontSink) m_fontSink = RefPtr<FontSink>(new FontSink(*this));
    if (m_font) m_fontCookie = m_font->adviseChanges(RefPtr<IPropertyNotifySink>(m_fontSink.get()));
}

// ---------------------------------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------------------------------

RefPtr<Form> Form::create(const Options& options) {
    // Name and size are checked before any window exists; NaN fails the size test because every
    // comparison with it is false.
    if (!validName(options.name)) throw ContainerError("\"" + options.name + "\" is not a valid form name");
    if (!(options.width > 0 && options.width < 1e6f) || !(options.height > 0 && options.height < 1e6f)) {
        throw ContainerError("form size must be positive twips");
    }
    RefPtr<Form> f(new Form());
    f->m_name = options.name;
    // An empty caption falls back to the form's name.
    f->m_caption = options.caption.empty() ? options.name : options.caption;
    f->m_width = options.width;
    f->m_height = options.height;
    f->m_designMode = options.designMode;
    f->m_font = createFont();
    f->watchFont();
    f->createWindow();
    // The form is listed only after createWindow succeeds; if createWindow throws, the
    // destructor's erase finds nothing to remove.
    g_forms.push_back(f.get());
    return f;
}

Form::~Form() {
    // The destructor stops font notices and detaches the sink before tearing down controls and the
    // window, then removes the form from the list.
    if (m_font && m_fontCookie) m_font->unadviseChanges(m_fontCookie);
    if (m_fontSink) m_fontSink->detach();
    destroyAll();
    g_forms.erase(std::remove(g_forms.begin(), g_forms.end(), this), g_forms.end());
}

std::vector<Form*> Form::liveForms() { return g_forms; }

void Form::destroyAll() {
    // Children first, so a container control outlives the controls inside it.
    for (auto it = m_sites.rbegin(); it != m_sites.rend(); ++it) {
        (*it)->extenderObject()->detach();
        (*it)->detach();
    }
    // m_sites is cleared only after every site has been detached in reverse order.
    m_sites.clear();
    if (m_hwnd) {
        // std::exchange zeroes m_hwnd before the window is destroyed, so later calls see the form
        // as closed; removing the property makes windowProc receive a null form from then on.
        const HWND h = std::exchange(m_hwnd, 0);
        plat::removeProp(h, "QuillonForm");
        plat::destroyWindow(h);
    }
}

void Form::createWindow() {
    // The class is registered once per process; CS_DBLCLKS lets the window receive double-click
    // messages.
    static bool registered = false;
    if (!registered) {
        plat::WNDCLASS wc;
        wc.style = plat::CS_DBLCLKS;
        wc.lpfnWndProc = &Form::windowProc;
        wc.lpszClassName = kFormClass;
        plat::registerClass(wc);
        registered = true;
    }
    // Twips are rounded to pixels, so 4800 twips at 15 per pixel gives 320; the extra 16 by 40 is
    // only a first guess at the frame, which resizeToClient corrects.
    const int w = static_cast<int>(std::lround(m_width / static_cast<float>(twipsPerPixelX())));
    const int h = static_cast<int>(std::lround(m_height / static_cast<float>(twipsPerPixelY())));
    m_hwnd = plat::createWindowEx(0, kFormClass, m_caption, plat::WS_OVERLAPPEDWINDOW | plat::WS_CLIPCHILDREN, 40, 40,
                                  std::max(w, 1) + 16, std::max(h, 1) + 40, 0, 0, nullptr);
    if (!m_hwnd) throw ContainerError("cannot create the window of form \"" + m_name + "\"");
    plat::setProp(m_hwnd, "QuillonForm", this);
    resizeToClient();
}

// Sizes the window so that its client area is the form's client size.
void Form::resizeToClient() {
    // Does nothing without a window, or on a running form that is minimised or maximised; in
    // design mode it always resizes.
    if (!m_hwnd || (m_windowState != 0 && !m_designMode)) return;
    Rect window, client;
    plat::getWindowRect(m_hwnd, window);
    plat::getClientRect(m_hwnd, client);
    const int w = static_cast<int>(std::lround(m_width / static_cast<float>(twipsPerPixelX())));
    const int h = static_cast<int>(std::lround(m_height / static_cast<float>(twipsPerPixelY())));
    // The frame is measured from the live window; for example, a 336 by 360 window with a 320 by
    // 320 client area has a 16 by 40 frame, so a 400-pixel client width needs a 416-pixel window.
    const int frameX = window.width() - client.width();
    const int frameY = window.height() - client.height();
    plat::setWindowPos(m_hwnd, 0, 0, 0, w + frameX, h + frameY, plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
}

LRESULT Form::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // form is null before setProp and after destroyAll; reflection to controls still runs in that
    // case.
    auto* form = static_cast<Form*>(plat::getProp(hwnd, "QuillonForm"));
    // Commands, owner-draw and colour requests of a control's window go back to that control.
    if (plat::LRESULT reflected = 0; plat::reflectMessage(hwnd, msg, wParam, lParam, reflected)) return reflected;
    if (form) {
        switch (msg) {
        case plat::WM_PAINT: form->onPaint(); return 0;
        // Returning 1 claims the background as erased; onPaint fills the whole client area anyway,
        // so nothing is painted twice.
        case plat::WM_ERASEBKGND: return 1;
        // wParam carries the control's Dc (possibly null), and the brush's address goes back as
        // the result.
        case plat::WM_CTLCOLOR: return reinterpret_cast<LRESULT>(&form->ctlColor(reinterpret_cast<plat::Dc*>(wParam)));
        case plat::WM_CLOSE: {
            // close() may destroy everything, and the callback may drop the last outside
            // reference; keep holds the form until this case returns.
            RefPtr<Form> keep(form);
            form->close();
            return 0;
        }
        case plat::WM_SIZE:
            // Sizing a form being designed is no change of its state: the file keeps what was set.
            if (!form->m_designMode) form->m_windowState = plat::isIconic(hwnd) ? 1 : plat::isZoomed(hwnd) ? 2 : 0;
            break;
        default: break;
        }
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

const plat::Brush& Form::ctlColor(plat::Dc* dc) {
    // Made again only when the colour (a system colour included) reads differently.
    const plat::COLORREF back = plat::translateColor(m_backColor);
    // The cached brush is rebuilt only when the translated colour differs, which also covers a
    // system colour whose value has changed.
    if (!m_backBrush.id() || back != m_backBrushColor) {
        m_backBrush = plat::Brush(back);
        m_backBrushColor = back;
    }
    // A null dc just receives the brush, with no colours set on it.
    if (dc) {
        dc->setBkColor(back);
        dc->setTextColor(plat::translateColor(m_foreColor));
    }
    return m_backBrush;
}

void Form::onPaint() {
    plat::PAINTSTRUCT ps;
    if (!plat::beginPaint(m_hwnd, ps)) return;
    if (!ps.hdc.isNull()) {
        Rect client;
        plat::getClientRect(m_hwnd, client);
        ps.hdc.fillRect(client, plat::translateColor(m_backColor));
    }
    plat::endPaint(m_hwnd, ps);
}

void Form::show() {
    if (!m_hwnd) throw ContainerError("form \"" + m_name + "\" is closed");
    // The stored WindowState picks the show command: 1 minimises, 2 maximises, and anything else
    // shows normally.
    const int cmd = m_windowState == 1 ? plat::SW_MINIMIZE : m_windowState == 2 ? plat::SW_MAXIMIZE : plat::SW_SHOW;
    plat::showWindow(m_hwnd, cmd);
    plat::updateWindow(m_hwnd);
}

void Form::close() {
    // m_closing stops a formClosing callback that itself calls close() from asking again; with no
    // callbacks the form always closes.
    if (!m_hwnd || m_closing) return;
    m_closing = true;
    const bool ok = !g_callbacks || g_callbacks->formClosing(*this);
    m_closing = false;
    // A refused close leaves the window and its controls untouched.
    if (ok) destroyAll();
}

void Form::paintNow() {
    if (!m_hwnd) return;
    // RDW_UPDATENOW paints any pending areas at once, and RDW_ALLCHILDREN includes the controls'
    // windows.
    plat::redrawWindow(m_hwnd, nullptr, nullptr, plat::RDW_UPDATENOW | plat::RDW_ALLCHILDREN);
}

bool Form::capture(plat::Surface& out) {
    if (!m_hwnd) return false;
    paintNow();
    const plat::Surface whole = plat::headless::capture(m_hwnd);
    Rect window, client;
    plat::getWindowRect(m_hwnd, window);
    plat::getClientRect(m_hwnd, client);
    plat::Point origin{0, 0};
    plat::clientToScreen(m_hwnd, origin);
    // The client area's offset inside the captured window image: a window at (40, 40) with its
    // client origin at (48, 70) gives dx 8 and dy 30.
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    // The copied area is clamped to what the capture holds; when nothing remains, the method
    // returns false and leaves out unchanged.
    const int w = std::min(client.width(), whole.width() - dx), h = std::min(client.height(), whole.height() - dy);
    if (w <= 0 || h <= 0) return false;
    out = plat::Surface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out.setPixel(x, y, whole.pixel(x + dx, y + dy));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void Form::setName(const std::string& name) {
    if (!validName(name)) throw ContainerError("\"" + name + "\" is not a valid form name");
    // A form's name must differ, case-insensitively, from the name of every live control on it.
    for (const auto& s : m_sites)
        if (s->alive() && equalsIgnoreCase(s->name(), name)) throw ContainerError("\"" + name + "\" is the name of a control on the form");
    m_name = name;
    m_dirty = true;
}

void Form::setCaption(std::string c) {
    m_caption = std::move(c);
    // The caption is stored even without a window; the title is updated only while one exists.
    if (m_hwnd) plat::setWindowText(m_hwnd, m_caption);
    m_dirty = true;
}

void Form::setBackColor(std::uint32_t c) {
    m_backColor = c;
    m_dirty = true;
    if (m_hwnd) plat::invalidateRect(m_hwnd, nullptr, true);
    // Every site gets an ambient-colour notice, so controls that use the form's colour can follow
    // it.
    for (auto& s : m_sites) s->ambientChanged(DISPID_AMBIENT_BACKCOLOR);
}

void Form::setForeColor(std::uint32_t c) {
    m_foreColor = c;
    m_dirty = true;
    for (auto& s : m_sites) s->ambientChanged(DISPID_AMBIENT_FORECOLOR);
}

void Form::setFont(RefPtr<IFontDisp> f) {
    // The old font's connection is cancelled here and the cookie zeroed, so watchFont does not
    // cancel it a second time.
    if (m_font && m_fontCookie) m_font->unadviseChanges(m_fontCookie);
    m_fontCookie = 0;
    // A null font is replaced by a fresh default font.
    m_font = f ? f : createFont();
    watchFont();
    m_dirty = true;
    for (auto& s : m_sites) s->ambientChanged(DISPID_AMBIENT_FONT);
}

void Form::setClientWidth(float twips) {
    // The bounds match create(): greater than 0 and less than 1e6 twips, with NaN rejected.
    if (!(twips > 0 && twips < 1e6f)) raise(plat::com::HostError::InvalidPropertyValue);
    m_width = twips;
    m_dirty = true;
    resizeToClient();
}

void Form::setClientHeight(float twips) {
    if (!(twips > 0 && twips < 1e6f)) raise(plat::com::HostError::InvalidPropertyValue);
    m_height = twips;
    m_dirty = true;
    resizeToClient();
}

void Form::setWindowState(std::int16_t s) {
    if (s < 0 || s > 2) raise(plat::com::HostError::InvalidPropertyValue);
    m_windowState = s;
    m_dirty = true;
    // A form being designed keeps its size in the designer's pane; the state is for when it runs.
    if (m_designMode) return;
    // Only a visible window is minimised or maximised now; a hidden form takes the state when
    // show() runs.
    if (m_hwnd && plat::isWindowVisible(m_hwnd)) {
        plat::showWindow(m_hwnd, s == 1 ? plat::SW_MINIMIZE : s == 2 ? plat::SW_MAXIMIZE : plat::SW_RESTORE);
    }
    m_windowState = s;
    // Returning to normal also brings the window back to the stored client size.
    if (s == 0) resizeToClient();
}

bool Form::visible() { return m_hwnd && plat::isWindowVisible(m_hwnd); }

void Form::setVisible(bool v) {
    if (v) show();
    else if (m_hwnd) plat::showWindow(m_hwnd, plat::SW_HIDE);
}

void Form::setDesignMode(bool d) {
    if (d == m_designMode) return;
    m_designMode = d;
    for (auto& s : m_sites) {
        // Each site is told the user mode changed and is placed again, because design mode changes
        // which controls are shown.
        s->ambientChanged(DISPID_AMBIENT_USERMODE);
        placeSite(*s);
    }
}

// ---------------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------------

Site& Form::add(const std::string& progId, const std::string& name, const Placement& where, int index, Site* container,
                const FormObject* persisted, const std::string& fileName) {
    if (!m_hwnd) throw ContainerError("form \"" + m_name + "\" is closed");
    if (!validName(name)) throw ContainerError("\"" + name + "\" is not a valid control name");
    // -1 means the control is not part of an array; array members take 0 to 32767.
    if (index < -1 || index > 32767) throw ContainerError("Index of \"" + name + "\" must be from 0 to 32767");
    if (equalsIgnoreCase(name, m_name)) throw ContainerError("\"" + name + "\" is the form's own name");
    // A name may repeat only when both controls have an index and the indexes differ: "Cmd(0)" and
    // "Cmd(1)" can coexist, but "Cmd" and "Cmd(0)" cannot.
    for (const auto& s : m_sites) {
        if (!equalsIgnoreCase(s->name(), name)) continue;
        if (s->index() < 0 || index < 0) throw ContainerError("name \"" + name + "\" is already used on form \"" + m_name + "\"");
        if (s->index() == index) throw ContainerError("\"" + name + "(" + std::to_string(index) + ")\" is already used on form \"" + m_name + "\"");
    }
    // The container must be a live site of this same form.
    if (container && (&container->form() != this || !container->alive())) throw ContainerError("the container is not on this form");
    // Left and Top must lie in [-1e7, 1e7), and Width and Height in [0, 1e7); NaN fails every
    // test.
    auto inRange = [](float v, float lo) { return v >= lo && v < 1e7f; };
    if (!inRange(where.left, -1e7f) || !inRange(where.top, -1e7f) || !inRange(where.width, 0) || !inRange(where.height, 0)) {
        throw ContainerError("placement of \"" + name + "\" must be twips within ±10000000, with no negative size");
    }

    RefPtr<Site> site(new Site(*this, container, progId, name, index));
    site->left = where.left;
    site->top = where.top;
    site->width = where.width;
    site->height = where.height;

    // Creation may throw ContainerError; the new site is then released without ever joining
    // m_sites.
    RefPtr<IDispatch> control = createControlObject(progId);
    if (persisted) {
        // Extender keys are held back because the host owns them; the tracking bag records which
        // other keys the control reads while it loads.
        TrackingBag bag;
        for (const auto& [key, value] : persisted->properties) {
            if (!isExtenderName(key)) bag.write(key, value);
        }
        site->attach(control, &bag);
        // Every non-extender key the control did not read is an error; the first such key, in file
        // order, is reported at its own line after the site is detached.
        for (std::size_t i = 0; i < persisted->properties.size(); ++i) {
            const auto& key = persisted->properties[i].first;
            if (isExtenderName(key) || bag.wasRead(key)) continue;
            site->detach();
            throw FormFileError(fileName, persisted->lineOf(key), "\"" + progId + "\" has no property \"" + key + "\"");
        }
    } else {
        site->attach(control, nullptr);
    }

    // A control with a window of its own lives in it; others are activated in place, and a control
    // that still has no window is drawn by the host into a site window.
    const HWND parent = parentWindowOf(*site);
    // A window the control already has comes first; failing that, in-place activation may supply
    // one; failing both, the host draws the control in a site window.
    HWND own = site->ownWindow();
    // An id is used up on every add, even when the control's window ends up keeping an id of its
    // own.
    const plat::UINT_PTR windowId = m_nextWindowId++;
    if (!own && site->controlObject()) {
        own = site->controlObject()->inPlaceActivate(parent, site->pixelRect(), windowId);
        site->setInPlaceWindow(own);
    }
    if (own) {
        // The window is reparented to the container's or the form's window, and given the new id
        // only when it has none.
        if (plat::getParent(own) != parent) plat::setParent(own, parent);
        if (plat::getDlgCtrlID(own) == 0) plat::setWindowLong(own, plat::GWL_ID, static_cast<plat::LONG>(windowId));
    } else {
        site->createSiteWindow(parent);
    }
    // m_sites order is the tab and mnemonic order, so new controls go last; placeSite then moves
    // the window and shows or hides it.
    m_sites.push_back(site);
    placeSite(*site);
    m_dirty = true;
    return *site;
}

void Form::remove(Site& site) {
    // m_sites may hold the only reference, which erase would drop while the site is still in use.
    RefPtr<Site> keep(&site);
    // Controls inside a container go with it.
    std::vector<Site*> doomed{&site};
    // doomed grows while it is being walked, so containers nested at any depth have their contents
    // collected.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        for (auto& s : m_sites) {
            if (s->containerSite() == doomed[i]) doomed.push_back(s.get());
        }
    }
    // Working backwards detaches inner controls before the containers that hold them.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        (*it)->extenderObject()->detach();
        (*it)->detach();
    }
    m_sites.erase(std::remove_if(m_sites.begin(), m_sites.end(),
                                 [&](const RefPtr<Site>& s) { return std::find(doomed.begin(), doomed.end(), s.get()) != doomed.end(); }),
                  m_sites.end());
    m_dirty = true;
}

void Form::setOrder(const std::vector<Site*>& order) {
    std::vector<RefPtr<Site>> sorted;
    sorted.reserve(m_sites.size());
    // Listed sites come first, in the given order, skipping unknown pointers and repeats; the
    // others follow in their old order. With A, B, C and the order {C, X, C}, the result is C, A,
    // B.
    for (Site* want : order) {
        auto at = std::find_if(m_sites.begin(), m_sites.end(), [&](const RefPtr<Site>& s) { return s.get() == want; });
        if (at != m_sites.end() && std::find(sorted.begin(), sorted.end(), *at) == sorted.end()) sorted.push_back(*at);
    }
    for (const auto& s : m_sites)
        if (std::find(sorted.begin(), sorted.end(), s) == sorted.end()) sorted.push_back(s);
    // The form is marked dirty only when the order really changed.
    if (sorted != m_sites) {
        m_sites = std::move(sorted);
        m_dirty = true;
    }
}

// index -1 matches only controls that are not in an array.
Site* Form::find(const std::string& name, int index) const {
    // The last match wins, as controls that look up a sibling by key expect.
    for (auto it = m_sites.rbegin(); it != m_sites.rend(); ++it) {
        if (equalsIgnoreCase((*it)->name(), name) && (*it)->index() == index) return it->get();
    }
    return nullptr;
}

HWND Form::parentWindowOf(const Site& site) const {
    if (site.containerSite()) {
        // A container without a window of its own leaves its controls on the form's window.
        if (const HWND w = site.containerSite()->window()) return w;
    }
    return m_hwnd;
}

void Form::placeSite(Site& site) {
    const HWND w = site.window();
    // A site with no window at all has nothing to place.
    if (!w) return;
    const Rect r = site.pixelRect();
    // A control in its own window is told its new rectangle and moves itself.
    if (w != site.siteWindow() && site.controlObject()) site.controlObject()->setObjectRect(r);
    else plat::setWindowPos(w, 0, r.left, r.top, r.width(), r.height(), plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    // At design time every control shows, whatever its Visible says; at run time a control that has
    // nothing to show never does.
    const bool shown = m_designMode || (site.visibleFlag && !site.invisibleAtRunTime());
    // SW_SHOWNA shows the window without activating it.
    plat::showWindow(w, shown ? plat::SW_SHOWNA : plat::SW_HIDE);
}

// ---------------------------------------------------------------------------------------------------
// Form files
// ---------------------------------------------------------------------------------------------------

RefPtr<Form> Form::fromFile(const FormFile& file, const std::string& fileName, bool designMode) {
    const FormObject& root = file.root;
    if (!equalsIgnoreCase(root.progId, kFormProgId)) {
        throw FormFileError(fileName, root.line, "the outermost block must be \"Begin " + std::string(kFormProgId) + " <Name>\"");
    }
    Options options;
    options.name = root.name;
    options.designMode = designMode;
    // ClientWidth and ClientHeight are read before create() so the window starts at the right
    // size; the other keys are applied afterwards.
    auto numberProp = [&](const char* key, float& into) {
        if (const BagValue* v = root.find(key)) {
            bool ok;
            into = numberOf(*v, ok);
            if (!ok || !(into > 0 && into < 1e6f)) throw FormFileError(fileName, root.lineOf(key), std::string(key) + " must be a positive number of twips");
        }
    };
    numberProp("ClientWidth", options.width);
    numberProp("ClientHeight", options.height);
    RefPtr<Form> form = create(options);
    try {
        for (std::size_t i = 0; i < root.properties.size(); ++i) {
            const std::string& key = root.properties[i].first;
            const BagValue& value = root.properties[i].second;
            // When per-property line numbers are missing, errors point at the block's own line.
            const int line = root.propertyLines.size() > i ? root.propertyLines[i] : root.line;
            auto colour = [&]() {
                auto c = value.as(BagKind::Color);
                if (!c) throw FormFileError(fileName, line, key + " must be a colour");
                return static_cast<std::uint32_t>(c->integer);
            };
            if (equalsIgnoreCase(key, "Caption")) {
                if (value.kind != BagKind::String) throw FormFileError(fileName, line, "Caption must be a string");
                form->setCaption(value.text);
            } else if (equalsIgnoreCase(key, "BackColor")) {
                form->setBackColor(colour());
            } else if (equalsIgnoreCase(key, "ForeColor")) {
                form->setForeColor(colour());
            } else if (equalsIgnoreCase(key, "Font")) {
                if (value.kind != BagKind::Font) throw FormFileError(fileName, line, "Font must be a font block");
                form->setFont(createFont(value.font));
            } else if (equalsIgnoreCase(key, "WindowState")) {
                auto s = value.as(BagKind::Short);
                if (!s || s->integer < 0 || s->integer > 2) throw FormFileError(fileName, line, "WindowState must be 0, 1 or 2");
                // The state is stored directly rather than through setWindowState, so loading
                // neither shows nor resizes the window.
                form->m_windowState = static_cast<std::int16_t>(s->integer);
            } else if (!equalsIgnoreCase(key, "ClientWidth") && !equalsIgnoreCase(key, "ClientHeight")) {
                throw FormFileError(fileName, line, "a form has no property \"" + key + "\"");
            }
        }
        form->buildChildren(root, nullptr, fileName);
    } catch (...) {
        form->destroyAll();
        throw;
    }
    // A freshly loaded form counts as unchanged, even though the setters above marked it dirty.
    form->m_dirty = false;
    return form;
}

void Form::buildChildren(const FormObject& parent, Site* container, const std::string& fileName) {
    for (const auto& child : parent.children) {
        Placement where;
        int index = -1;
        auto number = [&](const char* key, float& into) {
            if (const BagValue* v = child.find(key)) {
                bool ok;
                into = numberOf(*v, ok);
                // The bounds are open: -1e7 and 1e7 themselves are rejected here, and negative
                // sizes are caught on the next line.
                if (!ok || !(into > -1e7f && into < 1e7f)) throw FormFileError(fileName, child.lineOf(key), std::string(key) + " must be a number of twips");
            }
        };
        number("Left", where.left);
        number("Top", where.top);
        number("Width", where.width);
        number("Height", where.height);
        if (where.width < 0 || where.height < 0) throw FormFileError(fileName, child.line, "Width and Height must not be negative");
        // The index is taken from the value's integer field; add() then checks its range.
        if (const BagValue* v = child.find("Index")) index = static_cast<int>(v->integer);
        Site* site = nullptr;
        try {
            site = &add(child.progId, child.name, where, index, container, &child, fileName);
        } catch (const ContainerError& e) {
            throw FormFileError(fileName, child.line, e.what());
        } catch (const DispException& e) {
            throw FormFileError(fileName, child.line, "\"" + child.name + "\" failed to load: " + e.description());
        }
        // Visible and TabStop must convert to Bool, written in the file as -1 or 0.
        auto flag = [&](const char* key, bool& into) {
            if (const BagValue* v = child.find(key)) {
                auto b = v->as(BagKind::Bool);
                if (!b) throw FormFileError(fileName, child.lineOf(key), std::string(key) + " must be -1 or 0");
                into = b->integer != 0;
            }
        };
        flag("Visible", site->visibleFlag);
        flag("TabStop", site->tabStopFlag);
        if (const BagValue* v = child.find("Tag")) {
            if (v->kind != BagKind::String) throw FormFileError(fileName, child.lineOf("Tag"), "Tag must be a string");
            site->tagText = v->text;
        }
        // Placed again because the Visible flag read after add() decides whether the window shows.
        placeSite(*site);
        if (!child.children.empty()) {
            // Nested blocks are allowed only under a container; the error points at the first
            // nested block's line, and the children are built with this site as their container.
            if (!site->isContainer()) throw FormFileError(fileName, child.children.front().line, "\"" + child.name + "\" cannot contain other controls");
            buildChildren(child, site, fileName);
        }
    }
}

FormFile Form::toFile(bool clearDirty) const {
    FormFile file;
    file.root.progId = std::string(kFormProgId);
    file.root.name = m_name;
    auto& p = file.root.properties;
    // Caption, size and colours are always written; Font only when there is one, and WindowState
    // only when it is not 0.
    p.emplace_back("Caption", BagValue::ofString(m_caption));
    p.emplace_back("ClientWidth", twipsValue(m_width));
    p.emplace_back("ClientHeight", twipsValue(m_height));
    p.emplace_back("BackColor", BagValue::ofColor(m_backColor));
    p.emplace_back("ForeColor", BagValue::ofColor(m_foreColor));
    if (m_font) p.emplace_back("Font", BagValue::ofFont(m_font->desc()));
    if (m_windowState != 0) p.emplace_back("WindowState", BagValue::ofShort(m_windowState));

    std::function<void(FormObject&, const Site*)> addChildren = [&](FormObject& into, const Site* container) {
        // Walking m_sites for each container keeps the file in tab order, so loading it back
        // restores that order; dead sites are left out.
        for (const auto& s : m_sites) {
            if (s->containerSite() != container || !s->alive()) continue;
            FormObject obj;
            obj.progId = s->progId();
            obj.name = s->name();
            auto& q = obj.properties;
            // Index is written only for array members, and Visible, TabStop and Tag only when they
            // differ from true, true and empty.
            if (s->index() >= 0) q.emplace_back("Index", BagValue::ofLong(s->index()));
            q.emplace_back("Left", twipsValue(s->left));
            q.emplace_back("Top", twipsValue(s->top));
            q.emplace_back("Width", twipsValue(s->width));
            q.emplace_back("Height", twipsValue(s->height));
            if (!s->visibleFlag) q.emplace_back("Visible", BagValue::ofBool(false));
            if (!s->tabStopFlag) q.emplace_back("TabStop", BagValue::ofBool(false));
            if (!s->tagText.empty()) q.emplace_back("Tag", BagValue::ofString(s->tagText));
            MemoryPropertyBag bag;
            ExcepInfo ex;
            // clearDirty is passed to the control; a control that cannot save stops the whole save
            // with its own description.
            if (FAILED(s->saveControl(bag, clearDirty, ex))) {
                throw ContainerError("\"" + s->key() + "\" cannot save its properties: " + ex.description);
            }
            // A control property that shares a name with an extender property would be read back as
            // the extender's; the extender's value is the one the form keeps.
            for (const auto& [key, value] : bag.entries()) {
                if (!isExtenderName(key)) q.emplace_back(key, value);
            }
            addChildren(obj, s.get());
            into.children.push_back(std::move(obj));
        }
    };
    addChildren(file.root, nullptr);
    return file;
}

void Form::save(const std::string& path) {
    // m_dirty is cleared only after writeForm returns; if it throws, the form stays dirty.
    writeForm(toFile(true), path);
    m_dirty = false;
}

bool Form::isDirty() const {
    if (m_dirty) return true;
    // The form counts as dirty when its own flag is set or any control reports unsaved changes.
    return std::any_of(m_sites.begin(), m_sites.end(), [](const RefPtr<Site>& s) { return s->controlObject() && s->controlObject()->isDirty(); });
}

// ---------------------------------------------------------------------------------------------------
// Enumeration
// ---------------------------------------------------------------------------------------------------

std::vector<RefPtr<IUnknown>> Form::enumObjects(DWORD oleContF) {
    std::vector<RefPtr<IUnknown>> out;
    // Only the embeddings and others flags select controls; any other request gets an empty list.
    if (!(oleContF & (OLECONTF_EMBEDDINGS | OLECONTF_OTHERS))) return out;
    for (const auto& s : m_sites) {
        if (s->alive()) out.push_back(plat::com::queryInterface<IUnknown>(s->control()));
    }
    return out;
}

HRESULT Form::enumControls(DWORD oleContF, DWORD which, std::vector<RefPtr<IUnknown>>& out) {
    return enumControlsFor(nullptr, oleContF, which, out);
}

HRESULT Form::enumControlsFor(Site* asking, DWORD oleContF, DWORD which, std::vector<RefPtr<IUnknown>>& out) {
    out.clear();
    if (!(oleContF & (OLECONTF_EMBEDDINGS | OLECONTF_OTHERS))) return S_OK;
    // Nothing is ever selected on a running form.
    if (which & GC_WCH_FSELECTED) return S_OK;
    // The low three bits pick the set to return; the higher bits are modifiers.
    const DWORD choice = which & 7;
    // Asking for the container gives the asking site's live container control, or the form itself
    // for a top-level control or when no site asked.
    if (choice == GC_WCH_CONTAINER) {
        if (asking && asking->containerSite() && asking->containerSite()->alive()) {
            out.push_back(plat::com::queryInterface<IUnknown>(asking->containerSite()->control()));
        } else {
            out.push_back(RefPtr<IUnknown>(static_cast<IDispatch*>(this)));
        }
        return S_OK;
    }
    std::vector<Site*> list;
    for (const auto& s : m_sites) {
        if (!s->alive()) continue;
        // Siblings share the asker's container and exclude the asker; with no asker they are the
        // top-level controls. "Contained" takes the sites whose container is asking, which means
        // the top-level ones when asking is null.
        const bool take = choice == GC_WCH_ALL || (choice == GC_WCH_SIBLING && asking && s.get() != asking && s->containerSite() == asking->containerSite()) ||
                          (choice == GC_WCH_SIBLING && !asking && !s->containerSite()) ||
                          (choice == GC_WCH_CONTAINED && s->containerSite() == asking);
        if (take) list.push_back(s.get());
    }
    // These flags keep only sites after (or before) the asker in m_sites order: with A, B, C and B
    // asking, ONLYNEXT gives C and ONLYPREV gives A.
    if (asking && (which & (GC_WCH_FONLYNEXT | GC_WCH_FONLYPREV))) {
        const auto me = std::find_if(m_sites.begin(), m_sites.end(), [&](const RefPtr<Site>& s) { return s.get() == asking; }) - m_sites.begin();
        auto pos = [&](Site* s) { return std::find_if(m_sites.begin(), m_sites.end(), [&](const RefPtr<Site>& x) { return x.get() == s; }) - m_sites.begin(); };
        std::erase_if(list, [&](Site* s) { return (which & GC_WCH_FONLYNEXT) ? pos(s) <= me : pos(s) >= me; });
    }
    // Reversing comes last, so it applies after the next/previous filter.
    if (which & GC_WCH_FREVERSEDIR) std::reverse(list.begin(), list.end());
    for (Site* s : list) out.push_back(plat::com::queryInterface<IUnknown>(s->control()));
    return S_OK;
}

HRESULT Form::queryService(const plat::com::Guid& service, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only the host file service is offered; the reference returned through out is counted with
    // addRef.
    if (service != SID_HostFileService) return E_NOINTERFACE;
    addRef();
    *out = static_cast<IHostFileService*>(this);
    return S_OK;
}

std::int32_t Form::readBytes(std::int16_t fileNumber, std::uint8_t* buffer, std::uint16_t count) {
    // Without host callbacks, the value returned is 52.
    return g_callbacks ? g_callbacks->readFile(fileNumber, buffer, count) : 52;
}

std::int32_t Form::writeBytes(std::int16_t fileNumber, const std::uint8_t* buffer, std::uint16_t count) {
    return g_callbacks ? g_callbacks->writeFile(fileNumber, buffer, count) : 52;
}

void Form::modalDialog(bool starting) {
    // Nested dialogs are counted and the count never drops below 0; the window is re-enabled only
    // at 0, so two starts and one end leave it disabled.
    m_modalDepth = std::max(0, m_modalDepth + (starting ? 1 : -1));
    if (m_hwnd) plat::enableWindow(m_hwnd, m_modalDepth == 0);
}

// ---------------------------------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------------------------------

bool Form::preTranslate(const plat::MSG& msg) {
    // Key routing is off in design mode, and for messages aimed at windows outside this form.
    if (!m_hwnd || m_designMode) return false;
    if (msg.hwnd != m_hwnd && !plat::isChild(m_hwnd, msg.hwnd)) return false;
    // Alt plus a key arrives as WM_SYSCHAR and goes only to the mnemonic search.
    if (msg.message == plat::WM_SYSCHAR) return routeMnemonic(msg);
    if (msg.message != plat::WM_KEYDOWN && msg.message != plat::WM_KEYUP && msg.message != plat::WM_CHAR) return false;
    // The control with the focus sees its key messages first (it keeps arrows and page keys to itself).
    Site* owner = nullptr;
    // An exact window match wins and ends the search; otherwise the first site whose window
    // contains the target window owns the message.
    for (const auto& s : m_sites) {
        const HWND w = s->window();
        if (!s->alive() || !w) continue;
        if (w == msg.hwnd) {
            owner = s.get();
            break;
        }
        if (!owner && plat::isChild(w, msg.hwnd)) owner = s.get();   // a window inside the control
    }
    if (owner && owner->controlObject()) {
        // The control's handling may remove the site, so a reference is held across the call.
        RefPtr<Site> keep(owner);
        if (owner->controlObject()->preTranslateMessage(msg)) return true;
    }
    // Tab reaches focusNext only when the focused control did not take it; Shift held down
    // reverses the direction.
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_TAB) {
        focusNext(plat::getKeyState(plat::VK_SHIFT) < 0);
        return true;
    }
    return false;
}

// Alt plus a letter goes to the first control, in tab order, that has it as its mnemonic; a control
// that is hidden or disabled does not answer.
bool Form::routeMnemonic(const plat::MSG& msg) {
    // Sites are asked in m_sites (tab) order; the enabled test applies only to sites that have a
    // window.
    for (const auto& s : m_sites) {
        const HWND w = s->window();
        if (!s->alive() || !s->visibleFlag || !s->controlObject() || (w && !plat::isWindowEnabled(w))) continue;
        RefPtr<Site> keep(s.get());
        if (s->controlObject()->onMnemonic(msg)) return true;
    }
    return false;
}

void Form::focusNext(bool backwards) {
    std::vector<Site*> stops;
    for (const auto& s : m_sites) {
        const HWND w = s->window();
        // A stop must be live, a tab stop, visible, windowed and enabled, and, at run time, not a
        // control that stays invisible while running.
        if (s->alive() && s->tabStopFlag && s->visibleFlag && w && (m_designMode || !s->invisibleAtRunTime()) && plat::isWindowEnabled(w)) stops.push_back(s.get());
    }
    if (stops.empty()) return;
    const HWND focus = plat::getFocus();
    int current = -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const HWND w = stops[i]->window();
        // The last stop whose window is, or contains, the focus counts as current.
        if (w == focus || plat::isChild(w, focus)) current = static_cast<int>(i);
    }
    const int n = static_cast<int>(stops.size());
    // Moves wrap around: with 3 stops, forward from 2 goes to 0 and backward from 0 goes to 2;
    // with no current stop, forward starts at the first and backward at the last.
    const int next = current < 0 ? (backwards ? n - 1 : 0) : (current + (backwards ? n - 1 : 1)) % n;
    plat::setFocus(stops[static_cast<std::size_t>(next)]->window());
}

} // namespace host
