#include "host/designer/designer.h"

#include <algorithm>
#include <cctype>

#include "platform/com/registry.h"

namespace host::designer {

using plat::com::RefPtr;

namespace {

// "Name(3)" -> ("Name", 3); "Name" -> ("Name", -1).
std::pair<std::string, int> splitKey(const std::string& key) {
    const auto open = key.find('(');
    if (open == std::string::npos || key.back() != ')') return {key, -1};
    try {
        return {key.substr(0, open), std::stoi(key.substr(open + 1))};
    } catch (const std::exception&) {
        return {key, -1};
    }
}

// Controls of a control array share a name; their saved objects are told apart by Index.
std::string objectKey(const FormObject& o) {
    if (const auto* v = o.find("Index")) return o.name + "(" + std::to_string(v->integer) + ")";
    return o.name;
}

void collect(const FormObject& o, std::map<std::string, const FormObject*>& out) {
    for (const auto& c : o.children) {
        out[objectKey(c)] = &c;
        collect(c, out);
    }
}

} // namespace

std::string baseNameOf(const std::string& typeName, const std::string& progId) {
    std::string t = typeName;
    const std::string suffix = " Control";
    if (t.size() > suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0) t.resize(t.size() - suffix.size());
    std::string out;
    for (unsigned char c : t)
        if (std::isalnum(c) || c == '_') out += static_cast<char>(c);
    while (!out.empty() && std::isdigit(static_cast<unsigned char>(out.front()))) out.erase(out.begin());
    if (!out.empty()) return out;
    // "LIB.NameCtrl.1" -> "Name"
    const auto a = progId.find('.');
    std::string mid = a == std::string::npos ? progId : progId.substr(a + 1, progId.find('.', a + 1) - a - 1);
    if (mid.size() > 4 && mid.ends_with("Ctrl")) mid.resize(mid.size() - 4);
    for (unsigned char c : mid)
        if (std::isalnum(c) || c == '_') out += static_cast<char>(c);
    return out.empty() || std::isdigit(static_cast<unsigned char>(out.front())) ? "Control" : out;
}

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
    std::sort(tools.begin(), tools.end(), [](const Tool& a, const Tool& b) { return a.typeName < b.typeName; });
    return tools;
}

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
        it.container = s->containerSite() ? s->containerSite()->key() : std::string{};
        it.isContainer = s->isContainer();
        it.id = id++;
        m_sites[it.id] = s;
        items.push_back(std::move(it));
    }
    m_layout.load(std::move(items));
}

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
        const auto found = byFullKey.find(site->key());
        if (found == byFullKey.end()) continue;
        FormObject copy = *found->second;
        copy.children.clear();
        m_persisted[id] = std::move(copy);
    }
}

const FormObject* Designer::persistedFor(const Item& it) const {
    if (auto p = m_persisted.find(it.id); p != m_persisted.end()) return &p->second;
    if (it.copiedFrom)
        if (auto c = m_clipboard.find(it.copiedFrom); c != m_clipboard.end()) return &c->second;
    return nullptr;
}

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
    std::vector<Site*> leaving;
    for (const auto& [id, site] : m_sites) {
        if (!site->alive()) continue;
        const Item* it = nullptr;
        for (const auto& i : m_layout.items())
            if (i.id == id) it = &i;
        if (!it || it->name != site->key() || it->container != containerKeyOf(*site)) leaving.push_back(site.get());
    }
    if (!leaving.empty()) {
        capture();
        for (Site* s : leaving)
            if (s->alive()) m_form->remove(*s);
    }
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
            if (c && m_sites.count(c->id)) container = m_sites[c->id].get();
        }
        const auto [name, index] = splitKey(it.name);
        Placement where{it.rect.left, it.rect.top, it.rect.width, it.rect.height};
        Site& site = m_form->add(it.progId, name, where, index, container, persistedFor(it));
        m_sites[it.id] = RefPtr<Site>(&site);
    }

    // 3. Order and placement.
    std::vector<Site*> order;
    for (const auto& it : m_layout.items()) order.push_back(m_sites[it.id].get());
    m_form->setOrder(order);
    for (const auto& it : m_layout.items()) {
        Site& s = *m_sites[it.id];
        auto& ext = *s.extenderObject();
        if (s.left != it.rect.left) ext.setLeft(it.rect.left);
        if (s.top != it.rect.top) ext.setTop(it.rect.top);
        if (s.width != it.rect.width) ext.setWidth(it.rect.width);
        if (s.height != it.rect.height) ext.setHeight(it.rect.height);
    }
}

std::string Designer::draw(const std::string& progId, float x0, float y0, float x1, float y1) {
    if (m_tools.empty()) m_tools = toolbox();
    const auto tool = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) {
        return std::equal(t.progId.begin(), t.progId.end(), progId.begin(), progId.end(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    });
    if (tool == m_tools.end()) throw ContainerError("\"" + progId + "\" is not a control class in the toolbox");
    const bool wasModified = m_layout.modified();
    const std::string name = m_layout.draw(tool->progId, tool->baseName, x0, y0, x1, y1, tool->isContainer);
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

void Designer::save(const std::string& path) {
    m_form->save(path);
    m_layout.markSaved();
    m_form->setDirty(false);
}

} // namespace host::designer
