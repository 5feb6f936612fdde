#pragma once
// The container: a form is a top-level window holding controls in sites. The form is itself a dispatch
// object (Caption, BackColor, hWnd, …), the enumeration of its objects, the control-enumeration
// interface and the host object that hands out the host file service. Each Site gives its control
// ambients, an extender (host/site.h) and, for a control without a window of its own, a window that
// paints it and takes its input.
//
// Coordinates: the form's client size and every extender placement are in twips; windows are in
// pixels at the screen's resolution (15 twips to a pixel at 96 dpi).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/formfile.h"
#include "platform/com/control/control_base.h"
#include "platform/com/site.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/surface.h"
#include "platform/types.h"
#include "platform/ui/window.h"

namespace host {

using plat::DWORD;
using plat::HWND;
using plat::UINT;

class Site;
class Form;

// What the scripting layer hears from the container: events of controls and the form, and the file
// table behind the host file service. Set once per process by the program that hosts forms.
class HostCallbacks {
public:
    virtual ~HostCallbacks() = default;
    // A control fired an event; by-reference arguments may be written through before returning.
    virtual void controlEvent(Site& site, const plat::com::MemberInfo& event, std::span<plat::com::Variant> args) = 0;
    // The user (or a script) asked the form to close; false keeps it open.
    virtual bool formClosing(Form& form) { (void)form; return true; }
    virtual std::int32_t readFile(std::int16_t number, std::uint8_t* buffer, std::uint16_t count) = 0;
    virtual std::int32_t writeFile(std::int16_t number, const std::uint8_t* buffer, std::uint16_t count) = 0;
};
void setHostCallbacks(HostCallbacks* callbacks);
HostCallbacks* hostCallbacks();

// Failures of the container that name what was wrong (unknown identifier, missing property…).
class ContainerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates objects by programmatic identifier; when the registry does not know one, registers the
// modules found in the module path (QUILLON_MODULE_PATH, colon-separated) once and tries again.
plat::com::RefPtr<plat::com::IDispatch> createControlObject(const std::string& progId);
// Registers every module of the module path, once per process; true when any registered.
bool registerModules();
// Folders searched for control modules.
std::vector<std::string> modulePath();

int twipsPerPixelX();
int twipsPerPixelY();

struct Placement {
    float left = 0, top = 0, width = 1200, height = 480;  // twips
};

class Form final : public plat::com::DispatchWith<plat::com::IObjectContainer, plat::com::IVBGetControl,
                                                  plat::com::IHostObject, plat::com::IHostFileService> {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    struct Options {
        std::string name = "Form1";
        std::string caption;            // the name when empty
        float width = 4800, height = 3600;   // client size, twips
        bool designMode = false;
    };
    static plat::com::RefPtr<Form> create(const Options& options);
    // Builds a form with its controls from a parsed form file; throws FormFileError naming the line
    // of the first thing that cannot be created or set. Nothing is left behind on failure.
    static plat::com::RefPtr<Form> fromFile(const FormFile& file, const std::string& fileName, bool designMode);
    ~Form() override;

    // --- controls -----------------------------------------------------------------------------------
    // Adds a control by programmatic identifier (in `container` when given: a site whose control
    // contains others). index < 0: not an element of a control array.
    Site& add(const std::string& progId, const std::string& name, const Placement& where, int index = -1,
              Site* container = nullptr, const FormObject* persisted = nullptr, const std::string& fileName = {});
    void remove(Site& site);
    // The last site whose key matches (name, or name + "(" + index + ")").
    Site* find(const std::string& name, int index = -1) const;
    // In tab order (the order of creation unless changed).
    const std::vector<plat::com::RefPtr<Site>>& sites() const { return m_sites; }
    // Puts the listed sites first, in that order, and the rest after them as they were: the tab
    // order and the order the form file saves (the designer's arrangement, its Tab Order command).
    void setOrder(const std::vector<Site*>& order);

    // --- persistence ----------------------------------------------------------------------------------
    // The form as a form file; `clearDirty` marks the controls saved.
    FormFile toFile(bool clearDirty = false) const;
    void save(const std::string& path);
    bool isDirty() const;
    void setDirty(bool d) { m_dirty = d; }

    // --- window -------------------------------------------------------------------------------------
    HWND hwnd() const { return m_hwnd; }
    void show();
    void close();              // asks first (formClosing), then destroys the window
    bool isClosed() const { return m_hwnd == 0; }
    void paintNow();           // delivers pending paints of this form's windows
    // The client area as pixels (COLORREF per pixel), after painting what is pending.
    bool capture(plat::Surface& out);

    // --- properties (also reachable by dispatch) -----------------------------------------------------
    std::string name() { return m_name; }
    // Renames the form (the designer's Name row): a valid name no control of the form has.
    void setName(const std::string& name);
    // What the title bar shows: a control may write into it (a clock on a minimised form); saving
    // keeps the form's own caption.
    std::string caption() { return m_hwnd ? plat::getWindowText(m_hwnd) : m_caption; }
    void setCaption(std::string c);
    std::uint32_t backColor() { return m_backColor; }
    void setBackColor(std::uint32_t c);
    std::uint32_t foreColor() { return m_foreColor; }
    void setForeColor(std::uint32_t c);
    plat::com::RefPtr<plat::com::IFontDisp> font() { return m_font; }
    void setFont(plat::com::RefPtr<plat::com::IFontDisp> f);
    float clientWidth() { return m_width; }
    void setClientWidth(float twips);
    float clientHeight() { return m_height; }
    void setClientHeight(float twips);
    std::int16_t windowState() { return m_windowState; }
    void setWindowState(std::int16_t s);
    bool visible();
    void setVisible(bool v);
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool d);
    std::int32_t hWndProp() { return static_cast<std::int32_t>(m_hwnd); }
    // False while a control's modal dialog is up (the form does not take input then).
    bool enabled() { return m_hwnd && plat::isWindowEnabled(m_hwnd); }

