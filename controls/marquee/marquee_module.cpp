// The module's entry points: registration, class objects, unloading, and the twips conversions
// callers look up here by name.

#include "controls/marquee/marquee_ctrl.h"

#include "platform/com/server.h"
#include "runtime/units.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvmarquee::typeLib(), {plat::com::serverClass<kvmarquee::CKvMarqueCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"

// Twips to pixels across (the horizontal resolution) and down (the vertical one); null is the display.
extern "C" __attribute__((visibility("default"))) int XTwipsToPixels(int twips, const plat::Dc* dc)
{
    return rt::XTwipsToPixels(twips, dc);
}

extern "C" __attribute__((visibility("default"))) int YTwipsToPixels(int twips, const plat::Dc* dc)
{
    return rt::YTwipsToPixels(twips, dc);
}
