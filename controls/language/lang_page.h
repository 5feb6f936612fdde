#pragma once
// The model behind the design control's property page: one operation per item of the page, working on
// copies of the slot arrays that `apply` writes back. Everything goes through automation (the design
// control's members, the form's objects, the source's RC, RCRaw and LastAdded, the editor), so the
// model serves any container that enumerates its objects.

#include "controls/language/lang_design.h"

#include <string>
#include <vector>

namespace zblang {

// The objects of a container (IObjectContainer), each with its key, extender and form name.
std::vector<FormObject> enumerateForm(const plat::com::RefPtr<plat::com::IUnknown>& container);

class LangPageModel {
public:
    // Reads the design control's slots into the page's copies.
    LangPageModel(plat::com::RefPtr<plat::com::IDispatch> designControl, std::vector<FormObject> objects);

    // "Controls": the form's objects by key.
    std::vector<std::string> controls() const;
    // "Localized Controls": one line per slot with a control name, in slot order.
    std::vector<std::string> localized() const;
    // "Add >": the control takes the next slot after the used ones; false when all 512 are used.
    bool add(const std::string& key);
    // "All >": every control of the list, until the slots run out; returns how many were added.
    int addAll();
    // "< Del": removes the line's slot; later slots move up to close the gap.
    void remove(int line);
    // Selecting a line: the page's fields go into the previously selected slot first.
    void select(int line);
    int selected() const { return m_selected; }
    // The page's fields of the selected slot (edited by the combo boxes, check boxes and number field).
    Slot& fields() { return m_fields; }

    // "Property", "Index" and "Source" choices.
    std::vector<std::string> stringProperties(const std::string& key) const;
    std::vector<std::string> indexProperties(const std::string& key) const;
    std::vector<std::string> sources() const;
    // The "Resource" text: the string of the fields' number from their source (raw: as written).
    std::string resourceText(bool raw) const;
    // "Save Control Position Information?" clicked: records the position entry of the selected slot
    // (ticked) or deletes it. Editor errors are raised to the page, which shows them; the slot then
    // stays as it was.
    void setSavePosition(bool ticked);
    // "&Editor": opens the source's language file in the editor and shows it.
    void openEditor();
    // "&Clear": all slots empty.
    void clear();
    // Writes the copies back to the design control.
    void apply();

    const Slots& slots() const { return m_slots; }

private:
    const FormObject* object(const std::string& key) const;
    void storeFields();
    void recordPosition(bool ticked);
    int usedSlots() const;

    plat::com::RefPtr<plat::com::IDispatch> m_control;
    std::vector<FormObject> m_objects;
    Slots m_slots;
    Slot m_fields;
    int m_selected = -1;
};

} // namespace zblang
