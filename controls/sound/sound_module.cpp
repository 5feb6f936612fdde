// The sound connector module's entry points: registration, class objects, unloading.

#include "controls/sound/sound_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(zbsnd::typeLib(), {plat::com::serverClass<zbsnd::CZbSoundCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
