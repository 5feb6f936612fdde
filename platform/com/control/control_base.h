#pragma once
// ControlBase: the generic machinery every control stands on ("the framework"). It answers the host
// (site, load, save, dirty flag, ambient changes, property-change sinks, events) and gives controls
// stock properties and events, ambient reads, modified flag, invalidation, bound-property notification,
// event firing, reset and property exchange hooks, and design versus run mode.
//
// A control class:
//   class ClockCtrl : public ControlBase {
//   public:
//       static const ClassInfo& classInfoOf();                 // its member table (stock rows + own)
//       const ClassInfo& classInfo() const override { return classInfoOf(); }
//       void onResetState() override;                          // own defaults, after the stock ones
//       void doPropExchange(PropExchange& px) override;        // ControlBase::doPropExchange first
//   };
//
// A control runs windowless (the host paints it with draw() into its own context and repaint requests
// go to the site) until the host activates it in place; then it has a child window, paints on WM_PAINT
// and fires its stock events from the window's messages (control_window.cpp).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"
#include "platform/com/events.h"
#include "platform/com/picture.h"
#include "platform/com/propexchange.h"
#include "platform/com/site.h"
#include "platform/gfx/dc.h"
#include "platform/ui/window.h"

namespace plat::com {

// Stock member identifiers.
constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_BORDERSTYLE = -504;
constexpr DISPID DISPID_FONT = -512;
constexpr DISPID DISPID_FORECOLOR = -513;
constexpr DISPID DISPID_ENABLED = -514;
constexpr DISPID DISPID_HWND = -515;
constexpr DISPID DISPID_TEXT = -517;
constexpr DISPID DISPID_CAPTION = -518;
constexpr DISPID DISPID_APPEARANCE = -520;
constexpr DISPID DISPID_REFRESH = -550;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_CLICK = -600;
constexpr DISPID DISPID_DBLCLICK = -601;
constexpr DISPID DISPID_KEYDOWN = -602;
constexpr DISPID DISPID_KEYPRESS = -603;
constexpr DISPID DISPID_KEYUP = -604;
constexpr DISPID DISPID_MOUSEDOWN = -605;
constexpr DISPID DISPID_MOUSEMOVE = -606;
constexpr DISPID DISPID_MOUSEUP = -607;

// Default colours: button face and button text, as system colours.
constexpr std::uint32_t kDefaultBackColor = 0x8000000F;
constexpr std::uint32_t kDefaultForeColor = 0x80000012;

// What the host calls on an embedded control.
class IControlObject : public IUnknown {
public:
    static constexpr Guid IID = guid("{6E2A3C10-51D4-4E8B-9C0A-3F1B7D2E8A02}");
    virtual void setClientSite(RefPtr<IControlSite> site) = 0;
    virtual RefPtr<IControlSite> clientSite() = 0;
    // A new control: every property to its default.
    virtual void initNew() = 0;
    // Load or save the persisted properties. Errors come back as DISP_E_EXCEPTION with `ex` filled.
    virtual HRESULT load(PropertyBag& bag, ExcepInfo* ex = nullptr) = 0;
    virtual HRESULT save(PropertyBag& bag, bool clearDirty, ExcepInfo* ex = nullptr) = 0;
    virtual bool isDirty() = 0;
    virtual void ambientPropertyChanged(DISPID id) = 0;
    virtual std::uint32_t advisePropertyNotify(RefPtr<IPropertyNotifySink> sink) = 0;
    virtual void unadvisePropertyNotify(std::uint32_t cookie) = 0;
    // While frozen, events are not delivered (the host is loading or laying out).
    virtual void freezeEvents(bool freeze) = 0;
    // Paints the whole control into `bounds` of a device context; a metafile context gets the
    // control's metafile rendering.
    virtual void draw(Dc& dc, const Rect& bounds) = 0;
    // In-place activation: the control's window as a child of `parent` at `rect` (parent client
    // coordinates), with the child id `id` (a container gives each control its own, so messages that
    // name a child by id only, such as WM_MEASUREITEM, reach the right one). Returns the window, or 0
    // when it cannot be made. Deactivation destroys it.
    virtual HWND inPlaceActivate(HWND parent, const Rect& rect, UINT_PTR id = 0) = 0;
    virtual void inPlaceDeactivate() = 0;
    virtual void setObjectRect(const Rect& rect) = 0;
    // The host's message loop offers each key message here before its dialog manager sees it.
    // True when the control took it.
    virtual bool preTranslateMessage(const MSG& msg) = 0;
    // Alt plus a character (WM_SYSCHAR) that the host offers each control of the form in turn. True
    // when the character is the control's mnemonic and the control acted on it.
    virtual bool onMnemonic(const MSG& msg) = 0;

protected:
    ~IControlObject() = default;
};

class ControlBase : public DispatchWith<IConnectionPointContainer, IControlObject> {
public:
    ControlBase();
    ~ControlBase() override;

