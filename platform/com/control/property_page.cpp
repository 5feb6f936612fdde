/*
 * Derives a control class's property-page classes from its page table and builds the page objects
 * they serve. pageClassesOf sorts each page into either the class's own page class, made by
 * derivedPageClass, or a separate class for a page that names its own programmatic identifier;
 * pageClassOf picks the own one out of that list. A PropertyPageObject built by createPropertyPage
 * shows nothing until setObject gives it a control of the same class.
 */
#include "platform/com/control/property_page.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/com/server.h"

namespace plat::com {

namespace {

// FNV-1a over the text, from a given basis: two of them make the 128 bits of a name-based identifier.
std::uint64_t fnv1a(std::string_view text, std::uint64_t basis) {
    std::uint64_t h = basis;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

constexpr ClassInfo kPageObjectClass{
    .name = "PropertyPage",
    .help = "The property pages of one control class",
};

class PropertyPageObject final : public DispatchWith<IPropertyPage> {
public:
    // cls is held by reference and must outlive the page object.
    PropertyPageObject(const ClassInfo& cls, std::vector<PageInfo> pages, ModuleServer* server)
        : m_class(cls), m_pages(std::move(pages)), m_lock(server ? std::make_unique<ModuleObjectLock>(*server) : nullptr) {}
    const ClassInfo& classInfo() const override { return kPageObjectClass; }

    HRESULT setObject(RefPtr<IDispatch> control) override {
        const ClassInfo* info = control ? control->typeInfo() : nullptr;
        // A null control, one without type information, or one of another class is refused and
        // leaves any earlier control in place.
        if (!info || info->clsid != m_class.clsid) return E_INVALIDARG;
        m_control = std::move(control);
        return S_OK;
    }
    std::span<const PageInfo> pages() const override { return m_control ? std::span<const PageInfo>(m_pages) : std::span<const PageInfo>{}; }
    RefPtr<IPropertyPageWindows> windows() const override {
        return m_control ? plat::com::queryInterface<IPropertyPageWindows>(m_control) : nullptr;
    }

private:
    const ClassInfo& m_class;
    std::vector<PageInfo> m_pages;              // the pages of m_class this page class serves
    std::unique_ptr<ModuleObjectLock> m_lock;   // the module stays loaded while the page lives
    RefPtr<IDispatch> m_control;
};

// Name-based (version 5 layout), so the same name always gives the same identifier.
Guid nameBasedGuid(std::string_view name) {
    const std::uint64_t a = fnv1a(name, 0xCBF29CE484222325ull), b = fnv1a(name, 0x84222325CBF29CE4ull);
    Guid g;
    g.data1 = static_cast<std::uint32_t>(a >> 32);
    g.data2 = static_cast<std::uint16_t>(a >> 16);
    // Keeps the low 12 bits of a under a version nibble of 5.
    g.data3 = static_cast<std::uint16_t>((a & 0x0FFF) | 0x5000);
    for (int i = 0; i < 8; ++i) g.data4[i] = static_cast<std::uint8_t>(b >> (56 - 8 * i));
    // Forces the top two bits of the first data4 byte to 10, keeping its low six bits from b.
    g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return g;
}

std::string baseTypeName(const ClassInfo& cls) {
    std::string type(cls.typeName.empty() ? cls.name : cls.typeName);
    // "Gauge Control" becomes "Gauge"; a name that is exactly " Control" is kept rather than
    // emptied.
    if (type.size() > 8 && type.ends_with(" Control")) type.resize(type.size() - 8);
    return type;
}

// The class's own page class without its pages: nothing when its identifier has no "Ctrl" part.
std::optional<PageClass> derivedPageClass(const ClassInfo& cls) {
    if (cls.progId.empty()) return std::nullopt;
    const std::string progId(cls.progId);
    // The last "Ctrl" is replaced: "Lib.GaugeCtrl.1" gives "Lib.GaugePropPage.1".
    const auto ctrl = progId.rfind("Ctrl");
    if (ctrl == std::string::npos) return std::nullopt;
    PageClass page;
    page.progId = progId.substr(0, ctrl) + "PropPage" + progId.substr(ctrl + 4);
    page.typeName = baseTypeName(cls) + " Property Page";
    page.clsid = cls.pageClsid != Guid{} ? cls.pageClsid : nameBasedGuid("quillon.proppage:" + cls.clsid.toString());
    return page;
}

} // namespace

std::string PageClass::versionIndependentProgId() const {
    // Only a trailing ".N" after "LIB.Name" is a version: "Kvfl2032.CFilePropPage" carries none.
    const auto dot = progId.rfind('.');
    // Needs a second dot with something after it: "Lib.GaugePropPage.1" loses ".1", while
    // "Lib.GaugePropPage" and "Lib.Gauge.1x" come back whole.
    if (dot == std::string::npos || dot + 1 == progId.size() || progId.find('.') == dot) return progId;
    for (std::size_t i = dot + 1; i < progId.size(); ++i)
        if (progId[i] < '0' || progId[i] > '9') return progId;
    return progId.substr(0, dot);
}

std::vector<PageClass> pageClassesOf(const ClassInfo& cls) {
    std::vector<PageClass> out;
    if (cls.pages.empty()) return out;
    std::optional<PageClass> own = derivedPageClass(cls);
    std::vector<PageClass> named;
    for (std::size_t i = 0; i < cls.pages.size(); ++i) {
        const PageInfo& p = cls.pages[i];
        // Pages that name no class, or that name the own class, are served by the own class; when
        // there is no own class, pages naming no class appear in no result.
        if (p.progId.empty() || (own && p.progId == own->progId)) {
            if (own) own->pages.push_back(i);
            continue;
        }
        PageClass page;
        page.progId = p.progId;
        page.typeName = baseTypeName(cls) + " " + std::string(p.caption) + " Property Page";
        // Each such page gets its own entry, so two pages naming the same identifier yield two
        // entries with that identifier.
        page.clsid = p.clsid != Guid{} ? p.clsid : nameBasedGuid("quillon.proppage:" + page.progId);
        page.pages.push_back(i);
        named.push_back(std::move(page));
    }
    // The own class is listed first, and only when it serves at least one page.
    if (own && !own->pages.empty()) out.push_back(std::move(*own));
    for (auto& p : named) out.push_back(std::move(p));
    return out;
}

std::optional<PageClass> pageClassOf(const ClassInfo& cls) {
    auto all = pageClassesOf(cls);
    const auto own = derivedPageClass(cls);
    // A page naming the own identifier always goes to the own class, so a front entry with that
    // identifier is the own class.
    if (all.empty() || !own || all.front().progId != own->progId) return std::nullopt;
    return std::move(all.front());
}

RefPtr<IPropertyPage> createPropertyPage(const ClassInfo& cls, const PageClass& pageClass, ModuleServer* server) {
    std::vector<PageInfo> pages;
    for (const std::size_t i : pageClass.pages)
        if (i < cls.pages.size()) pages.push_back(cls.pages[i]);
    return RefPtr<IPropertyPage>(makeRef<PropertyPageObject>(cls, std::move(pages), server).get());
}

RefPtr<IPropertyPage> createPropertyPage(const ClassInfo& cls, ModuleServer* server) {
    return RefPtr<IPropertyPage>(
        makeRef<PropertyPageObject>(cls, std::vector<PageInfo>(cls.pages.begin(), cls.pages.end()), server).get());
}

} // namespace plat::com
