// The 2-D slider module's entry points: registration, class objects and unloading.

#include "controls/slider2d/slider_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(zbslider::typeLib(), {plat::com::serverClass<zbslider::CZb2DSlideCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
