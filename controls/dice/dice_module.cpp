// The dice module's entry points: registration, class objects, unloading.

#include "controls/dice/dice_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvdice::typeLib(), {plat::com::serverClass<kvdice::CKvDiceCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
