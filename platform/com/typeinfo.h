#pragma once
// Member tables: each object class declares its members, events, enumerations and identity once, as
// constexpr data. Dispatch by DISPID, lookup by name, argument checking, type information, property
// pages and generated documentation all read this one table; nothing switches over DISPIDs by hand.
//
//   constexpr MemberInfo kMembers[] = {
//       Member::property("Hour", 5, Type::Short, prop<&Clock::hour, &Clock::setHour>(), "Hour shown"),
//       Member::method("Refresh", DISPID_REFRESH, Type::Void, {}, call<&Clock::refresh>()),
//   };

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace plat::com {

// What a parameter, property or result holds. Colour, picture, font and handle are kept apart from
// their carrier types because property pages, persistence and scripts treat them differently.
enum class Type : std::uint8_t {
    Void, Short, Long, Single, Double, Currency, Date, Bool, String, Variant, Dispatch, Unknown,
    Color, Picture, Font, Handle, Error,
};

constexpr VARTYPE vtOf(Type t) {
    switch (t) {
    case Type::Void: return VT_EMPTY;
    case Type::Short: return VT_I2;
    case Type::Long: return VT_I4;
    case Type::Single: return VT_R4;
    case Type::Double: return VT_R8;
    case Type::Currency: return VT_CY;
    case Type::Date: return VT_DATE;
    case Type::Bool: return VT_BOOL;
    case Type::String: return VT_BSTR;
    case Type::Variant: return VT_VARIANT;
    case Type::Dispatch:
    case Type::Picture:
    case Type::Font: return VT_DISPATCH;
    case Type::Unknown: return VT_UNKNOWN;
    case Type::Color:
    case Type::Handle: return VT_I4;
    case Type::Error: return VT_ERROR;
    }
    return VT_EMPTY;
}

std::string_view typeName(Type t);

struct EnumValue {
    std::string_view name;
    std::int32_t value;
    std::string_view help;
};

struct EnumInfo {
    std::string_view name;
    std::span<const EnumValue> values;
    const EnumValue* find(std::int32_t value) const;
    const EnumValue* find(std::string_view name) const; // case-insensitive
};

// Default of an optional parameter, written as a constant in the table.
struct DefaultValue {
    enum class Kind : std::uint8_t { None, Number, Text } kind = Kind::None;
    double number = 0;
    std::string_view text;
    static constexpr DefaultValue none() { return {}; }
    static constexpr DefaultValue of(double v) { return {Kind::Number, v, {}}; }
    static constexpr DefaultValue of(std::string_view s) { return {Kind::Text, 0, s}; }
    Variant toVariant(Type t) const;
};

enum ParamFlag : std::uint8_t { ParamIn = 0, ParamOptional = 1, ParamByRef = 2 };

struct ParamInfo {
    std::string_view name;
    Type type = Type::Variant;
    std::uint8_t flags = ParamIn;
    DefaultValue defaultValue{};
    const EnumInfo* enumeration = nullptr;
    constexpr bool optional() const { return (flags & ParamOptional) != 0; }
    constexpr bool byRef() const { return (flags & ParamByRef) != 0; }
};

class DispatchObject;

// Argument block handed to a bound C++ function: one converted argument per declared parameter (the
// value to assign comes last for a property put), and the result slot.
struct Call {
    std::span<Variant> args;
    Variant result;
};
using Thunk = void (*)(DispatchObject& self, Call& call);

struct Binding {
    Thunk get = nullptr;
    Thunk put = nullptr;
    Thunk method = nullptr;
};

enum class MemberKind : std::uint8_t { Method, Property, Event };

enum MemberFlag : std::uint8_t {
    MemberNone = 0,
    MemberHidden = 1,       // not shown in browsers or pages
    MemberBindable = 2,     // announces its changes to the host
    MemberNoDisplay = 4,    // the property browser shows no display string (the stock Font)
    MemberDefault = 8,      // the object's value property
};

struct MemberInfo {
    std::string_view name;
    DISPID id = 0;
    MemberKind kind = MemberKind::Method;
    Type type = Type::Void;                 // property type or method result
    std::span<const ParamInfo> params;      // index parameters of a property, parameters of a method or event
    Binding binding{};
    std::string_view help;
    const EnumInfo* enumeration = nullptr;  // property typed by an enumeration
    std::uint8_t flags = MemberNone;

    constexpr bool readable() const { return kind == MemberKind::Property && binding.get != nullptr; }
    constexpr bool writable() const { return kind == MemberKind::Property && binding.put != nullptr; }
    std::size_t requiredParams() const;
};

// Row builders, so a table reads as one line per member.
struct Member {
    static constexpr MemberInfo property(std::string_view name, DISPID id, Type type, Binding b,
                                         std::string_view help = {}, const EnumInfo* e = nullptr,
                                         std::uint8_t flags = MemberBindable) {
        return {name, id, MemberKind::Property, type, {}, b, help, e, flags};
    }
    static constexpr MemberInfo indexed(std::string_view name, DISPID id, Type type, std::span<const ParamInfo> index,
                                        Binding b, std::string_view help = {}, std::uint8_t flags = MemberBindable) {
        return {name, id, MemberKind::Property, type, index, b, help, nullptr, flags};
    }
    static constexpr MemberInfo method(std::string_view name, DISPID id, Type result, std::span<const ParamInfo> params,
                                       Binding b, std::string_view help = {}) {
        return {name, id, MemberKind::Method, result, params, b, help, nullptr, MemberNone};
    }
    static constexpr MemberInfo event(std::string_view name, DISPID id, std::span<const ParamInfo> params,
                                      std::string_view help = {}) {
        return {name, id, MemberKind::Event, Type::Void, params, {}, help, nullptr, MemberNone};
    }
};

struct TypeLibInfo {
    std::string_view name;      // ends in "Lib"
    Guid id;
    std::uint16_t major = 1;
    std::uint16_t minor = 0;
    std::string_view help;
};

// Property pages as a model: the page's caption and fields bound to properties by DISPID.
enum class FieldKind : std::uint8_t { Edit, Check, ComboFromEnum, Button };
struct PageField {
    std::string_view caption;
    DISPID property;
    FieldKind kind;
    std::string_view group;     // frame the field sits in, empty for none
};
struct PageInfo {
    std::string_view caption;
    std::span<const PageField> fields;
    // A page that is a property-page class of its own names it ("LIB.NamePropPage2"); its identifier
    // is the one given, else one derived from that name. Pages naming none (or the class's derived
    // name) are served together by the class's property-page class (pageClassesOf).
    std::string_view progId{};
    Guid clsid{};
};

struct ClassInfo {
    std::string_view name{};              // class name in the type library
    Guid clsid{};
    std::string_view progId{};            // "LIB.NameCtrl.1"
    std::string_view typeName{};          // shown in toolboxes and the registry
    const TypeLibInfo* typeLib = nullptr;
    std::string_view dispatchName{};      // "_D" + name
    Guid dispatchIid{};
    std::string_view eventsName{};        // "_D" + name + "Events"
    Guid eventsIid{};
    std::span<const MemberInfo> members{};
    std::span<const MemberInfo> events{};
    std::span<const EnumInfo* const> enums{};
    std::uint32_t miscStatus = 0;
    std::uint16_t toolboxBitmap = 0;
    bool control = false;
    std::span<const PageInfo> pages{};
    std::string_view help{};
    // The identifier of the class's property-page class when the class fixes one; otherwise one is
    // derived from the class's own (pageClassOf, platform/com/control/property_page.h).
    Guid pageClsid{};

    const MemberInfo* findMember(DISPID id) const;
    const MemberInfo* findMember(std::string_view name) const;   // case-insensitive
    const MemberInfo* findEvent(DISPID id) const;
    const MemberInfo* findEvent(std::string_view name) const;
    const EnumInfo* findEnum(std::string_view name) const;
    // Value of an enumeration constant of any of the class's enumerations.
    const EnumValue* findConstant(std::string_view name) const;
    // "LIB.NameCtrl" from "LIB.NameCtrl.1".
    std::string_view versionIndependentProgId() const;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace plat::com