    // --- focus and keys ---------------------------------------------------------------------------------
    // The host's dialog handling of one queued message before it is dispatched: Tab and Shift+Tab move
    // the focus along the tab order; Alt plus a letter goes to the control with that mnemonic. True
    // when the message was used.
    bool preTranslate(const plat::MSG& msg);
    void focusNext(bool backwards);
    bool routeMnemonic(const plat::MSG& msg);

    // Every live form, oldest first (the message loop asks them to pre-translate).
    static std::vector<Form*> liveForms();

    // --- container interfaces ------------------------------------------------------------------------------
    std::vector<plat::com::RefPtr<plat::com::IUnknown>> enumObjects(DWORD oleContF) override;
    plat::com::HRESULT enumControls(DWORD oleContF, DWORD which, std::vector<plat::com::RefPtr<plat::com::IUnknown>>& out) override;
    plat::com::HRESULT enumControlsFor(Site* asking, DWORD oleContF, DWORD which, std::vector<plat::com::RefPtr<plat::com::IUnknown>>& out);
    plat::com::HRESULT queryService(const plat::com::Guid& service, void** out) override;
    std::int32_t readBytes(std::int16_t fileNumber, std::uint8_t* buffer, std::uint16_t count) override;
    std::int32_t writeBytes(std::int16_t fileNumber, const std::uint8_t* buffer, std::uint16_t count) override;

    // Modal dialogs of controls: the form is disabled while any is up.
    void modalDialog(bool starting);
    int modalDepth() const { return m_modalDepth; }

    // Window placement of a site from its extender values (called when they change).
    void placeSite(Site& site);
    // The window a site's window lives in: its container control's window, or the form's.
    HWND parentWindowOf(const Site& site) const;

private:
    Form() = default;
    void createWindow();
    void resizeToClient();
    static plat::LRESULT windowProc(HWND hwnd, UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void onPaint();
    // The answer to the colour message (WM_CTLCOLOR, 25) a child sends while it paints: wParam is the
    // plat::Dc* it paints into (or null), lParam its window. The brush has the form's back colour and
    // lives as long as the form; the context gets the back and fore colours.
    const plat::Brush& ctlColor(plat::Dc* dc);
    void buildChildren(const FormObject& parent, Site* container, const std::string& fileName);
    void destroyAll();

    class FontSink;
    void watchFont();

    std::string m_name;
    std::string m_caption;
    std::uint32_t m_backColor = 0x8000000F;
    std::uint32_t m_foreColor = 0x80000012;
    plat::Brush m_backBrush;
    plat::COLORREF m_backBrushColor = 0;
    plat::com::RefPtr<plat::com::IFontDisp> m_font;
    plat::com::RefPtr<FontSink> m_fontSink;
    std::uint32_t m_fontCookie = 0;
    float m_width = 4800, m_height = 3600;
    std::int16_t m_windowState = 0;
    bool m_designMode = false;
    bool m_dirty = false;
    bool m_closing = false;
    int m_modalDepth = 0;
    HWND m_hwnd = 0;
    std::vector<plat::com::RefPtr<Site>> m_sites;
    // Child ids of control windows: unique, so messages that name a child by id reach one control.
    plat::UINT_PTR m_nextWindowId = 0x100;
};

} // namespace host
