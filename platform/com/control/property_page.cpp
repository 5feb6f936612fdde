#include "platform/com/control/property_page.h"

#include <cstdint>
#include <memory>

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
    PropertyPageObject(const ClassInfo& cls, ModuleServer* server)
        : m_class(cls), m_lock(server ? std::make_unique<ModuleObjectLock>(*server) : nullptr) {}
    const ClassInfo& classInfo() const override { return kPageObjectClass; }

    HRESULT setObject(RefPtr<IDispatch> control) override {
        const ClassInfo* info = control ? control->typeInfo() : nullptr;
        if (!info || info->clsid != m_class.clsid) return E_INVALIDARG;
        m_control = std::move(control);
        return S_OK;
    }
    std::span<const PageInfo> pages() const override { return m_control ? m_class.pages : std::span<const PageInfo>{}; }
    RefPtr<IPropertyPageWindows> windows() const override {
        return m_control ? plat::com::queryInterface<IPropertyPageWindows>(m_control) : nullptr;
    }

private:
    const ClassInfo& m_class;
    std::unique_ptr<ModuleObjectLock> m_lock;   // the module stays loaded while the page lives
    RefPtr<IDispatch> m_control;
};

} // namespace

std::optional<PageClass> pageClassOf(const ClassInfo& cls) {
    if (cls.pages.empty() || cls.progId.empty()) return std::nullopt;
    const std::string progId(cls.progId);
    const auto ctrl = progId.rfind("Ctrl");
    if (ctrl == std::string::npos) return std::nullopt;
    PageClass page;
    page.progId = progId.substr(0, ctrl) + "PropPage" + progId.substr(ctrl + 4);
    std::string type(cls.typeName.empty() ? cls.name : cls.typeName);
    if (type.size() > 8 && type.ends_with(" Control")) type.resize(type.size() - 8);
    page.typeName = type + " Property Page";
    if (cls.pageClsid != Guid{}) {
        page.clsid = cls.pageClsid;
    } else {
        // Name-based (version 5 layout), so the same class always has the same page class.
        const std::string name = "quillon.proppage:" + cls.clsid.toString();
        const std::uint64_t a = fnv1a(name, 0xCBF29CE484222325ull), b = fnv1a(name, 0x84222325CBF29CE4ull);
        page.clsid.data1 = static_cast<std::uint32_t>(a >> 32);
        page.clsid.data2 = static_cast<std::uint16_t>(a >> 16);
        page.clsid.data3 = static_cast<std::uint16_t>((a & 0x0FFF) | 0x5000);
        for (int i = 0; i < 8; ++i) page.clsid.data4[i] = static_cast<std::uint8_t>(b >> (56 - 8 * i));
        page.clsid.data4[0] = static_cast<std::uint8_t>((page.clsid.data4[0] & 0x3F) | 0x80);
    }
    return page;
}

RefPtr<IPropertyPage> createPropertyPage(const ClassInfo& cls, ModuleServer* server) {
    return RefPtr<IPropertyPage>(makeRef<PropertyPageObject>(cls, server).get());
}

} // namespace plat::com