    // --- host side -------------------------------------------------------------------------------
    void setClientSite(RefPtr<IControlSite> site) override;
    RefPtr<IControlSite> clientSite() override { return m_site; }
    void initNew() override;
    HRESULT load(PropertyBag& bag, ExcepInfo* ex = nullptr) override;
    HRESULT save(PropertyBag& bag, bool clearDirty, ExcepInfo* ex = nullptr) override;
    bool isDirty() override { return m_modified; }
    void ambientPropertyChanged(DISPID id) override;
    std::uint32_t advisePropertyNotify(RefPtr<IPropertyNotifySink> sink) override { return m_notify.advise(std::move(sink)); }
    void unadvisePropertyNotify(std::uint32_t cookie) override { m_notify.unadvise(cookie); }
    void freezeEvents(bool freeze) override;
    RefPtr<IConnectionPoint> findConnectionPoint(const Guid& iid) override;
    void draw(Dc& dc, const Rect& bounds) override;
    HWND inPlaceActivate(HWND parent, const Rect& rect, UINT_PTR id = 0) override;
    void inPlaceDeactivate() override;
    void setObjectRect(const Rect& rect) override;
    bool preTranslateMessage(const MSG& msg) override;
    // No mnemonic by default.
    bool onMnemonic(const MSG& msg) override { (void)msg; return false; }

    // --- stock properties (bound by the stock member rows) ------------------------------------------
    std::uint32_t backColor() { return m_backColor; }
    void setBackColor(std::uint32_t c);
    std::uint32_t foreColor() { return m_foreColor; }
    void setForeColor(std::uint32_t c);
    RefPtr<IFontDisp> font() { return m_font; }
    void setFont(RefPtr<IFontDisp> f);
    bool enabled() { return m_enabled; }
    void setEnabled(bool e);
    std::int16_t borderStyle() { return m_borderStyle; }
    void setBorderStyle(std::int16_t s);
    std::int16_t appearance() { return m_appearance; }
    void setAppearance(std::int16_t a);
    std::string text() { return m_text; }
    void setText(std::string t);
    std::int32_t hWndProp() { return static_cast<std::int32_t>(m_hWnd); }
    void refresh();
    void aboutBox() { onAboutBox(); }

    // --- what controls call -------------------------------------------------------------------------
    bool ambientUserMode() const;                // true when the container does not say
    bool designMode() const { return !ambientUserMode(); }
    std::string ambientDisplayName() const;
    std::uint32_t ambientBackColor() const;
    std::uint32_t ambientForeColor() const;
    RefPtr<IFontDisp> ambientFont() const;
    std::uint32_t ambientLocaleId() const;
    bool getAmbientProperty(DISPID id, Variant& out) const;

    void setModifiedFlag(bool modified = true) { m_modified = modified; }
    bool isModified() const { return m_modified; }
    void invalidateControl(const Rect* rect = nullptr, bool erase = true);
    // Tells the host a bound property changed (DISPID_UNKNOWN: all of them).
    void boundPropertyChanged(DISPID id) { m_notify.changed(id); }
    // Asks the host whether a bound property may change.
    bool boundPropertyRequestEdit(DISPID id) { return m_notify.requestEdit(id); }
    // The usual tail of a successful setter: modified, host notified, optionally repainted.
    void propertyChanged(DISPID id, bool repaint = true);

