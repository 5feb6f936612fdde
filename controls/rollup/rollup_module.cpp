// The module's entry points.

#include "controls/rollup/rollup_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    // A function-local static: the server, holding only the roll-up control's class, is built on
    // the first call and shared afterwards.
    static plat::com::ModuleServer server(kvroll::typeLib(), {plat::com::serverClass<kvroll::CKvRollupCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
