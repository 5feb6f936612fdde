/*
 * Renders a class's ClassInfo as Markdown: a heading and help text, an identity table, then
 * Properties, Methods, Events and one section per enumeration. Help strings, type names and member
 * signatures pass through cell before they go into a table row, and paramList builds the
 * signatures shared by indexed properties, methods and events. Sections with no rows are left out,
 * and properties and methods flagged MemberHidden are skipped.
 */
#include "platform/com/typedoc.h"

#include <cstdio>

namespace plat::com {

namespace {

// Table cells may not contain '|' or line breaks.
std::string cell(std::string_view s) {
    // Each '|' becomes "\|" and each newline a space, so "a|b", newline, "c" comes out as "a\|b
    // c"; every other character is copied unchanged.
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

// An enumeration's name takes precedence over the base type, so a Short typed by an enumeration
// shows the enumeration's name.
std::string typeOf(Type t, const EnumInfo* e) { return e ? std::string(e->name) : std::string(typeName(t)); }

std::string paramList(std::span<const ParamInfo> params) {
    std::string out;
    // An optional by-value parameter Style typed by enumeration Styles with numeric default 2
    // becomes "[Style As Styles = 2]"; a required ByRef parameter gets "ByRef " and no brackets.
    for (const auto& p : params) {
        if (!out.empty()) out += ", ";
        if (p.optional()) out += "[";
        if (p.byRef()) out += "ByRef ";
        out += std::string(p.name) + " As " + typeOf(p.type, p.enumeration);
        if (p.optional() && p.defaultValue.kind == DefaultValue::Kind::Number) {
            // Numeric defaults use the same 15 significant digits as Double-to-text conversion, so
            // 0.5 prints as "0.5".
            out += " = " + formatDouble(p.defaultValue.number, 15);
        } else if (p.optional() && p.defaultValue.kind == DefaultValue::Kind::Text) {
            out += " = \"" + std::string(p.defaultValue.text) + "\"";
        }
        if (p.optional()) out += "]";
    }
    return out;
}

std::string dispidText(DISPID id) {
    // 24 bytes hold the longest outputs, "-2147483648" and "0x" with eight hex digits.
    char buf[24];
    // The unsigned cast prints the two's-complement pattern: -200000 gives 0xFFFCF2C0, while -4
    // and -100000 still print in decimal.
    if (id < -100000) { // the extender's high identifiers read better in hex
        std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(id));
    } else {
        std::snprintf(buf, sizeof buf, "%d", id);
    }
    return buf;
}

} // namespace

std::string referenceDocumentation(const ClassInfo& cls) {
    std::string out = "# " + std::string(cls.name) + "\n\n";
    // With no help text the heading is followed directly by the identity table.
    if (!cls.help.empty()) out += cell(cls.help) + "\n\n";
    out += "| Item | Value |\n|---|---|\n";
    // The type library row is written only when a TypeLibInfo is attached; with the default
    // version it reads 1.0.
    if (cls.typeLib) {
        char version[16];
        std::snprintf(version, sizeof version, "%u.%u", cls.typeLib->major, cls.typeLib->minor);
        out += "| Type library | `" + std::string(cls.typeLib->name) + "` " + version + " " + cls.typeLib->id.toString() + " |\n";
    }
    if (!cls.dispatchName.empty()) out += "| Dispatch interface | `" + std::string(cls.dispatchName) + "` " + cls.dispatchIid.toString() + " |\n";
    if (!cls.eventsName.empty()) out += "| Event interface | `" + std::string(cls.eventsName) + "` " + cls.eventsIid.toString() + " |\n";
    // Class is the only identity row written in every case, so even an all-zero clsid is printed.
    out += "| Class | " + cls.clsid.toString() + " |\n";
    if (!cls.progId.empty()) out += "| Programmatic identifier | \"" + std::string(cls.progId) + "\" |\n";
    if (!cls.typeName.empty()) out += "| Type name | \"" + cell(cls.typeName) + "\" |\n";

    // any lets each section heading be written just before its first visible row, so a class whose
    // properties are all hidden gets no Properties heading; it is reset before the methods loop.
    bool any = false;
    for (const auto& m : cls.members) {
        // Only Property rows are listed here and only Method rows below, so Event-kind rows in
        // members appear in neither; events come from cls.events.
        if (m.kind != MemberKind::Property || (m.flags & MemberHidden)) continue;
        if (!any) out += "\n## Properties\n\n| Property | DISPID | Type | Access | Description |\n|---|---|---|---|---|\n";
        any = true;
        // Access follows which thunks are bound: a get thunk alone gives "get", and a property
        // with neither gives an empty column.
        std::string access = m.readable() ? (m.writable() ? "get, put" : "get") : (m.writable() ? "put" : "");
        std::string name = std::string(m.name);
        // Indexed properties show their index parameters after the name, in the same form as
        // method signatures.
        if (!m.params.empty()) name += "(" + paramList(m.params) + ")";
        out += "| `" + cell(name) + "` | " + dispidText(m.id) + " | " + typeOf(m.type, m.enumeration) + " | " + access + " | " +
               cell(m.help) + " |\n";
    }
    any = false;
    for (const auto& m : cls.members) {
        if (m.kind != MemberKind::Method || (m.flags & MemberHidden)) continue;
        if (!any) out += "\n## Methods\n\n| Method | DISPID | Returns | Description |\n|---|---|---|---|\n";
        any = true;
        // Void results show a dash; the method's enumeration is not consulted, so its return
        // column always shows the base type name.
        out += "| `" + cell(std::string(m.name) + "(" + paramList(m.params) + ")") + "` | " + dispidText(m.id) + " | " +
               (m.type == Type::Void ? std::string("—") : typeOf(m.type, nullptr)) + " | " + cell(m.help) + " |\n";
    }
    // Events are not filtered by MemberHidden; every entry in cls.events gets a row.
    if (!cls.events.empty()) {
        out += "\n## Events\n\n| Event | DISPID | Description |\n|---|---|---|\n";
        for (const auto& e : cls.events) {
            out += "| `" + cell(std::string(e.name) + "(" + paramList(e.params) + ")") + "` | " + dispidText(e.id) + " | " +
                   cell(e.help) + " |\n";
        }
    }
    for (const auto* e : cls.enums) {
        // Null entries in the enumeration list are skipped rather than dereferenced.
        if (!e) continue;
        out += "\n## " + std::string(e->name) + "\n\n| Constant | Value | Description |\n|---|---|---|\n";
        // Constants keep their table order and print their values in decimal.
        for (const auto& v : e->values) out += "| `" + std::string(v.name) + "` | " + std::to_string(v.value) + " | " + cell(v.help) + " |\n";
    }
    return out;
}

} // namespace plat::com
