// The test control: exercises every kind of member a real control has, from one member table.

#include <array>

#include "platform/com/binding.h"
#include "platform/com/control/control_base.h"
#include "platform/com/control/stock.h"
#include "platform/com/server.h"

namespace {

using namespace plat::com;

// Type library shared by kClass and the module server, so both report the same library.
constexpr TypeLibInfo kTypeLib{"QTESTCTLLib", guid("{3F1E0A10-7C2B-4D5E-8A9F-0B1C2D3E4F50}"), 1, 0, "Test control library"};

// DISPID of the Changing event; ping fires it, and kEvents declares it with kChangingParams.
constexpr DISPID DISPID_CHANGING = 1;

// Valid Style values: setStyle accepts only a value kStyleEnum.find knows, so 0, 1 and 2. The
// Style member and the combo on the General page use the same enum.
constexpr EnumValue kStyleValues[] = {
    {"tcPlain", 0, "Plain"},
    {"tcRaised", 1, "Raised"},
    {"tcSunken", 2, "Sunken"},
};
constexpr EnumInfo kStyleEnum{"TestStyleConstants", kStyleValues};
constexpr const EnumInfo* kEnums[] = {&kStyleEnum};

// Test control whose getters and setters are bound by member pointer in kMembers; setters report
// changes with the dispid their member has there.
class TestCtl : public ControlBase {
public:
    static const ClassInfo& classInfoOf();
    const ClassInfo& classInfo() const override { return classInfoOf(); }

