#pragma once
// In-process component servers: class objects that create instances, the four entry points of a
// control module (implemented once by ModuleServer from the module's class tables), and object creation
// by programmatic identifier through the registry.
//
// A module's one source file that defines its server:
//   plat::com::ModuleServer& quillonModuleServer() {
//       static plat::com::ModuleServer server(kTypeLib, {plat::com::serverClass<ClockCtrl>()});
//       return server;
//   }
//   #include "platform/com/module_entry.h"   // exports DllRegisterServer & co. with C linkage

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/com/typeinfo.h"

namespace plat::com {

class IClassFactory : public IUnknown {
public:
    static constexpr Guid IID = guid("{00000001-0000-0000-C000-000000000046}");
    // `outer` must be null: aggregation is not offered.
    virtual HRESULT createInstance(IUnknown* outer, const Guid& iid, void** out) = 0;
    virtual HRESULT lockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

class ModuleServer;

// One class a module serves: its table and how to make an instance.
struct ServerClass {
    const ClassInfo* info;
    IUnknown* (*create)(ModuleServer& server); // returns an object holding one reference
};

// Counts an object of the module as alive for as long as it exists.
class ModuleObjectLock {
public:
    explicit ModuleObjectLock(ModuleServer& s);
    ~ModuleObjectLock();
    ModuleObjectLock(const ModuleObjectLock&) = delete;
    ModuleObjectLock& operator=(const ModuleObjectLock&) = delete;

private:
    ModuleServer& m_server;
};

namespace detail {
template <class T>
class Counted final : public T {
public:
    explicit Counted(ModuleServer& s) : m_lock(s) {}

private:
    ModuleObjectLock m_lock;
};
} // namespace detail

// The row for class T (default-constructible, a DispatchObject with `static const ClassInfo& classInfoOf()`).
template <class T>
ServerClass serverClass() {
    return {&T::classInfoOf(), [](ModuleServer& s) -> IUnknown* {
                auto* obj = new detail::Counted<T>(s);
                obj->addRef();
                return static_cast<IDispatch*>(obj);
            }};
}

class ModuleServer {
public:
    ModuleServer(const TypeLibInfo& typeLib, std::initializer_list<ServerClass> classes);

    // Entry points. Registration writes the type library and then every class, with the path of the
    // module that holds this server; results are S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS.
    HRESULT registerServer();
    HRESULT unregisterServer();
    HRESULT getClassObject(const Guid& clsid, const Guid& iid, void** out);
    HRESULT canUnloadNow() const { return m_objects.load() == 0 && m_locks.load() == 0 ? S_OK : S_FALSE; }

    std::uint32_t liveObjects() const { return m_objects.load(); }
    const TypeLibInfo& typeLib() const { return m_typeLib; }
    const std::vector<ServerClass>& classes() const { return m_classes; }

private:
    friend class ModuleObjectLock;
    friend class ClassFactory;
    std::string modulePath() const;

    const TypeLibInfo& m_typeLib;
    std::vector<ServerClass> m_classes;
    std::atomic<std::uint32_t> m_objects{0};
    std::atomic<std::uint32_t> m_locks{0};
};

using DllRegisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const Guid& clsid, const Guid& iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();

// Creates an object by programmatic identifier (or class identifier) as the registry describes it:
// in-process classes load their module and ask its class object; classes registered only as local
// servers go to the local-server connector. Failures: CO_E_CLASSSTRING (unknown identifier),
// REGDB_E_CLASSNOTREG, CO_E_DLLNOTFOUND, CO_E_ERRORINDLL, or what the class object returned.
HRESULT createObject(std::string_view progId, RefPtr<IDispatch>& out);
HRESULT createObject(const Guid& clsid, RefPtr<IDispatch>& out);
// As above; failures raise error 429 with the reason.
RefPtr<IDispatch> createObject(std::string_view progId);

// Reaches a class served by another process. Installed by the automation area (over the session bus).
using LocalServerConnector = std::function<HRESULT(const ClassEntry&, const LocalServerEntry&, RefPtr<IDispatch>& out)>;
void setLocalServerConnector(LocalServerConnector connector);

// Unloads the modules createObject loaded whose DllCanUnloadNow says S_OK. Returns how many went.
int freeUnusedLibraries();

} // namespace plat::com

// Defined once by each control module (see the top of this file). Hidden, so that every module's
// entry points bind to that module's own server even when several modules are loaded.
__attribute__((visibility("hidden"))) plat::com::ModuleServer& quillonModuleServer();
