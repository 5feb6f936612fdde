// The multiple module's entry points: registration, class objects, unloading.

#include "controls/multiple/multiple_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvmulti::typeLib(), {plat::com::serverClass<kvmulti::CKvMultiCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
