// The module's entry points: registration, class objects, unloading. EnumChildProc, the other
// export, lives with the drop-down matching rule (drive_lines.cpp).

#include "controls/drivelist/drive_ctrl.h"

#include "platform/com/server.h"

plat::com::ModuleServer& quillonModuleServer()
{
    static plat::com::ModuleServer server(kvdrive::typeLib(), {plat::com::serverClass<kvdrive::CKv3dDriveCtrl>()});
    return server;
}

#include "platform/com/module_entry.h"
