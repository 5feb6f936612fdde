// The module's entry points: registration, class objects and unloading. The two enumeration callbacks
// it also exports live with the painting that uses them (flow_paint.cpp).

#include "controls/flowchart/flow_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(zbflow::typeLib(), {plat::com::serverClass<zbflow::CZbFlowCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
