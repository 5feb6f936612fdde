// The check box module's entry points: registration, class objects, unloading.

#include "controls/check3d/check3d_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvchk::typeLib(), {plat::com::serverClass<kvchk::CKv3dCheckCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
