// The language module's entry points: registration, class objects, unloading.

#include "controls/language/lang_design.h"
#include "controls/language/lang_file.h"

#include "platform/com/server.h"

// The function-local static builds the server once, on the first call, from the shared type
// library and both control classes. Every later call returns that same server.
plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(zblang::typeLib(), {plat::com::serverClass<zblang::CZbLang1Ctrl>(),
                                                              plat::com::serverClass<zblang::CZbLang2Ctrl>()});
    return server;
}

#include "platform/com/module_entry.h"
