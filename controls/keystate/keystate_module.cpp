// The key state module's entry points: registration, class objects, unloading. The process timer
// calls into this module, so it ends with it: a timer left behind would call code that is gone.

#include "controls/keystate/keystate_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvkey::typeLib(), {plat::com::serverClass<kvkey::CKvKeyCtrl>()});
    return server;
}

namespace {
struct TimerEndsWithModule {
    ~TimerEndsWithModule() { kvkey::endProcessTimer(); }
} timerEndsWithModule;
} // namespace

#include "platform/com/module_entry.h"
