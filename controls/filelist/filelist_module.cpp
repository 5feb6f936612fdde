// The module's entry points: registration, class objects, unloading.

#include "controls/filelist/filelist_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvfilelist::typeLib(), {plat::com::serverClass<kvfilelist::CKvFileListCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
