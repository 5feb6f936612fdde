/*
 * Implements the host-facing half of ControlBase: persistence, ambient reads, notification, event
 * firing, the stock property setters and drawing. The constructor hooks a private font sink, so
 * changes to the control's own font come back as onFontChanged and propertyChanged. Load and save
 * both run doPropExchange through a BagExchange. Ambient reads go through the client site and use
 * fixed fallbacks when there is no site or the value will not convert. Stock setters share one
 * pattern: ignore an unchanged value, store it, call the matching hook, then propertyChanged.
 * Repaints go to the window while one exists and to the site otherwise.
 */
#include "platform/com/control/control_base.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/styles.h"

namespace plat::com {

// The control hears its own font's changes through this sink: repaint, modified, host told.
class ControlBase::FontSink final : public Object<IPropertyNotifySink> {
public:
    explicit FontSink(ControlBase* owner) : m_owner(owner) {}
    void detach() { m_owner = nullptr; }
    void onChanged(DISPID) override {
        // The owner is cleared by detach() in the destructor, so a font that still holds this sink
        // after the control is gone reaches this check and does nothing.
        if (!m_owner) return;
        m_owner->onFontChanged();
        m_owner->propertyChanged(DISPID_FONT);
    }
    // Edits to the font are never vetoed.
    bool onRequestEdit(DISPID) override { return true; }

private:
    ControlBase* m_owner;
};

// The sink is built before attachFont runs in the body, since attachFont advises the font with it.
ControlBase::ControlBase() : m_fontSink(makeRef<FontSink>(this)) { attachFont(createFont()); }

ControlBase::~ControlBase() {
    // A host that releases an active control without deactivating it must not leave a window whose
    // messages reach freed memory: the window forgets the control first, then goes.
    if (m_hWnd) {
        setWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        destroyWindow(m_hWnd);
        m_hWnd = 0;
    }
    // Unadvise first so the font stops calling the sink; detach then covers any reference the font
    // still keeps.
    if (m_font) m_font->unadviseChanges(m_fontCookie);
    m_fontSink->detach();
}

ConnectionPoint& ControlBase::events() {
    // Made on first use: the event interface comes from the derived class's table.
    if (!m_events) m_events = makeRef<ConnectionPoint>(classInfo().eventsIid);
    return *m_events;
}

RefPtr<IConnectionPoint> ControlBase::findConnectionPoint(const Guid& iid) {
    // A request for IDispatch's IID also yields the control's event point. A null events IID never
    // matches.
    if (iid == IDispatch::IID || (!classInfo().eventsIid.isNull() && iid == classInfo().eventsIid)) {
        return RefPtr<IConnectionPoint>(&events());
    }
    return nullptr;
}

void ControlBase::setClientSite(RefPtr<IControlSite> site) {
    m_site = std::move(site);
    // A new site triggers the catch-all ambient change so the control rereads every ambient (by
    // default a repaint). Clearing the site to null does not.
    if (m_site) onAmbientPropertyChange(DISPID_UNKNOWN);
}

// ---------------------------------------------------------------------------------------------------
// Life cycle and persistence
// ---------------------------------------------------------------------------------------------------

void ControlBase::onResetState() {
    // Colours and font follow the container's ambients; with no ambient font the description is a
    // default FontDesc.
    m_backColor = ambientBackColor();
    m_foreColor = ambientForeColor();
    auto ambient = ambientFont();
    const FontDesc desc = ambient ? ambient->desc() : FontDesc{};
    // The existing font object is changed in place, so its advise to the sink stays in place.
    if (m_font) {
        m_font->setDesc(desc);
    } else {
        attachFont(createFont(desc));
    }
    m_enabled = true;
    m_borderStyle = 0;
    m_appearance = 1;
    m_text.clear();
}

void ControlBase::initNew() {
    onResetState();
    // setDesc on the font can come back through FontSink and mark the control modified, so the
    // flag is cleared afterwards.
    m_modified = false;
}

void ControlBase::doPropExchange(PropExchange& px) {
    px.exchangeVersion(persistVersion());
    const ClassInfo& ci = classInfo();
    // A stock property is exchanged only when the derived class's member table lists it and the
    // control does not exchange it itself. For example, a table with Caption but no BackColor
    // stores Caption and no BackColor.
    auto has = [&](DISPID id) { return ci.findMember(id) != nullptr && !exchangesStockItself(id); };
    if (has(DISPID_BACKCOLOR)) px.pxColor("BackColor", m_backColor, ambientBackColor());
    if (has(DISPID_FORECOLOR)) px.pxColor("ForeColor", m_foreColor, ambientForeColor());
    if (has(DISPID_FONT)) {
        auto ambient = ambientFont();
        RefPtr<IFontDisp> font = m_font;
        px.pxFont("Font", font, ambient ? ambient->desc() : FontDesc{});
        // On load the exchange may hand back a different font object; it is attached so its
        // changes reach the sink. An unchanged pointer is left alone.
        if (font != m_font) attachFont(font);
    }
    if (has(DISPID_ENABLED)) px.pxBool("Enabled", m_enabled, true);
    if (has(DISPID_BORDERSTYLE)) {
        px.pxShort("BorderStyle", m_borderStyle, std::int16_t{0});
        // Stored data outside the range the setter allows falls back to the default.
        if (px.isLoading() && m_borderStyle != 0 && m_borderStyle != 1) m_borderStyle = 0;
    }
    if (has(DISPID_APPEARANCE)) {
        px.pxShort("Appearance", m_appearance, std::int16_t{1});
        // Same rule as BorderStyle, with default 1: a loaded 5 becomes 1.
        if (px.isLoading() && m_appearance != 0 && m_appearance != 1) m_appearance = 1;
    }
    // Caption wins when the table lists both. Either way the value lives in m_text, matching the
    // DISPID that setText notifies.
    if (has(DISPID_CAPTION)) {
        px.pxString("Caption", m_text, "");
    } else if (has(DISPID_TEXT)) {
        px.pxString("Text", m_text, "");
    }
}

HRESULT ControlBase::load(PropertyBag& bag, ExcepInfo* ex) {
    // Exchanges can notify sinks or call the host, so the control holds its own reference until
    // the load ends.
    RefPtr<ControlBase> keep(this);
    try {
        BagExchange px(bag, BagExchange::Mode::Load);
        doPropExchange(px);
        // The version read by exchangeVersion differs from the current one only for older data.
        // convertVersion runs after the stock and derived exchanges, so it sees every loaded
        // value.
        if (px.version() != persistVersion()) convertVersion(px, px.version());
    } catch (const DispException& e) {
        if (ex) *ex = e.toExcepInfo();
        // A failure partway leaves the properties loaded so far in place and the modified flag
        // untouched.
        return DISP_E_EXCEPTION;
    }
    // The control is left clean even if a font change during the exchange set the flag, and it
    // repaints with the loaded values.
    m_modified = false;
    invalidateControl();
    return S_OK;
}

HRESULT ControlBase::save(PropertyBag& bag, bool clearDirty, ExcepInfo* ex) {
    try {
        BagExchange px(bag, BagExchange::Mode::Save);
        doPropExchange(px);
    } catch (const DispException& e) {
        if (ex) *ex = e.toExcepInfo();
        return DISP_E_EXCEPTION;
    }
    // With clearDirty false the flag stays as it was, so isDirty still reports unsaved changes.
    if (clearDirty) m_modified = false;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------
// Ambients
// ---------------------------------------------------------------------------------------------------

bool ControlBase::getAmbientProperty(DISPID id, Variant& out) const {
    return m_site && m_site->ambient(id, out);
}

bool ControlBase::ambientUserMode() const {
    Variant v;
    // No site, no UserMode ambient, or a value that will not convert to a boolean all count as run
    // mode.
    if (!getAmbientProperty(DISPID_AMBIENT_USERMODE, v)) return true;
    Variant b;
    return SUCCEEDED(v.tryChangeType(VT_BOOL, b)) ? b.isTrue() : true;
}

std::string ControlBase::ambientDisplayName() const {
    Variant v, s;
    // Empty when the site gives no name or the value does not convert to a string.
    if (!getAmbientProperty(DISPID_AMBIENT_DISPLAYNAME, v) || FAILED(v.tryChangeType(VT_BSTR, s))) return {};
    return s.str();
}

namespace {
std::uint32_t colourOr(const Variant& v, std::uint32_t fallback) {
    try {
        // Any value the colour conversion rejects with DispException yields the fallback.
        return static_cast<std::uint32_t>(convertArgument(v, Type::Color).i4());
    } catch (const DispException&) {
        return fallback;
    }
}
} // namespace

std::uint32_t ControlBase::ambientBackColor() const {
    Variant v;
    return getAmbientProperty(DISPID_AMBIENT_BACKCOLOR, v) ? colourOr(v, kDefaultBackColor) : kDefaultBackColor;
}

std::uint32_t ControlBase::ambientForeColor() const {
    Variant v;
    return getAmbientProperty(DISPID_AMBIENT_FORECOLOR, v) ? colourOr(v, kDefaultForeColor) : kDefaultForeColor;
}

RefPtr<IFontDisp> ControlBase::ambientFont() const {
    Variant v;
    if (!getAmbientProperty(DISPID_AMBIENT_FONT, v)) return nullptr;
    // A value that does not expose IFontDisp yields null, which callers treat like no ambient
    // font.
    return com::queryInterface<IFontDisp>(v.unknown());
}

std::uint32_t ControlBase::ambientLocaleId() const {
    Variant v, l;
    // Falls back to a fixed default id when there is no site or the value does not convert to a
    // 32-bit integer.
    if (!getAmbientProperty(DISPID_AMBIENT_LOCALEID, v) || FAILED(v.tryChangeType(VT_I4, l))) return 0x0409;
    return static_cast<std::uint32_t>(l.i4());
}

void ControlBase::ambientPropertyChanged(DISPID id) { onAmbientPropertyChange(id); }

void ControlBase::onAmbientPropertyChange(DISPID id) {
    // By default only UserMode and the catch-all id repaint; derived classes override to react to
    // colours or fonts.
    if (id == DISPID_AMBIENT_USERMODE || id == DISPID_UNKNOWN) invalidateControl();
}

// ---------------------------------------------------------------------------------------------------
// Notifications and events
// ---------------------------------------------------------------------------------------------------

void ControlBase::invalidateControl(const Rect* rect, bool erase) {
    // Windowed controls invalidate their window, windowless ones ask the site, and with neither
    // nothing happens.
    if (m_hWnd) {
        invalidateRect(m_hWnd, rect, erase);
    } else if (m_site) {
        m_site->invalidate(rect, erase);
    }
}

void ControlBase::propertyChanged(DISPID id, bool repaint) {
    // The flag is set before sinks hear of the change, so a sink that calls isDirty already sees
    // true.
    setModifiedFlag();
    boundPropertyChanged(id);
    if (repaint) invalidateControl();
}

void ControlBase::freezeEvents(bool freeze) {
    if (freeze) {
        // Freezes nest and extra unfreezes stop at zero: freeze, freeze, unfreeze leaves the count
        // at 1, so events stay frozen.
        ++m_freeze;
    } else if (m_freeze > 0) {
        --m_freeze;
    }
}

HRESULT ControlBase::fireEvent(DISPID id, std::span<Variant> args) {
    // Undelivered, by-reference arguments keep their values, so for example onKeyDown sees its
    // code unchanged and the key is handled normally.
    if (m_freeze > 0) return S_FALSE;
    // A handler may release the host's last reference to this control.
    RefPtr<ControlBase> keep(this);
    return events().fire(id, args);
}

// ---------------------------------------------------------------------------------------------------
// Stock properties
// ---------------------------------------------------------------------------------------------------

void ControlBase::attachFont(RefPtr<IFontDisp> f) {
    // The cookie belongs to the old font, so unadvise before replacing it. A null font leaves the
    // cookie 0.
    if (m_font) m_font->unadviseChanges(m_fontCookie);
    m_font = std::move(f);
    m_fontCookie = m_font ? m_font->adviseChanges(RefPtr<IPropertyNotifySink>(m_fontSink.get())) : 0;
}

void ControlBase::setBackColor(std::uint32_t c) {
    if (c == m_backColor) return;
    m_backColor = c;
    onBackColorChanged();
    propertyChanged(DISPID_BACKCOLOR);
}

void ControlBase::setForeColor(std::uint32_t c) {
    if (c == m_foreColor) return;
    m_foreColor = c;
    onForeColorChanged();
    propertyChanged(DISPID_FORECOLOR);
}

void ControlBase::setFont(RefPtr<IFontDisp> f) {
    if (!f) raise(HostError::InvalidPropertyValue);
    // The control keeps its own font object: assigning copies the attributes, so two controls given
    // the same font do not change together afterwards.
    if (f.get() == m_font.get()) return;
    // The change reaches onFontChanged and propertyChanged through FontSink, not directly here.
    m_font->setDesc(f->desc());
}

void ControlBase::setEnabled(bool e) {
    if (e == m_enabled) return;
    m_enabled = e;
    // The window follows the property while it exists; inPlaceActivate applies it to a new window.
    if (m_hWnd) enableWindow(m_hWnd, e);
    onEnabledChanged();
    propertyChanged(DISPID_ENABLED);
}

void ControlBase::setBorderStyle(std::int16_t s) {
    // The value is range-checked before the equality test, so an out-of-range value always raises.
    if (s != 0 && s != 1) raise(HostError::InvalidPropertyValue);
    if (s == m_borderStyle) return;
    m_borderStyle = s;
    onBorderStyleChanged();
    // No repaint here, because onBorderStyleChanged already recreated the window or invalidated
    // the control.
    propertyChanged(DISPID_BORDERSTYLE, false);
}

void ControlBase::setAppearance(std::int16_t a) {
    if (a != 0 && a != 1) raise(HostError::InvalidPropertyValue);
    if (a == m_appearance) return;
    m_appearance = a;
    propertyChanged(DISPID_APPEARANCE);
}

void ControlBase::setText(std::string t) {
    if (t == m_text) return;
    m_text = std::move(t);
    // A new window takes m_text as its title at creation.
    if (m_hWnd) setWindowText(m_hWnd, m_text);
    onTextChanged();
    const DISPID id = classInfo().findMember(DISPID_CAPTION) ? DISPID_CAPTION : DISPID_TEXT;
    propertyChanged(id);
}

// ---------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------

void ControlBase::draw(Dc& dc, const Rect& bounds) {
    // Both paths draw all of bounds, so bounds also serves as the invalid area.
    if (dc.getDeviceCaps(TECHNOLOGY) == DT_METAFILE) {
        onDrawMetafile(dc, bounds);
    } else {
        onDraw(dc, bounds, bounds);
    }
}

void ControlBase::onDraw(Dc& dc, const Rect& bounds, const Rect&) {
    // translateColor resolves system colours, such as the default BackColor, before the brush is
    // made.
    dc.fillRect(bounds, Brush(translateColor(m_backColor)));
}

std::span<const EnumValue> pageFieldChoices(const ClassInfo& cls, const PageField& field) {
    // Only combo fields bound to an enumeration have choices; an unlisted property or a member
    // without an enumeration gives an empty span.
    if (field.kind != FieldKind::ComboFromEnum) return {};
    const MemberInfo* m = cls.findMember(field.property);
    return m && m->enumeration ? m->enumeration->values : std::span<const EnumValue>{};
}

} // namespace plat::com
