#pragma once
// The four entry points of a control module, with C linkage, forwarding to the module's server.
// Include in exactly one source file of the module, after defining quillonModuleServer().

#include "platform/com/server.h"

extern "C" {
__attribute__((visibility("default"))) plat::com::HRESULT DllRegisterServer() { return quillonModuleServer().registerServer(); }
__attribute__((visibility("default"))) plat::com::HRESULT DllUnregisterServer() { return quillonModuleServer().unregisterServer(); }
__attribute__((visibility("default"))) plat::com::HRESULT DllGetClassObject(const plat::com::Guid& clsid,
                                                                           const plat::com::Guid& iid, void** out) {
    return quillonModuleServer().getClassObject(clsid, iid, out);
}
__attribute__((visibility("default"))) plat::com::HRESULT DllCanUnloadNow() { return quillonModuleServer().canUnloadNow(); }
}
