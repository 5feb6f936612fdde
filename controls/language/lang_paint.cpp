// The design-time picture of both language controls.

#include "controls/language/lang_file.h"

#include "frame/control_size.h"
#include "platform/com/picture.h"
#include "platform/gfx/brush.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"

namespace zblang {

void paintDesignPicture(frame::CSuiteCtrlBase& control, plat::Dc& dc, const plat::Rect& bounds, int id, bool& sized)
{
    // Nothing at run time: the window is hidden and a paint through the container draws nothing.
    if (control.ambientUserMode()) return;
    if (!sized) {
        sized = true;
        frame::requestControlSize(control, plat::Size{16, 15});
    }
    dc.fillRect(bounds, plat::Brush(0xFFFFFF));
    const auto module = plat::res::moduleFromAddress(reinterpret_cast<const void*>(&paintDesignPicture));
    const auto bytes = plat::res::loadBitmapBytes(module, static_cast<plat::res::WORD>(id));
    if (bytes.empty()) return;
    auto picture = plat::com::loadPicture(bytes);
    if (!picture || picture->pictureType() != plat::com::PICTYPE_BITMAP) return;
    picture->render(dc, bounds, plat::Rect{0, 0, picture->width(), picture->height()});
}

} // namespace zblang
