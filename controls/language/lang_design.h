#pragma once
// ZbLangCtl: localizes the other controls of its form. Up to 512 slots bind a (control, property) to
// a string number of a language file control on the same form, and may carry the control's position
// as a "#CTL" string. At run time the control applies them once, on its first paint, and hides; a
// program re-applies with Refresh or by setting LangRefresh.

#include "frame/suite_ctrl_base.h"
#include "platform/com/control/property_page.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zblang {

class CZbLang1Ctrl;
class CZbLang2PropPage;
class LangPageModel;

namespace dispid2 {
constexpr plat::com::DISPID LangRefresh = 1, ThisControl = 2, LangSource = 3, LangRC = 4, LangRCString = 5,
                            LangControl = 6, LangProperty = 7, LangIsArray = 8, LangSavePosition = 9,
                            LangIndexProperty = 10, LangRCPosition = 11;
} // namespace dispid2

inline constexpr int kSlots = 512;
inline constexpr std::string_view kFileControlTypeName = "Quillon Language File Control";

struct Slot {
    std::string source, control, property, indexProperty;
    std::int32_t rc = 0, rcPosition = 0;
    bool isArray = false, savePosition = false;
    bool empty() const { return control.empty(); }
};
using Slots = std::array<Slot, kSlots>;

// The blob form of one slot array: a 32-bit byte count, 4 further bytes, then 512 values (16-bit
// unsigned numbers, or a 32-bit length and the characters for strings). nullopt for a blob too short
// for what it announces.
std::optional<std::vector<std::uint32_t>> readNumberBlob(std::span<const std::uint8_t> blob);
std::optional<std::vector<std::string>> readStringBlob(std::span<const std::uint8_t> blob);
std::vector<std::uint8_t> numberBlob(const std::vector<std::uint32_t>& values);
std::vector<std::uint8_t> stringBlob(const std::vector<std::string>& values);

// An object of the form as the design control sees it.
struct FormObject {
    std::string key;                                  // Name, or Name(Index) for an array element
    plat::com::RefPtr<plat::com::IDispatch> control;  // the control's own dispatch
    plat::com::RefPtr<plat::com::IDispatch> extender;
    std::string formName;                             // Name of the form (the site's container)
};

// Its one page ("Language Design") is a window of its own, which a frame's tabbed dialog asks for
// through IPropertyPageWindows (lang_proppage.cpp).
class CZbLang2Ctrl : public frame::CSuiteCtrlBase, public plat::com::IPropertyPageWindows {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CZbLang2Ctrl();
    ~CZbLang2Ctrl() override;

    static CZbLang2Ctrl* fromHandle(std::uint32_t handle);

    // ---- properties ----------------------------------------------------------------------------------
    bool langRefresh() { return true; }
    void setLangRefresh(bool);
    std::uint32_t thisControl() { return m_handle; }
    void setThisControl(std::uint32_t) { setModifiedFlag(); }
    std::string langSource(std::int16_t i) { return slot(i).source; }
    void setLangSource(std::int16_t i, std::string v);
    std::int32_t langRc(std::int16_t i) { return slot(i).rc; }
    void setLangRc(std::int16_t i, std::int32_t v);
    std::string langRcString(std::int16_t i);
    void setLangRcString(std::int16_t i, std::string v);
    std::string langControl(std::int16_t i) { return slot(i).control; }
    void setLangControl(std::int16_t i, std::string v);
    std::string langProperty(std::int16_t i) { return slot(i).property; }
    void setLangProperty(std::int16_t i, std::string v);
    bool langIsArray(std::int16_t i) { return slot(i).isArray; }
    void setLangIsArray(std::int16_t i, bool v);
    bool langSavePosition(std::int16_t i) { return slot(i).savePosition; }
    void setLangSavePosition(std::int16_t i, bool v);
    std::string langIndexProperty(std::int16_t i) { return slot(i).indexProperty; }
    void setLangIndexProperty(std::int16_t i, std::string v);
    std::int32_t langRcPosition(std::int16_t i) { return slot(i).rcPosition; }
    void setLangRcPosition(std::int16_t i, std::int32_t v);
    void refreshAll() { apply(); }

    // ---- application and the form --------------------------------------------------------------------
    void apply();
    bool applied() const { return m_applied; }
    // The form's objects in enumeration order.
    std::vector<FormObject> formObjects();
    // The language file control behind a form object (through its ThisControl handle), or null.
    static CZbLang1Ctrl* fileControlOf(const FormObject& object);
    // Sets a property by name: on the extender when it has one of that name, else on the control.
    static void setByName(const FormObject& object, std::string_view name, const plat::com::Variant& value);
    static plat::com::Variant getByName(const FormObject& object, std::string_view name);

    const Slots& slots() const { return m_slots; }
    // The page writes its copies back.
    void setSlots(const Slots& slots);

    // ---- the page in a frame ---------------------------------------------------------------------------
    plat::com::HRESULT queryInterface(const plat::com::Guid& iid, void** out) override { return CSuiteCtrlBase::queryInterface(iid, out); }
    std::uint32_t addRef() override { return CSuiteCtrlBase::addRef(); }
    std::uint32_t release() override { return CSuiteCtrlBase::release(); }
    plat::Size pageSize(std::size_t page) override;
    plat::HWND createPageWindow(std::size_t page, plat::HWND parent, const plat::Rect& rect) override;
    bool applyPageWindows() override;
    void closePageWindows() override;

protected:
    void* queryMore(const plat::com::Guid& iid) override;
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;

private:
    Slot& slot(std::int16_t i);
    void changed(plat::com::DISPID id);
    void applyPosition(const std::vector<FormObject>& objects, const FormObject& source, std::string_view text);

    Slots m_slots;
    std::unique_ptr<LangPageModel> m_pageModel;
    std::unique_ptr<CZbLang2PropPage> m_page;
    plat::HWND m_pageWindow = 0;
    bool m_applied = false;
    bool m_sized = false;
    std::uint32_t m_handle = 0;
};

// The last object of the form with this key (exact comparison).
const FormObject* findObject(const std::vector<FormObject>& objects, std::string_view key);

} // namespace zblang
