// The wave player module's entry points: registration, class objects, unloading.

#include "controls/wave/wave_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvwave::typeLib(), {plat::com::serverClass<kvwave::CKvWaveCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
