// The dial module's entry points: registration, class objects and unloading.

#include "controls/dial/dial_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvdial::typeLib(), {plat::com::serverClass<kvdial::CKvDialCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
