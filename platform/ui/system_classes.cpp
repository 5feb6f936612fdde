// The standard window classes register themselves the first time anyone asks for them by name
// (creating a window, copying the class to superclass it), so a program never has to.

#include "platform/ui/internal.h"

#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/list_box.h"

namespace plat::ui {

namespace {

struct SystemClass {
    std::string_view key; // lower case
    bool (*registrar)();
};

constexpr SystemClass kSystemClasses[] = {
    {"listbox", &registerListBoxClass},
    {"combobox", &registerComboBoxClass},
    {"combolbox", &registerComboLBoxClass},
};

} // namespace

bool registerSystemClass(std::string_view key)
{
    for (const SystemClass& c : kSystemClasses)
        if (c.key == key) return c.registrar();
    return false;
}

} // namespace plat::ui
