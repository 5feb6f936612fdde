// The module's entry points: registration, class objects, unloading, and the twips conversion callers
// look up here by name.

#include "controls/animate/animate_ctrl.h"

#include "platform/com/server.h"
#include "runtime/units.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvanimate::typeLib(), {plat::com::serverClass<kvanimate::CKvAnimatCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"

// Twips to pixels vertically; null is the display.
extern "C" __attribute__((visibility("default"))) int YTwipsToPixels(int twips, const plat::Dc* dc)
{
    return rt::YTwipsToPixels(twips, dc);
}
