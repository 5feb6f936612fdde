// The network module's entry points: registration, class objects, unloading.

#include "controls/network/network_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvnet::typeLib(), {plat::com::serverClass<kvnet::CKvNetCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