    // Fires an event to every advised sink. By-reference arguments carry the sinks' changes back.
    HRESULT fireEvent(DISPID id, std::span<Variant> args);
    // Pointers become by-reference arguments, values plain ones: fire(DISPID_KEYPRESS, &keyAscii).
    template <class... A>
    HRESULT fire(DISPID id, A&&... a) {
        std::array<Variant, sizeof...(A)> args{eventArg(std::forward<A>(a))...};
        return fireEvent(id, args);
    }
    void fireClick() { fire(DISPID_CLICK); }
    void fireDblClick() { fire(DISPID_DBLCLICK); }
    void fireKeyDown(std::int16_t* keyCode, std::int16_t shift) { fire(DISPID_KEYDOWN, keyCode, shift); }
    void fireKeyPress(std::int16_t* keyAscii) { fire(DISPID_KEYPRESS, keyAscii); }
    void fireKeyUp(std::int16_t* keyCode, std::int16_t shift) { fire(DISPID_KEYUP, keyCode, shift); }
    void fireMouseDown(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y) { fire(DISPID_MOUSEDOWN, button, shift, x, y); }
    void fireMouseMove(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y) { fire(DISPID_MOUSEMOVE, button, shift, x, y); }
    void fireMouseUp(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y) { fire(DISPID_MOUSEUP, button, shift, x, y); }

    HWND hWnd() const { return m_hWnd; }
    // Destroys and makes the window again with the current styles (border style changed), keeping its
    // parent, place and visibility. False when there is no window.
    bool recreateControlWindow();
    // Mouse button and shift arguments of the stock events, from a mouse message's key flags.
    static std::int16_t buttonsFromKeys(WPARAM keys);
    static std::int16_t shiftState();

    // Tells the container a modal dialog of this control runs for the scope's lifetime (the about box,
    // a picture chooser), so it can disable its own windows and timers meanwhile.
    class ModalScope {
    public:
        explicit ModalScope(ControlBase& c) : m_site(c.m_site) { if (m_site) m_site->onModalDialog(true); }
        ~ModalScope() { if (m_site) m_site->onModalDialog(false); }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        RefPtr<IControlSite> m_site;
    };

protected:
    // Stock properties back to their defaults; overrides call this first, then reset their own.
    virtual void onResetState();
    // Stock exchange (persistence version, then the stock properties the member table lists);
    // overrides call this first, then exchange their own in order.
    virtual void doPropExchange(PropExchange& px);
    // The version this control writes, and the conversion of data written by an older one.
    virtual std::uint32_t persistVersion() const { return kPersistVersion; }
    // True for a stock property the control exchanges itself, in its own place of its order (the
    // stock exchange then leaves it out, so the form file holds it once).
    virtual bool exchangesStockItself(DISPID id) const { (void)id; return false; }
    virtual void convertVersion(PropExchange& px, std::uint32_t loadedVersion) { (void)px; (void)loadedVersion; }
    virtual void onAmbientPropertyChange(DISPID id);
    // --- window messages, cracked ------------------------------------------------------------------
    // The window procedure of the control's window calls this. Handlers below run for the messages a
    // control usually cares about; everything else reaches defWindowProc.
    //
    //   message                  handler                    default
    //   WM_PAINT                 onDraw(dc, client, dirty)  background in BackColor
    //   WM_SIZE                  onSize(size)               nothing
    //   WM_xBUTTONDOWN           onMouseDown                MouseDown event; left button captures
    //   WM_MOUSEMOVE             onMouseMove                MouseMove event
    //   WM_xBUTTONUP             onMouseUp                  MouseUp event, then Click for a left press
    //                                                       released inside the control
    //   WM_xBUTTONDBLCLK         onDblClick                 left: DblClick (no MouseDown, and its
    //                                                       release clicks no more); others: a press
    //   WM_KEYDOWN / WM_KEYUP    onKeyDown / onKeyUp        KeyDown / KeyUp; a handler that sets
    //                                                       KeyCode to 0 swallows the key
    //   WM_CHAR                  onChar                     KeyPress; KeyAscii 0 swallows it
    //   WM_SETCURSOR             onSetCursor                not handled (class cursor)
    //   WM_DESTROY                                          hWnd reads 0 from here on
    //
    // A control that superclasses a standard class (superclassName) gets that class's behaviour as
    // its default: painting, erasing, sizing and everything unhandled go to the class's procedure, and
    // the mouse handlers fire their stock events before it runs. Messages a container reflects
    // (OCM__BASE + WM_COMMAND, WM_DRAWITEM, WM_CTLCOLOR…) arrive here like any other.
    virtual LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The default handling: the superclassed class's procedure, or defWindowProc.
    LRESULT defaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The standard window class ("LISTBOX", "COMBOBOX", …) the control's window superclasses; empty
    // for a plain control window.
    virtual std::string_view superclassName() const { return {}; }
    bool superclassed() const { return m_superProc != nullptr; }
    virtual void onSize(Size size) { (void)size; }
    virtual void onMouseDown(std::int16_t button, Point p, WPARAM keys);
    virtual void onMouseMove(Point p, WPARAM keys);
    virtual void onMouseUp(std::int16_t button, Point p, WPARAM keys);
    virtual void onDblClick(std::int16_t button, Point p, WPARAM keys);
    // Return false to swallow the key (no default handling).
    virtual bool onKeyDown(UINT vk, LPARAM flags);
    virtual bool onKeyUp(UINT vk, LPARAM flags);
    virtual bool onChar(UINT ch, LPARAM flags);
    // WM_SETCURSOR: `cursorWindow` is the window under the pointer, `hitTest` where on it. True when the
    // control set the cursor itself.
    virtual bool onSetCursor(HWND cursorWindow, int hitTest) { (void)cursorWindow; (void)hitTest; return false; }
    // Window styles of the control's window (WS_BORDER follows BorderStyle).
    virtual DWORD windowStyle() const;

