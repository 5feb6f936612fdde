#pragma once
// A control that sizes itself (to its picture, to a fixed image) asks its container through the
// extender, so the form's own record of the control's place follows; a control without an extender
// resizes its window directly.

#include "platform/com/control/control_base.h"
#include "platform/gfx/geometry.h"

namespace frame {

// Asks for a client size of `pixels`. False when neither the container nor a window could take it.
bool requestControlSize(plat::com::ControlBase& control, plat::Size pixels);

// Asks for a height of `pixels` only, the width left as the container has it.
bool requestControlHeight(plat::com::ControlBase& control, int pixels);

} // namespace frame