    std::int16_t hour() { return m_hour; }
    void setHour(std::int16_t h) {
        // The range is -1 to 23, and -1 is also the reset and persisted default. An out-of-range
        // value raises InvalidPropertyValue before anything changes.
        if (h < -1 || h > 23) raise(HostError::InvalidPropertyValue);
        m_hour = h;
        propertyChanged(1);
    }
    std::int32_t count() { return m_count; }
    void setSecret(std::string s) {
        m_secret = std::move(s);
        // Each write of Secret bumps Count; Secret has only a put binding, so Count is its only
        // readable trace.
        ++m_count;
        propertyChanged(3, false);
    }
    // checkIndex turns indices outside 0..9 into error 381 before std::array::at is reached.
    std::string item(std::int32_t index) { return m_items.at(checkIndex(index)); }
    void setItem(std::int32_t index, std::string v) {
        m_items.at(checkIndex(index)) = std::move(v);
        propertyChanged(4);
    }
    float ratio() { return m_ratio; }
    void setRatio(float r) {
        // Written as !(r >= 0) so that NaN is rejected along with negative values.
        if (!(r >= 0)) raise(HostError::InvalidPropertyValue);
        m_ratio = r;
        propertyChanged(5);
    }
    std::int32_t add(std::int32_t a, std::int32_t b) { return a + b; }
    std::int16_t style() { return m_style; }
    void setStyle(std::int16_t s) {
        if (!kStyleEnum.find(s)) raise(HostError::InvalidPropertyValue);
        m_style = s;
        propertyChanged(7);
    }
    // At run time this returns ten times Count, e.g. 30 after three Secret writes.
    std::int32_t runOnly() {
        if (designMode()) raise(HostError::GetNotSupportedAtDesignTime);
        return m_count * 10;
    }
    // Reading Action always raises PropertyWriteOnly; writing adds v to Count without calling
    // propertyChanged.
    std::int32_t action() { raise(HostError::PropertyWriteOnly); }
    void setAction(std::int32_t v) { m_count += v; }
    // Fires Changing(Value, Text) and returns what the handlers left in Value; Text lands in Caption.
    std::int16_t ping(std::int16_t value) {
        // Value and the caption are passed by address so that Changing handlers, whose parameters
        // are ByRef, can rewrite both. The caption is then written back with setText.
        std::string caption = text();
        fire(DISPID_CHANGING, &value, &caption);
        setText(caption);
        return value;
    }
    RefPtr<IPictureDisp> picture() { return m_picture; }
    void setPicture(RefPtr<IPictureDisp> p) {
        // A null picture is replaced by emptyPicture() before it is stored.
        m_picture = p ? p : emptyPicture();
        propertyChanged(11);
    }
    void swapRef(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

protected:
    // Restores the same defaults that doPropExchange and the field initialisers use, while m_count
    // and m_secret keep their values. The modified flag is cleared after setText.
    void onResetState() override {
        ControlBase::onResetState();
        m_hour = -1;
        m_ratio = 1.5f;
        m_style = 0;
        m_items = {};
        m_picture = emptyPicture();
        setText(ambientDisplayName());
        setModifiedFlag(false);
    }
    // Items are stored as one blob: each of the ten slots gives a length byte followed by its
    // bytes, so {"ab", "", ...} saves as 2 'a' 'b' 0 0 … with ten length bytes in all. Loading
    // clears the slots and fills them in order until the blob runs out or a length points past its
    // end; later slots stay empty.
    void doPropExchange(PropExchange& px) override {
        ControlBase::doPropExchange(px);
        px.pxShort("Hour", m_hour, std::int16_t{-1});
        px.pxSingle("Ratio", m_ratio, 1.5f);
        px.pxShort("Style", m_style, std::int16_t{0});
        px.pxPicture("Picture", m_picture);
        std::vector<std::uint8_t> blob;
        if (!px.isLoading()) {
            for (const auto& s : m_items) {
                blob.push_back(static_cast<std::uint8_t>(s.size()));
                blob.insert(blob.end(), s.begin(), s.end());
            }
        }
        px.pxBlob("Items", blob);
        if (px.isLoading()) {
            m_items = {};
            std::size_t pos = 0;
            for (auto& s : m_items) {
                // Stop on a truncated record: with blob {5, 'x'} the test 0 + 1 + 5 > 2 holds, so
                // slot 0 stays empty.
                if (pos >= blob.size() || pos + 1 + blob[pos] > blob.size()) break;
                s.assign(blob.begin() + static_cast<long>(pos) + 1, blob.begin() + static_cast<long>(pos) + 1 + blob[pos]);
                pos += 1 + blob[pos];
            }
        }
    }
    void convertVersion(PropExchange&, std::uint32_t loaded) override {
        // Data of version 0.x stored hours from 1 to 24.
        if (loaded < kPersistVersion && m_hour == 24) m_hour = 0;
    }
    // Stands in for a dialog: the container hears it start and end, and a Click marks the middle.
    void onAboutBox() override {
        ModalScope modal(*this);
        fireClick();
    }

private:
    // Valid indices are 0 to 9, matching the ten m_items slots; anything else throws DispException
    // 381.
    static std::size_t checkIndex(std::int32_t index) {
        if (index < 0 || index > 9) throw DispException(381, "Subscript out of range");
        return static_cast<std::size_t>(index);
    }

    // Initial values match onResetState and the defaults passed to px in doPropExchange.
    std::int16_t m_hour = -1;
    std::int32_t m_count = 0;
    std::string m_secret;
    std::array<std::string, 10> m_items{};
    float m_ratio = 1.5f;
    std::int16_t m_style = 0;
    RefPtr<IPictureDisp> m_picture = emptyPicture();
};

constexpr ParamInfo kIndexParam[] = {{"Index", Type::Long}};
// b is optional and defaults to 10, so Add(5) gives 15.
constexpr ParamInfo kAddParams[] = {{"a", Type::Long}, {"b", Type::Long, ParamOptional, DefaultValue::of(10.0)}};
constexpr ParamInfo kPingParams[] = {{"Value", Type::Short}};
// Both are ByRef, so swapRef exchanges the caller's own variables.
constexpr ParamInfo kSwapParams[] = {{"a", Type::Long, ParamByRef}, {"b", Type::Long, ParamByRef}};
constexpr ParamInfo kChangingParams[] = {{"Value", Type::Short, ParamByRef}, {"Text", Type::String, ParamByRef}};

// Stock members come first, then the control's own with dispids 1 to 12. These numbers must match
// the ones the setters pass to propertyChanged and the ones the page fields use.
constexpr MemberInfo kMembers[] = {
    stock::BackColor, stock::ForeColor, stock::Font, stock::Enabled, stock::BorderStyle, stock::Appearance,
    stock::Caption, stock::HWnd, stock::Refresh, stock::AboutBox,
    Member::property("Hour", 1, Type::Short, prop<&TestCtl::hour, &TestCtl::setHour>(), "Hour, -1 to 23"),
    Member::property("Count", 2, Type::Long, propGet<&TestCtl::count>(), "How many secrets were set"),
    Member::property("Secret", 3, Type::String, propPut<&TestCtl::setSecret>(), "Write-only text"),
    Member::indexed("Item", 4, Type::String, kIndexParam, prop<&TestCtl::item, &TestCtl::setItem>(), "Ten text slots"),
    Member::property("Ratio", 5, Type::Single, prop<&TestCtl::ratio, &TestCtl::setRatio>(), "Non-negative ratio"),
    Member::method("Add", 6, Type::Long, kAddParams, call<&TestCtl::add>(), "a + b, b defaults to 10"),
    Member::property("Style", 7, Type::Short, prop<&TestCtl::style, &TestCtl::setStyle>(), "Look", &kStyleEnum),
    Member::property("RunOnly", 8, Type::Long, propGet<&TestCtl::runOnly>(), "Readable only at run time"),
    Member::property("Action", 9, Type::Long, prop<&TestCtl::action, &TestCtl::setAction>(), "Setting adds to Count"),
    Member::method("Ping", 10, Type::Short, kPingParams, call<&TestCtl::ping>(), "Fires Changing"),
    Member::property("Picture", 11, Type::Picture, prop<&TestCtl::picture, &TestCtl::setPicture>(), "A picture"),
    Member::method("Swap", 12, Type::Void, kSwapParams, call<&TestCtl::swapRef>(), "Swaps two variables"),
};

constexpr MemberInfo kEvents[] = {
    stock::Click, stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp,
    stock::MouseDown, stock::MouseMove, stock::MouseUp,
    Member::event("Changing", DISPID_CHANGING, kChangingParams, "Ping was called; the handler may change both"),
};

// Page fields refer to members by dispid: 1 is Hour, and 7 is Style, whose combo is filled from
// kStyleEnum.
constexpr PageField kGeneralFields[] = {
    {"Hour", 1, FieldKind::Edit, "Time"},
    {"Style", 7, FieldKind::ComboFromEnum, {}},
    {"Enabled", DISPID_ENABLED, FieldKind::Check, {}},
    {"About", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// Binds the names, GUIDs, members, events, enums and pages declared above into one class
// description; TestCtl::classInfoOf returns it.
constexpr ClassInfo kClass{
    .name = "TestCtl",
    .clsid = guid("{3F1E0A13-7C2B-4D5E-8A9F-0B1C2D3E4F50}"),
    .progId = "QTESTCTL.TestCtlCtrl.1",
    .typeName = {},
    .typeLib = &kTypeLib,
    .dispatchName = "_DTestCtl",
    .dispatchIid = guid("{3F1E0A11-7C2B-4D5E-8A9F-0B1C2D3E4F50}"),
    .eventsName = "_DTestCtlEvents",
    .eventsIid = guid("{3F1E0A12-7C2B-4D5E-8A9F-0B1C2D3E4F50}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "Test control",
};

const ClassInfo& TestCtl::classInfoOf() { return kClass; }

} // namespace

plat::com::ModuleServer& quillonModuleServer() {
    // Function-local static: built on the first call and serving TestCtl under kTypeLib from then
    // on.
    static plat::com::ModuleServer server(kTypeLib, {plat::com::serverClass<TestCtl>()});
    return server;
}

#include "platform/com/module_entry.h"
