// The module's entry points.

#include "controls/extender/extender_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    // Built once, on the first call, with the extender control as the server's only class.
    static plat::com::ModuleServer server(zbext::typeLib(), {plat::com::serverClass<zbext::CZbExtenderCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"