    // Paints the control's face into `bounds`; `invalid` is the part that needs it. The framework's
    // own face is the background in the translated BackColor.
    virtual void onDraw(Dc& dc, const Rect& bounds, const Rect& invalid);
    // Rendering for a metafile target; a control that draws with raster operations a metafile cannot
    // replay renders off-screen here instead.
    virtual void onDrawMetafile(Dc& dc, const Rect& bounds) { onDraw(dc, bounds, bounds); }
    virtual void onFontChanged() {}
    virtual void onBackColorChanged() {}
    virtual void onForeColorChanged() {}
    virtual void onEnabledChanged() {}
    virtual void onBorderStyleChanged();
    virtual void onTextChanged() {}
    // AboutBox of a control with no about dialog reports the member as unsupported.
    virtual void onAboutBox() { raise(HostError::NotSupported); }

    HWND m_hWnd = 0;

private:
    static Variant eventArg(std::int16_t* p) { return Variant::byRef(p); }
    static Variant eventArg(std::int32_t* p) { return Variant::byRef(p); }
    static Variant eventArg(float* p) { return Variant::byRef(p); }
    static Variant eventArg(double* p) { return Variant::byRef(p); }
    static Variant eventArg(std::string* p) { return Variant::byRef(p); }
    static Variant eventArg(Variant* p) { return Variant::byRef(p); }
    template <class T>
        requires(!std::is_pointer_v<std::remove_cvref_t<T>>)
    static Variant eventArg(T&& v) { return Variant(std::forward<T>(v)); }

    class FontSink;
    friend LRESULT controlWindowProc(HWND, UINT, WPARAM, LPARAM);
    void attachFont(RefPtr<IFontDisp> f);
    ConnectionPoint& events();

    RefPtr<IControlSite> m_site;
    PropertyNotifyList m_notify;
    RefPtr<ConnectionPoint> m_events;
    RefPtr<FontSink> m_fontSink;
    std::uint32_t m_fontCookie = 0;
    int m_freeze = 0;
    WNDPROC m_superProc = nullptr; // the superclassed class's procedure
    UINT_PTR m_windowId = 0;
    bool m_leftPressed = false;
    bool m_modified = false;

    std::uint32_t m_backColor = kDefaultBackColor;
    std::uint32_t m_foreColor = kDefaultForeColor;
    RefPtr<IFontDisp> m_font;
    bool m_enabled = true;
    std::int16_t m_borderStyle = 0;
    std::int16_t m_appearance = 1;
    std::string m_text;
};

// Choices a property page offers for a combo field: the values of the property's enumeration.
std::span<const EnumValue> pageFieldChoices(const ClassInfo& cls, const PageField& field);

} // namespace plat::com
