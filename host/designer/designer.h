#pragma once
// The designer's hold on a real form: the editing model (layout.h) kept in step with the form's
// controls. Every arranging step is made on the model first; `sync` then creates, removes and places
// the form's controls to match, carrying each control's properties across a delete and its undo, a
// rename, and a copy and paste.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "host/designer/layout.h"
#include "host/form.h"
#include "host/site.h"

namespace host::designer {

struct Tool {
    std::string progId;
    std::string typeName;          // the tool tip
    std::uint16_t toolboxBitmap = 0;
    bool isContainer = false;
    std::string baseName;          // what new controls of the class are called before their number
};

// Every control class in the registry, after registering the modules of the module path, by type name.
std::vector<Tool> toolbox();
// "KvClock" from the type name "KvClock Control": the type name without a trailing " Control", only
// the characters a control name may hold; the progId's middle part when that leaves nothing.
std::string baseNameOf(const std::string& typeName, const std::string& progId);

// Colours as the grid shows and takes them: "&H8000000F&" (hexadecimal, system colours with the top
// bit); decimal numbers are taken too. Nothing for text that is not a colour.
std::string colorText(std::uint32_t color);
std::optional<std::uint32_t> parseColorText(std::string_view text);

// One row of the property window.
struct PropertyRow {
    std::string name;
    std::string value;        // as the grid shows it; empty when greyed
    plat::com::Type type = plat::com::Type::Variant;
    bool extender = false;    // the container's (Name, Left, …), not the control's
    bool greyed = false;      // cannot be read at design time
    bool readOnly = false;
    std::vector<std::string> choices;   // an enumeration's or a Boolean's values, "value - help" each
    std::vector<std::string> choiceHelp; // the help string of each choice (empty for a Boolean's)
    std::string help;                    // the member's help string
};

class Designer {
public:
    // The form should be in design mode; its controls become the model's items.
    explicit Designer(plat::com::RefPtr<Form> form);

    Form& form() const { return *m_form; }
    Layout& layout() { return m_layout; }
    const Layout& layout() const { return m_layout; }

    // Draws a control of a toolbox class (see Layout::draw). Throws when the control cannot be
    // created; nothing is left on the form then and the step is not in the history.
    std::string draw(const std::string& progId, float x0, float y0, float x1, float y1);
    // Makes the form's controls match the model; call after each model step.
    void sync();
    // Controls that set their own size have the last word: the model takes the placement the form's
    // controls ended with (no step). Sync does it; call it again after the form has painted.
    void adoptPlacements();
    // The model step then the sync, for callers that drive the model directly. A step the form
    // cannot follow (a control it refuses to create) is taken back, model and form alike, and the
    // error thrown; it leaves nothing to redo.
    template <class Step>
    void apply(Step&& step) {
        const unsigned long steps = m_layout.stepCount();
        const bool wasModified = m_layout.modified();
        step(m_layout);
        try {
            sync();
        } catch (...) {
            takeBack(steps, wasModified);
            throw;
        }
    }
    void copy();   // the model's copy, with the copied controls' properties
    // The history, arranging steps and property changes alike.
    void undo();
    void redo();

    // The property window's rows for a control: the extender's first, then the control's readable,
    // visible, unindexed properties in member-table order.
    std::vector<PropertyRow> properties(const std::string& name) const;
    // Sets a property from the grid's text. Placement and Name are undoable designer steps; the
    // control's own properties go through its put, and a value it refuses leaves the old one and
    // comes back as the control's error text. Empty on success.
    std::string setProperty(const std::string& name, const std::string& property, const std::string& text);
    // Sets an object property (a font, a picture) to a value; an undoable step like the above, the
    // old object coming back on undo. Empty on success, else the control's error text.
    std::string setPropertyValue(const std::string& name, const std::string& property, const plat::com::Variant& value);
    // The current value of one of the control's own properties (empty when it cannot be read).
    plat::com::Variant propertyValue(const std::string& name, const std::string& property) const;

    // The site standing for an item, null when none.
    Site* siteOf(const std::string& name) const;

    // Saves the form and its binary file (atomic, as the host writes them) and clears the modified flag.
    void save(const std::string& path);
    bool modified() const { return m_layout.modified() || m_form->isDirty(); }

private:
    void takeBack(unsigned long steps, bool wasModified);
    void capture();
    const FormObject* persistedFor(const Item& it) const;

    plat::com::RefPtr<Form> m_form;
    Layout m_layout;
    std::map<unsigned, plat::com::RefPtr<Site>> m_sites;   // item id -> its site
    std::map<unsigned, FormObject> m_persisted;             // properties of controls no longer on the form
    std::map<unsigned, FormObject> m_clipboard;             // properties of copied controls by source id
    std::vector<Tool> m_tools;
    // Property changes in the history, by the tag the layout keeps for them.
    struct Change {
        unsigned item;
        std::string property, before, after;
        // Object properties go back by value, not by text.
        bool byValue = false;
        plat::com::Variant beforeValue, afterValue;
    };
    std::map<unsigned, Change> m_changes;
    unsigned m_nextTag = 1;
    void replay(unsigned tag, bool forward);
    std::string putProperty(Site& site, const std::string& property, const std::string& text);
    std::string putValue(Site& site, const std::string& property, const plat::com::Variant& value);
};

} // namespace host::designer
