// The design control's page model.

#include "controls/language/lang_page.h"

#include "controls/language/lang_file.h"

#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/errors.h"
#include "platform/com/server.h"
#include "platform/com/site.h"

#include <cmath>

namespace zblang {

using plat::com::DispException;
using plat::com::IDispatch;
using plat::com::RefPtr;
using plat::com::Type;
using plat::com::Variant;

namespace {

// The index is wrapped as a Short because the design control's indexed members declare
// Type::Short. The cast keeps only 16 bits, so `i` must stay within the Short range.
Variant slotGet(IDispatch& d, std::string_view name, int i)
{
    std::vector<Variant> index = {Variant(static_cast<std::int16_t>(i))};
    return plat::com::dispGet(d, name, index);
}
void slotPut(IDispatch& d, std::string_view name, int i, const Variant& v)
{
    std::vector<Variant> index = {Variant(static_cast<std::int16_t>(i))};
    plat::com::dispPut(d, name, v, index);
}

// Collects only plain properties: no parameters, both readable and writable, and of a type that
// `want` accepts. It returns an empty list for a null object, a null control, or a control that
// exposes no ClassInfo.
std::vector<std::string> propertiesOf(const FormObject* o, bool (*want)(Type))
{
    std::vector<std::string> out;
    if (!o || !o->control) return out;
    const plat::com::ClassInfo* info = o->control->typeInfo();
    if (!info) return out;
    for (const auto& m : info->members) {
        if (m.kind == plat::com::MemberKind::Property && m.params.empty() && m.readable() && m.writable() && want(m.type))
            out.emplace_back(m.name);
    }
    return out;
}

} // namespace

// An object is kept only when it has both an IDispatch and an extender reached through its client
// site. Any DispException while reading Name, Index or the form's Name drops that object instead
// of ending the enumeration.
std::vector<FormObject> enumerateForm(const RefPtr<plat::com::IUnknown>& containerUnknown)
{
    std::vector<FormObject> out;
    auto container = plat::com::queryInterface<plat::com::IObjectContainer>(containerUnknown);
    if (!container) return out;
    for (const auto& unknown : container->enumObjects(plat::com::OLECONTF_EMBEDDINGS)) {
        FormObject o;
        o.control = plat::com::queryInterface<IDispatch>(unknown);
        auto embedded = plat::com::queryInterface<plat::com::IControlObject>(unknown);
        auto site = embedded ? embedded->clientSite() : nullptr;
        o.extender = site ? site->extender() : nullptr;
        if (!o.control || !o.extender) continue;
        try {
            o.key = plat::com::dispGet(*o.extender, "Name").changeType(plat::com::VT_BSTR).str();
            // A control-array element gets its index appended: Name "Label1" with Index 2 becomes
            // key "Label1(2)". A negative Index leaves the bare name.
            const std::int32_t index = plat::com::dispGet(*o.extender, "Index").changeType(plat::com::VT_I4).i4();
            if (index >= 0) o.key += "(" + std::to_string(index) + ")";
            // The form is the site's container: the extender's Parent is a container control for a
            // control placed inside one, and a position entry names the form.
            if (auto form = plat::com::queryInterface<IDispatch>(site->container()))
                o.formName = plat::com::dispGet(*form, "Name").changeType(plat::com::VT_BSTR).str();
        } catch (const DispException&) {
            continue;
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Reads all kSlots slots through the design control's own automation members. A failing dispGet is
// not caught here, so its exception propagates to whoever builds the model.
LangPageModel::LangPageModel(RefPtr<IDispatch> designControl, std::vector<FormObject> objects)
    : m_control(std::move(designControl)), m_objects(std::move(objects))
{
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[static_cast<std::size_t>(i)];
        s.control = slotGet(*m_control, "LangControl", i).str();
        s.source = slotGet(*m_control, "LangSource", i).str();
        s.property = slotGet(*m_control, "LangProperty", i).str();
        s.indexProperty = slotGet(*m_control, "LangIndexProperty", i).str();
        s.rc = slotGet(*m_control, "LangRC", i).changeType(plat::com::VT_I4).i4();
        s.rcPosition = slotGet(*m_control, "LangRCPosition", i).changeType(plat::com::VT_I4).i4();
        s.isArray = slotGet(*m_control, "LangIsArray", i).isTrue();
        s.savePosition = slotGet(*m_control, "LangSavePosition", i).isTrue();
    }
}

const FormObject* LangPageModel::object(const std::string& key) const { return findObject(m_objects, key); }

std::vector<std::string> LangPageModel::controls() const
{
    std::vector<std::string> out;
    for (const auto& o : m_objects) out.push_back(o.key);
    return out;
}

// Counts only the leading run of non-empty slots. With slots 0 and 1 filled, slot 2 empty and slot
// 3 filled, the result is 2, and add writes into slot 2.
int LangPageModel::usedSlots() const
{
    int used = 0;
    while (used < kSlots && !m_slots[static_cast<std::size_t>(used)].empty()) ++used;
    return used;
}

std::vector<std::string> LangPageModel::localized() const
{
    std::vector<std::string> out;
    for (const Slot& s : m_slots)
        if (!s.empty()) out.push_back(s.control);
    return out;
}

// The page's fields are stored first, so edits to the currently selected slot survive. The new
// slot is then reset and selected, which copies it into m_fields.
bool LangPageModel::add(const std::string& key)
{
    storeFields();
    const int next = usedSlots();
    if (next >= kSlots) return false;
    m_slots[static_cast<std::size_t>(next)] = Slot{};
    m_slots[static_cast<std::size_t>(next)].control = key;
    select(next);
    return true;
}

// Stops at the first add that fails, which happens only when the slots are full. Keys that already
// sit in a slot are not skipped, so they are added again.
int LangPageModel::addAll()
{
    int added = 0;
    for (const auto& o : m_objects) {
        if (!add(o.key)) break;
        ++added;
    }
    return added;
}

// Each later slot moves up one place and the last slot is emptied. The selection and fields are
// then cleared; if they were kept, a later storeFields would write the old fields over whichever
// slot moved into the selected place.
void LangPageModel::remove(int line)
{
    if (line < 0 || line >= usedSlots()) return;
    storeFields();
    for (int i = line; i + 1 < kSlots; ++i) m_slots[static_cast<std::size_t>(i)] = m_slots[static_cast<std::size_t>(i + 1)];
    m_slots[kSlots - 1] = Slot{};
    m_selected = -1;
    m_fields = Slot{};
}

void LangPageModel::storeFields()
{
    if (m_selected >= 0) m_slots[static_cast<std::size_t>(m_selected)] = m_fields;
}

// An out-of-range or empty line deselects. For example, -1 from a list with no selection leaves no
// slot selected and blank fields.
void LangPageModel::select(int line)
{
    storeFields();
    if (line < 0 || line >= kSlots || m_slots[static_cast<std::size_t>(line)].empty()) {
        m_selected = -1;
        m_fields = Slot{};
        return;
    }
    m_selected = line;
    m_fields = m_slots[static_cast<std::size_t>(line)];
}

std::vector<std::string> LangPageModel::stringProperties(const std::string& key) const
{
    return propertiesOf(object(key), [](Type t) { return t == Type::String; });
}

std::vector<std::string> LangPageModel::indexProperties(const std::string& key) const
{
    return propertiesOf(object(key), [](Type t) { return t == Type::Long || t == Type::Short; });
}

// A source is any form object whose type name equals the file control's. Every object's control is
// non-null because enumerateForm drops objects without one.
std::vector<std::string> LangPageModel::sources() const
{
    std::vector<std::string> out;
    for (const auto& o : m_objects) {
        const plat::com::ClassInfo* info = o.control->typeInfo();
        if (info && info->typeName == kFileControlTypeName) out.push_back(o.key);
    }
    return out;
}

// Returns empty when the fields name no known source, when the number is 0 or negative, or when
// the source raises on RC or RCRaw.
std::string LangPageModel::resourceText(bool raw) const
{
    const FormObject* source = object(m_fields.source);
    if (!source || m_fields.rc <= 0) return {};
    try {
        std::vector<Variant> index = {Variant(m_fields.rc)};
        return plat::com::dispGet(*source->control, raw ? "RCRaw" : "RC", index).str();
    } catch (const DispException&) {
        return {};
    }
}

// The snapshot is restored and the exception rethrown, so a refused editor call changes neither
// the fields nor the slot. storeFields runs only on success.
void LangPageModel::setSavePosition(bool ticked)
{
    // A recording or deletion the editor refused leaves the slot as it was.
    const Slot before = m_fields;
    try {
        recordPosition(ticked);
    } catch (...) {
        m_fields = before;
        throw;
    }
    storeFields();
}

// When ticked, this writes an entry such as
// "#CTL,FORM:Form1,CTL:Text1,Top:120,Left:60,Width:900,Height:300" (each value truncated toward
// zero, so a Top of 120.7 gives 120) through RC. It then takes the number that the editor used
// from LastAdded. When unticked, it writes an empty string to delete the entry. Without a source
// or target the flag changes but nothing is recorded.
void LangPageModel::recordPosition(bool ticked)
{
    m_fields.savePosition = ticked;
    const FormObject* source = object(m_fields.source);
    if (ticked) {
        const FormObject* target = object(m_fields.control);
        if (!source || !target) return;
        auto whole = [&](const char* name) {
            const double v = CZbLang2Ctrl::getByName(*target, name).changeType(plat::com::VT_R8).r8();
            return std::to_string(static_cast<long long>(std::trunc(v)));
        };
        const std::string text = "#CTL,FORM:" + source->formName + ",CTL:" + m_fields.control + ",Top:" + whole("Top") +
                                 ",Left:" + whole("Left") + ",Width:" + whole("Width") + ",Height:" + whole("Height");
        std::vector<Variant> index = {Variant(m_fields.rcPosition)};
        plat::com::dispPut(*source->control, "RC", Variant(text), index);
        m_fields.rcPosition = plat::com::dispGet(*source->control, "LastAdded").changeType(plat::com::VT_I4).i4();
    } else if (m_fields.rcPosition > 0 && source) {
        std::vector<Variant> index = {Variant(m_fields.rcPosition)};
        plat::com::dispPut(*source->control, "RC", Variant(std::string()), index);
        m_fields.rcPosition = 0;
    }
}

void LangPageModel::openEditor()
{
    const FormObject* source = object(m_fields.source);
    if (!source) return;
    std::string file = plat::com::dispGet(*source->control, "LanguageFile").str();
    auto editor = plat::com::createObject(kEditorProgId);
    // The file name is passed by reference to the editor's OpenRC. A new editor object is created
    // on each call.
    std::vector<Variant> open = {Variant::byRef(&file)};
    plat::com::dispCall(*editor, "OpenRC", open);
    plat::com::dispPut(*editor, "Visible", Variant(true));
}

// All slots are emptied and the selection dropped, so stale fields cannot be stored into an empty
// slot afterwards.
void LangPageModel::clear()
{
    m_slots = Slots{};
    m_selected = -1;
    m_fields = Slot{};
}

// The fields are stored first, then every one of the kSlots slots is written, empty ones included.
// This clears on the control any slot that was removed or cleared on the page.
void LangPageModel::apply()
{
    storeFields();
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[static_cast<std::size_t>(i)];
        slotPut(*m_control, "LangControl", i, Variant(s.control));
        slotPut(*m_control, "LangSource", i, Variant(s.source));
        slotPut(*m_control, "LangProperty", i, Variant(s.property));
        slotPut(*m_control, "LangIndexProperty", i, Variant(s.indexProperty));
        slotPut(*m_control, "LangRC", i, Variant(s.rc));
        slotPut(*m_control, "LangRCPosition", i, Variant(s.rcPosition));
        slotPut(*m_control, "LangIsArray", i, Variant(s.isArray));
        slotPut(*m_control, "LangSavePosition", i, Variant(s.savePosition));
    }
}

} // namespace zblang
