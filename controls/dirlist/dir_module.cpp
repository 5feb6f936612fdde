// The module's entry points: registration, class objects, unloading.

#include "controls/dirlist/dir_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvdir::typeLib(), {plat::com::serverClass<kvdir::CKv3dDirCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
