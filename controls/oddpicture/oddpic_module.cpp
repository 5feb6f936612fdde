// The odd picture module's entry points: registration, class objects, unloading.

#include "controls/oddpicture/oddpic_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvoddp::typeLib(), {plat::com::serverClass<kvoddp::CKvOddPicCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
