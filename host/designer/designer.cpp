/*
 * Keeps a live form and an editable layout model in step, and edits the controls' properties on
 * the person's behalf. The constructor gives each alive site an Item with a numeric id, and
 * m_sites maps that id back to the site. After any layout change (draw, move, resize, rename,
 * undo, redo), sync removes sites that no longer match their item, creates sites for items that
 * lack one, reorders and places them, then copies back whatever placement the controls actually
 * took. Other property edits go straight to the control and are stored as Change records under a
 * tag marked in the layout history, so undo and redo replay them after sync. capture keeps each
 * control's saved properties by item id, so re-created or pasted controls come back with them.
 */
#include "host/designer/designer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/com/picture.h"
#include "platform/com/registry.h"

namespace host::designer {

using plat::com::RefPtr;

namespace {

// "Name(3)" -> ("Name", 3); "Name" -> ("Name", -1).
std::pair<std::string, int> splitKey(const std::string& key) {
    // An empty key stops at the find check, so back() is never called on an empty string.
    const auto open = key.find('(');
    if (open == std::string::npos || key.back() != ')') return {key, -1};
    try {
        // stoi reads the digits after '(' and stops at ')'. "Name()" makes stoi throw, and the
        // whole key is returned with index -1.
        return {key.substr(0, open), std::stoi(key.substr(open + 1))};
    } catch (const std::exception&) {
        return {key, -1};
    }
}

// Controls of a control array share a name; their saved objects are told apart by Index.
std::string objectKey(const FormObject& o) {
    // Example: name "Text1" with Index 2 gives "Text1(2)", the same shape splitKey takes apart.
    if (const auto* v = o.find("Index")) return o.name + "(" + std::to_string(v->integer) + ")";
    return o.name;
}

// Walks every descendant but not the root itself. A repeated key keeps the object visited last.
void collect(const FormObject& o, std::map<std::string, const FormObject*>& out) {
    for (const auto& c : o.children) {
        out[objectKey(c)] = &c;
        collect(c, out);
    }
}

} // namespace

// Example: "Command Button Control" loses its suffix and the space, giving "CommandButton". "3D
// Frame" gives "3DFrame", and its leading digit is stripped to "DFrame".
std::string baseNameOf(const std::string& typeName, const std::string& progId) {
    std::string t = typeName;
    const std::string suffix = " Control";
    // The test is strictly greater, so a type name that is exactly " Control" is kept and then
    // filtered like any other.
    if (t.size() > suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0) t.resize(t.size() - suffix.size());
    std::string out;
    for (unsigned char c : t)
        if (std::isalnum(c) || c == '_') out += static_cast<char>(c);
    while (!out.empty() && std::isdigit(static_cast<unsigned char>(out.front()))) out.erase(out.begin());
    if (!out.empty()) return out;
    // "LIB.NameCtrl.1" -> "Name"
    const auto a = progId.find('.');
    // With "LIB.NameCtrl.1", a is 3 and the second dot is at 12, so substr(4, 8) gives "NameCtrl".
    // With no second dot the length wraps and substr runs to the end. With no dot at all the whole
    // progId is used.
    std::string mid = a == std::string::npos ? progId : progId.substr(a + 1, progId.find('.', a + 1) - a - 1);
    // "Ctrl" is only stripped when something would remain, so a middle part that is exactly "Ctrl"
    // stays.
    if (mid.size() > 4 && mid.ends_with("Ctrl")) mid.resize(mid.size() - 4);
    for (unsigned char c : mid)
        if (std::isalnum(c) || c == '_') out += static_cast<char>(c);
    // Leading digits are not stripped on this path; a result that starts with a digit falls back
    // to "Control" as a whole.
    return out.empty() || std::isdigit(static_cast<unsigned char>(out.front())) ? "Control" : out;
}

// Lists only registry entries flagged as controls that have a progId. registerModules runs before
// the registry is read.
std::vector<Tool> toolbox() {
    registerModules();
    std::vector<Tool> tools;
    const auto data = plat::com::Registry().read();
    for (const auto& [clsid, entry] : data.classes) {
        if (!entry.control || entry.progId.empty()) continue;
        // A simple frame (misc status 0x10000) holds the controls drawn inside it.
        tools.push_back({entry.progId, entry.typeName, entry.toolboxBitmap, (entry.miscStatus & 0x10000u) != 0,
                         baseNameOf(entry.typeName, entry.progId)});
    }
    // Sorted by type name only. std::sort is not stable, so entries with equal type names have no
    // fixed order.
    std::sort(tools.begin(), tools.end(), [](const Tool& a, const Tool& b) { return a.typeName < b.typeName; });
    return tools;
}

// Ids start at 1, so 0 is free to mean "no item" in fields such as copiedFrom. Sites that are not
// alive get no item.
Designer::Designer(RefPtr<Form> form) : m_form(std::move(form)) {
    if (!m_form->designMode()) m_form->setDesignMode(true);
    std::vector<Item> items;
    unsigned id = 1;
    for (const auto& s : m_form->sites()) {
        if (!s->alive()) continue;
        Item it;
        it.name = s->key();
        it.progId = s->progId();
        it.rect = {s->left, s->top, s->width, s->height};
        // An empty container key means the control sits directly on the form.
        it.container = s->containerSite() ? s->containerSite()->key() : std::string{};
        it.isContainer = s->isContainer();
        it.id = id++;
        m_sites[it.id] = s;
        items.push_back(std::move(it));
    }
    m_layout.load(std::move(items));
}

// Returns null for an unknown name, for an item whose id has no site, or for a site that is no
// longer alive.
Site* Designer::siteOf(const std::string& name) const {
    const Item* it = m_layout.find(name);
    if (!it) return nullptr;
    const auto found = m_sites.find(it->id);
    return found == m_sites.end() || !found->second->alive() ? nullptr : found->second.get();
}

void Designer::capture() {
    // The form's own record of each control's properties, kept by item id so a control that comes
    // back (undo, rename) comes back as it was.
    const FormFile file = m_form->toFile();
    std::map<std::string, const FormObject*> byFullKey;
    collect(file.root, byFullKey);
    for (const auto& [id, site] : m_sites) {
        if (!site->alive()) continue;
        // site->key() has the "Name(index)" shape that objectKey builds, so control-array members
        // match their own saved object.
        const auto found = byFullKey.find(site->key());
        if (found == byFullKey.end()) continue;
        FormObject copy = *found->second;
        // Children are dropped so the record holds only this control's own properties; contained
        // controls get records of their own.
        copy.children.clear();
        m_persisted[id] = std::move(copy);
    }
}

// The item's own record wins. A pasted item falls back to the clipboard record of the item it was
// copied from.
const FormObject* Designer::persistedFor(const Item& it) const {
    if (auto p = m_persisted.find(it.id); p != m_persisted.end()) return &p->second;
    if (it.copiedFrom)
        if (auto c = m_clipboard.find(it.copiedFrom); c != m_clipboard.end()) return &c->second;
    return nullptr;
}

// capture runs first so the clipboard gets current properties. Every layout item that has a
// captured record is copied by id, not just the selected ones.
void Designer::copy() {
    m_layout.copy();
    capture();
    m_clipboard.clear();
    for (const auto& it : m_layout.items())
        if (auto p = m_persisted.find(it.id); p != m_persisted.end()) m_clipboard[it.id] = p->second;
}

void Designer::sync() {
    // 1. Controls whose item is gone, renamed or moved to another container leave the form (with
    //    whatever sits inside them, which step 2 puts back).
    auto containerKeyOf = [](const Site& s) { return s.containerSite() ? s.containerSite()->key() : std::string{}; };
    // Sites to remove are gathered first and removed afterwards, so m_sites is not changed while
    // it is being walked.
    std::vector<Site*> leaving;
    for (const auto& [id, site] : m_sites) {
        if (!site->alive()) continue;
        const Item* it = nullptr;
        for (const auto& i : m_layout.items())
            if (i.id == id) it = &i;
        // A rename does not rename in place. The control is removed and a new one is added under
        // the new name, carrying its captured properties.
        if (!it || it->name != site->key() || it->container != containerKeyOf(*site)) leaving.push_back(site.get());
    }
    if (!leaving.empty()) {
        // capture runs before removal so persistedFor can give the re-added controls their old
        // properties.
        capture();
        for (Site* s : leaving)
            if (s->alive()) m_form->remove(*s);
    }
    // Drops every dead entry, including contents that left with their container, so step 2 creates
    // them again.
    for (auto it = m_sites.begin(); it != m_sites.end();) {
        if (it->second->alive()) ++it;
        else it = m_sites.erase(it);
    }

    // 2. Items without a control get one, containers first (the model keeps them ahead of their children).
    for (const auto& it : m_layout.items()) {
        if (m_sites.count(it.id)) continue;
        Site* container = nullptr;
        if (!it.container.empty()) {
            const Item* c = m_layout.find(it.container);
            // The container's site exists by now because containers come earlier in the items and
            // were created earlier in this loop. If it is missing, the control is added to the
            // form itself.
            if (c && m_sites.count(c->id)) container = m_sites[c->id].get();
        }
        // Example: "Text1(2)" is added as name "Text1" with index 2.
        const auto [name, index] = splitKey(it.name);
        Placement where{it.rect.left, it.rect.top, it.rect.width, it.rect.height};
        Site& site = m_form->add(it.progId, name, where, index, container, persistedFor(it));
        m_sites[it.id] = RefPtr<Site>(&site);
    }

    // 3. Order and placement.
    std::vector<Site*> order;
    // After step 2 every item has a site; if add threw, the exception has already left sync.
    for (const auto& it : m_layout.items()) order.push_back(m_sites[it.id].get());
    m_form->setOrder(order);
    for (const auto& it : m_layout.items()) {
        Site& s = *m_sites[it.id];
        auto& ext = *s.extenderObject();
        // Only coordinates that differ exactly are written, so unchanged controls are not touched.
        if (s.left != it.rect.left) ext.setLeft(it.rect.left);
        if (s.top != it.rect.top) ext.setTop(it.rect.top);
        if (s.width != it.rect.width) ext.setWidth(it.rect.width);
        if (s.height != it.rect.height) ext.setHeight(it.rect.height);
    }
    // Runs last because a control may not take the exact rectangle it was given.
    adoptPlacements();
}

// Pairs are gathered first and then adopted, so the layout is not changed while its items are
// being walked. Example: width set to 100 while the control keeps 120 makes the layout take 120.
void Designer::adoptPlacements() {
    std::vector<std::pair<std::string, Rect>> chosen;
    for (const auto& it : m_layout.items()) {
        const auto found = m_sites.find(it.id);
        if (found == m_sites.end() || !found->second->alive()) continue;
        const Site& s = *found->second;
        const Rect r{s.left, s.top, s.width, s.height};
        if (!(r == it.rect)) chosen.emplace_back(it.name, r);
    }
    for (const auto& [name, r] : chosen) m_layout.adopt(name, r);
}

// The toolbox is built on the first draw and then reused. The progId match ignores case, and the
// toolbox's own spelling is what gets drawn.
std::string Designer::draw(const std::string& progId, float x0, float y0, float x1, float y1) {
    if (m_tools.empty()) m_tools = toolbox();
    const auto tool = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) {
        return std::equal(t.progId.begin(), t.progId.end(), progId.begin(), progId.end(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    });
    if (tool == m_tools.end()) throw ContainerError("\"" + progId + "\" is not a control class in the toolbox");
    const bool wasModified = m_layout.modified();
    const std::string name = m_layout.draw(tool->progId, tool->baseName, x0, y0, x1, y1, tool->isContainer);
    // If the new control cannot be created, the drawing step is undone, its redo dropped, the
    // saved state restored when the form was unmodified, and sync runs again before the error is
    // rethrown.
    try {
        sync();
    } catch (...) {
        m_layout.undo();
        m_layout.dropRedo();
        if (!wasModified) m_layout.markSaved();
        sync();
        throw;
    }
    return name;
}

// The caller passes the step count and modified flag it noted earlier. If the count has changed
// since then, exactly one step is undone and dropped; sync runs either way.
void Designer::takeBack(unsigned long steps, bool wasModified) {
    if (m_layout.stepCount() != steps) {
        m_layout.undo();
        m_layout.dropRedo();
        if (!wasModified) m_layout.markSaved();
    }
    sync();
}

std::string colorText(std::uint32_t c) {
    char buf[16];
    // Example: 255 gives "&H000000FF&", 12 characters, which fit the 16-byte buffer.
    std::snprintf(buf, sizeof buf, "&H%08X&", c);
    return buf;
}

std::optional<std::uint32_t> parseColorText(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (t.empty()) return std::nullopt;
    int base = 10;
    // "&H" alone has size 2 and is read as decimal, so it fails on the '&'. "&H&" ends up empty
    // and is rejected.
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
        t.remove_prefix(2);
        if (!t.empty() && t.back() == '&') t.remove_suffix(1);
        base = 16;
    }
    // Up to 8 hex digits, or 11 decimal characters (a sign and 10 digits), so v cannot overflow
    // int64 in the loop.
    if (t.empty() || t.size() > (base == 16 ? 8u : 11u)) return std::nullopt;
    std::int64_t v = 0;
    bool negative = false;
    std::size_t i = 0;
    // A minus sign is only accepted in decimal.
    if (base == 10 && t[0] == '-') {
        negative = true;
        i = 1;
        if (t.size() == 1) return std::nullopt;
    }
    for (; i < t.size(); ++i) {
        const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else return std::nullopt;
        v = v * base + d;
    }
    if (negative) v = -v;
    // Decimal colours are the signed 32-bit values scripts see (system colours are negative).
    if (v < INT32_MIN || v > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

namespace {

// Gives the grid text for a value. Colors become "&H…&", fonts their name, pictures their kind,
// enumerations "value - name", Bools True or False, and anything else its string conversion, or
// empty if that fails.
std::string textOf(const plat::com::Variant& v, const plat::com::MemberInfo& m) {
    using plat::com::Type;
    // The stock Font shows no display string; its editor is the font dialog.
    if (m.flags & plat::com::MemberNoDisplay) return {};
    switch (m.type) {
    case Type::Color: {
        plat::com::Variant n;
        if (v.tryChangeType(plat::com::VT_I4, n) < 0) return {};
        return colorText(static_cast<std::uint32_t>(n.i4()));
    }
    case Type::Font: {
        const auto font = v.vt() == plat::com::VT_DISPATCH ? plat::com::queryInterface<plat::com::IFontDisp>(v.dispatch()) : nullptr;
        return font ? font->desc().name : "(None)";
    }
    case Type::Picture: {
        const auto pic = v.vt() == plat::com::VT_DISPATCH ? plat::com::queryInterface<plat::com::IPictureDisp>(v.dispatch()) : nullptr;
        switch (pic ? pic->pictureType() : plat::com::PICTYPE_NONE) {
        case plat::com::PICTYPE_BITMAP: return "(Bitmap)";
        case plat::com::PICTYPE_METAFILE:
        case plat::com::PICTYPE_ENHMETAFILE: return "(Metafile)";
        case plat::com::PICTYPE_ICON: return "(Icon)";
        default: return "(None)";
        }
    }
    case Type::Dispatch:
    case Type::Unknown: return "(Object)";
    default: break;
    }
    if (m.enumeration) {
        plat::com::Variant n;
        if (v.tryChangeType(plat::com::VT_I4, n) >= 0)
            if (const auto* e = m.enumeration->find(n.i4())) return std::to_string(e->value) + " - " + std::string(e->name);
    }
    plat::com::Variant out;
    if (m.type == Type::Bool && v.tryChangeType(plat::com::VT_BOOL, out) >= 0) return out.isTrue() ? "True" : "False";
    if (v.tryChangeType(plat::com::VT_BSTR, out) >= 0) return out.str();
    return {};
}

} // namespace

// Extender rows (Name, geometry, Visible, TabStop, Tag) come first, then every readable,
// parameterless, non-hidden property from the control's type info. A control with no type info
// gets only the extender rows.
std::vector<PropertyRow> Designer::properties(const std::string& name) const {
    Site* site = siteOf(name);
    if (!site) throw ContainerError("no control \"" + name + "\" on the form");
    using plat::com::Type;
    // to_string writes six decimals, so 1440.5 gives "1440.500000", then "1440.5"; 120 gives
    // "120." and then "120"; 0 gives "0".
    auto fmt = [](float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    };
    auto ext = [](std::string n, std::string v, Type t) {
        PropertyRow r;
        r.name = std::move(n);
        r.value = std::move(v);
        r.type = t;
        r.extender = true;
        if (t == Type::Bool) r.choices = {"True", "False"};
        return r;
    };
    std::vector<PropertyRow> rows = {
        ext("Name", name, Type::String),
        ext("Left", fmt(site->left), Type::Single),
        ext("Top", fmt(site->top), Type::Single),
        ext("Width", fmt(site->width), Type::Single),
        ext("Height", fmt(site->height), Type::Single),
        ext("Visible", site->visibleFlag ? "True" : "False", Type::Bool),
        ext("TabStop", site->tabStopFlag ? "True" : "False", Type::Bool),
        ext("Tag", site->tagText, Type::String),
    };
    const plat::com::ClassInfo* info = site->control()->typeInfo();
    if (!info) return rows;
    for (const auto& m : info->members) {
        if (m.kind != plat::com::MemberKind::Property || !m.readable() || !m.params.empty() || (m.flags & plat::com::MemberHidden)) continue;
        PropertyRow row;
        row.name = std::string(m.name);
        row.type = m.type;
        row.readOnly = !m.writable();
        plat::com::Variant v;
        plat::com::ExcepInfo ex;
        // A property whose read fails is still listed, greyed and with an empty value.
        if (site->control()->invoke(m.id, plat::com::DISPATCH_PROPERTYGET, {}, &v, &ex) < 0) row.greyed = true;
        else row.value = textOf(v, m);
        row.help = std::string(m.help);
        if (m.enumeration)
            for (const auto& e : m.enumeration->values) {
                row.choices.push_back(std::to_string(e.value) + " - " + std::string(e.name));
                row.choiceHelp.emplace_back(e.help);
            }
        // Bool choices replace any that came from an enumeration.
        if (m.type == Type::Bool) {
            row.choices = {"True", "False"};
            row.choiceHelp = {"", ""};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Returns an error message, or an empty string on success. Geometry and Name go through the
// layout, so its history undoes them; other properties are stored as Change records.
std::string Designer::setProperty(const std::string& name, const std::string& property, const std::string& text) {
    Site* site = siteOf(name);
    if (!site) throw ContainerError("no control \"" + name + "\" on the form");
    // find cannot return null here because siteOf just found the same name.
    const Item item = *m_layout.find(name);
    auto number = [&](float& out) {
        double d = 0;
        // The negated form also rejects NaN, which fails both comparisons.
        if (!plat::com::parseDouble(text, d) || !(d > -1e7 && d < 1e7)) return false;
        out = static_cast<float>(d);
        return true;
    };
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string p = lower(property);
    if (p == "left" || p == "top" || p == "width" || p == "height") {
        Rect r = item.rect;
        float v = 0;
        if (!number(v)) return "Invalid property value";
        // Left and Top may be negative; Width and Height may not.
        if ((p == "width" || p == "height") && v < 0) return "Invalid property value";
        (p == "left" ? r.left : p == "top" ? r.top : p == "width" ? r.width : r.height) = v;
        m_layout.setRect(name, r);
        sync();
        return {};
    }
    if (p == "name") {
        // Another item with the new name is refused, unless the new name equals the current one
        // ignoring case, which lets "text1" become "Text1".
        if (m_layout.find(text) && lower(text) != lower(name)) return "Ambiguous name detected: " + text;
        m_layout.rename(name, text);
        try {
            sync();
        } catch (const std::exception& e) {
            m_layout.undo();
            m_layout.dropRedo();
            sync();
            return e.what();
        }
        return {};
    }
    // The old value is kept as grid text so replay can put it back through putProperty.
    const std::string before = [&] {
        for (const auto& r : properties(name))
            if (lower(r.name) == p) return r.value;
        return std::string{};
    }();
    const std::string error = putProperty(*site, property, text);
    if (!error.empty()) return error;
    const unsigned tag = m_nextTag++;
    m_changes[tag] = Change{item.id, property, before, text, false, {}, {}};
    m_layout.mark(tag);
    return {};
}

// Visible, TabStop and Tag go to the extender; anything else must be a writable property in the
// control's type info.
std::string Designer::putProperty(Site& site, const std::string& property, const std::string& text) {
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string p = lower(property);
    if (p == "visible" || p == "tabstop") {
        const std::string t = lower(text);
        if (t != "true" && t != "false") return "Invalid property value";
        if (p == "visible") site.extenderObject()->setVisible(t == "true");
        else site.extenderObject()->setTabStop(t == "true");
        return {};
    }
    if (p == "tag") {
        site.extenderObject()->setTag(text);
        return {};
    }
    const plat::com::ClassInfo* info = site.control()->typeInfo();
    const plat::com::MemberInfo* m = info ? info->findMember(property) : nullptr;
    if (!m || m->kind != plat::com::MemberKind::Property) return "Object doesn't support this property or method";
    if (!m->writable()) return "Property is read-only";
    plat::com::Variant value;
    // An enumeration takes its constant's name, "value - name" as the grid lists it, or the number.
    std::string t = text;
    if (m->enumeration) {
        // Example: "2 - Center" becomes "2". A constant's name is replaced by its number; any
        // other text is passed on unchanged.
        if (const auto dash = t.find(" - "); dash != std::string::npos) t = t.substr(0, dash);
        if (const auto* e = m->enumeration->find(std::string_view(t))) t = std::to_string(e->value);
    }
    if (m->type == plat::com::Type::Color) {
        const auto c = parseColorText(t);
        if (!c) return "Type mismatch";
        // Stored as a signed 32-bit value, so &H80000005& is sent as -2147483643.
        value = plat::com::Variant(static_cast<std::int32_t>(*c));
    } else if (plat::com::Variant(t).tryChangeType(plat::com::vtOf(m->type), value) < 0) {
        return "Type mismatch";
    }
    plat::com::Variant args[] = {value};
    plat::com::ExcepInfo ex;
    const auto hr = site.control()->invoke(m->id, plat::com::DISPATCH_PROPERTYPUT, args, nullptr, &ex);
    // The control's own error description is returned when it gives one.
    if (hr < 0) return ex.description.empty() ? "Invalid property value" : ex.description;
    return {};
}

// Does nothing if the tag has no Change or the control is gone. Errors from the put are ignored.
void Designer::replay(unsigned tag, bool forward) {
    const auto found = m_changes.find(tag);
    if (found == m_changes.end()) return;
    const Change& c = found->second;
    const auto s = m_sites.find(c.item);
    if (s == m_sites.end() || !s->second->alive()) return;
    if (c.byValue) putValue(*s->second, c.property, forward ? c.afterValue : c.beforeValue);
    else putProperty(*s->second, c.property, forward ? c.after : c.before);
}

// Returns an empty Variant for an unknown or unreadable property, or when the read fails.
plat::com::Variant Designer::propertyValue(const std::string& name, const std::string& property) const {
    Site* site = siteOf(name);
    if (!site) throw ContainerError("no control \"" + name + "\" on the form");
    const plat::com::ClassInfo* info = site->control()->typeInfo();
    const plat::com::MemberInfo* m = info ? info->findMember(property) : nullptr;
    plat::com::Variant v;
    if (!m || !m->readable()) return v;
    plat::com::ExcepInfo ex;
    if (site->control()->invoke(m->id, plat::com::DISPATCH_PROPERTYGET, {}, &v, &ex) < 0) return {};
    return v;
}

std::string Designer::putValue(Site& site, const std::string& property, const plat::com::Variant& value) {
    const plat::com::ClassInfo* info = site.control()->typeInfo();
    const plat::com::MemberInfo* m = info ? info->findMember(property) : nullptr;
    if (!m || m->kind != plat::com::MemberKind::Property) return "Object doesn't support this property or method";
    if (!m->writable()) return "Property is read-only";
    plat::com::Variant args[] = {value};
    plat::com::ExcepInfo ex;
    // Objects are set by reference, as a script's "Set" would.
    const auto flags = value.vt() == plat::com::VT_DISPATCH ? plat::com::DISPATCH_PROPERTYPUTREF : plat::com::DISPATCH_PROPERTYPUT;
    auto hr = site.control()->invoke(m->id, flags, args, nullptr, &ex);
    // When the by-reference put fails, the same value is tried once as a plain put.
    if (hr < 0 && flags == plat::com::DISPATCH_PROPERTYPUTREF) hr = site.control()->invoke(m->id, plat::com::DISPATCH_PROPERTYPUT, args, nullptr, &ex);
    if (hr < 0) return ex.description.empty() ? "Invalid property value" : ex.description;
    return {};
}

std::string Designer::setPropertyValue(const std::string& name, const std::string& property, const plat::com::Variant& value) {
    Site* site = siteOf(name);
    if (!site) throw ContainerError("no control \"" + name + "\" on the form");
    const Item item = *m_layout.find(name);
    // Read before the put so undo can restore it.
    plat::com::Variant before = propertyValue(name, property);
    // A font object is changed in place by whoever holds it; the history keeps a copy of how it was.
    if (before.vt() == plat::com::VT_DISPATCH)
        if (auto font = plat::com::queryInterface<plat::com::IFontDisp>(before.dispatch()))
            before = plat::com::Variant(plat::com::queryInterface<plat::com::IDispatch>(font->clone()));
    const std::string error = putValue(*site, property, value);
    if (!error.empty()) return error;
    const unsigned tag = m_nextTag++;
    m_changes[tag] = Change{item.id, property, {}, {}, true, before, value};
    m_layout.mark(tag);
    return {};
}

// sync runs before replay because replay only acts on a control that exists and is alive. A plain
// layout step returns a tag with no Change, so nothing is replayed.
void Designer::undo() {
    const unsigned tag = m_layout.undo();
    sync();
    replay(tag, false);
}

void Designer::redo() {
    const unsigned tag = m_layout.redo();
    sync();
    replay(tag, true);
}

// If the form's save throws, the layout is not marked saved and the dirty flag stays set.
void Designer::save(const std::string& path) {
    m_form->save(path);
    m_layout.markSaved();
    m_form->setDirty(false);
}

} // namespace host::designer
