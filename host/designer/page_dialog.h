#pragma once
// A control's property pages as one tabbed modal dialog: a tab per page its class declares, each page
// built from the page model (edit fields, check boxes, drop-downs of an enumeration, buttons that call
// a method such as AboutBox, frames around grouped fields), with OK, Cancel and Apply. Apply and OK set
// the fields that changed through the designer, as undoable steps; a value the control refuses shows
// its error, the dialog stays open and the field shows the control's value again.
//
// Every field carries the property's name (the page's caption and the name, "Hour.AlarmHour", when a
// property shows on more than one page), so a headless answer can set fields and press a button.

#include <string>
#include <vector>

#include "host/designer/designer.h"
#include "platform/types.h"

namespace host::designer {

// The control's property pages as a tabbed modal dialog; true when something was applied.
bool showPropertyPages(Designer& designer, const std::string& controlName, plat::HWND owner);

// The captions of the pages a control declares (empty: it has none, and "(Custom)" is not offered).
std::vector<std::string> propertyPageCaptions(const Designer& designer, const std::string& controlName);

} // namespace host::designer
