// One list of the standard classes and their registration.

#include "platform/ui/controls/standard_classes.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mdi.h"

namespace plat::ui::controls {

// Registers the standard classes at most once per process. The flag is set before the first
// registration, so a later call, or a nested one made while registering, returns at once without
// registering anything again.
void registerStandardClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    registerButtonClass();
    registerStaticClass();
    registerEditClass();
    registerDialogClass();
    registerMdiClientClass();
    registerListBoxClass();
    registerComboBoxClass();
    registerComboLBoxClass();
}

} // namespace plat::ui::controls
