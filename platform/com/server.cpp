/*
 * Implements both sides of in-process serving: ModuleServer writes its type library, classes and
 * their property-page classes into the registry through locked updates, and hands out ClassFactory
 * objects that build instances or pages. ModuleObjectLock counts live objects and lockServer
 * counts server locks, and canUnloadNow reads both counts. On the client side, createObject reads
 * the registry, loads the class's module, asks its DllGetClassObject for a factory and the factory
 * for IDispatch, and records the module handle in a shared list that freeUnusedLibraries later
 * drains. Classes with no in-process path go to the installed local-server connector, and failure
 * text for the throwing form passes through a thread-local string.
 */
#include "platform/com/server.h"

#include <mutex>

#include "platform/com/control/property_page.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"

namespace plat::com {

// Counted<T> holds one of these, so the count rises for each object created through serverClass
// and falls when it is destroyed, keeping canUnloadNow at S_FALSE meanwhile.
ModuleObjectLock::ModuleObjectLock(ModuleServer& s) : m_server(s) { ++m_server.m_objects; }
ModuleObjectLock::~ModuleObjectLock() { --m_server.m_objects; }

// With m_pages set, the factory builds that property page of the class instead of the class
// itself.
class ClassFactory final : public Object<IClassFactory> {
public:
    // The class object of a class, or (pages) of one property-page class of a class.
    ClassFactory(ModuleServer& server, const ServerClass& cls, std::optional<PageClass> pages = std::nullopt)
        : m_server(server), m_class(cls), m_pages(std::move(pages)) {}
    HRESULT createInstance(IUnknown* outer, const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        IUnknown* obj = nullptr;
        try {
            if (m_pages) {
                RefPtr<IPropertyPage> page = createPropertyPage(*m_class.info, *m_pages, &m_server);
                obj = page.get();
                obj->addRef();
            } else {
                obj = m_class.create(m_server);
            }
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        const HRESULT h = obj->queryInterface(iid, out);
        obj->release();
        return h;
    }
    HRESULT lockServer(bool lock) override {
        if (lock) {
            ++m_server.m_locks;
        } else if (m_server.m_locks.load() > 0) {
            --m_server.m_locks;
        }
        return S_OK;
    }

private:
    // Held by reference, so the ModuleServer must outlive every factory it hands out.
    ModuleServer& m_server;
    ServerClass m_class;
    std::optional<PageClass> m_pages;
};

ModuleServer::ModuleServer(const TypeLibInfo& typeLib, std::initializer_list<ServerClass> classes)
    : m_typeLib(typeLib), m_classes(classes) {}

// The path comes from the address of this object, so it names the shared object that holds the
// server rather than the calling program.
std::string ModuleServer::modulePath() const { return res::moduleFileName(res::moduleFromAddress(this)); }

// The two updates are separate locked transactions: if the class update fails, the type-library
// entry written first stays in the registry, and the return code tells which stage failed.
HRESULT ModuleServer::registerServer() {
    const std::string path = modulePath();
    const res::HMODULE module = res::moduleFromAddress(this);
    Registry reg;
    try {
        reg.update([&](RegistryData& d) {
            TypeLibEntry t{m_typeLib.id, m_typeLib.major, m_typeLib.minor, std::string(m_typeLib.name), std::string(m_typeLib.help), path};
            // Keyed by id and version, so versions 1.0 and 2.0 of one library coexist, while
            // re-registering 1.0 replaces its entry.
            d.typeLibs[{t.id, t.major, t.minor}] = t;
        });
    } catch (const std::exception&) {
        return SELFREG_E_TYPELIB;
    }
    try {
        reg.update([&](RegistryData& d) {
            for (const auto& sc : m_classes) {
                const ClassInfo& ci = *sc.info;
                ClassEntry c;
                c.clsid = ci.clsid;
                c.path = path;
                c.progId = ci.progId;
                c.viProgId = ci.versionIndependentProgId();
                c.typeName = ci.typeName;
                // The type name comes from the module's string 1 when the table leaves it out.
                if (c.typeName.empty() && ci.control) c.typeName = res::loadString(module, 1).value_or(std::string(ci.name));
                c.toolboxBitmap = ci.toolboxBitmap;
                // Written as Apartment for every class, whatever the class table says.
                c.threading = "Apartment";
                c.miscStatus = ci.miscStatus;
                c.typeLib = m_typeLib.id;
                c.libMajor = m_typeLib.major;
                c.libMinor = m_typeLib.minor;
                c.control = ci.control;
                // Assignment replaces any entry already under this CLSID, so registering again
                // overwrites instead of duplicating.
                d.classes[c.clsid] = c;
                if (!c.progId.empty()) {
                    // Erasing first removes whatever eraseProgId matches for this identifier
                    // before the key is stored in the spelling the class table gives.
                    d.eraseProgId(c.progId);
                    d.progIds[c.progId] = c.clsid;
                }
                // The version-independent identifier gets its own mapping only when it differs
                // from progId.
                if (!c.viProgId.empty() && c.viProgId != c.progId) {
                    d.eraseProgId(c.viProgId);
                    d.progIds[c.viProgId] = c.clsid;
                }
                // The class's property-page classes, served by this module too.
                for (const auto& page : pageClassesOf(ci)) {
                    // Page entries keep ClassEntry's defaults for toolbox bitmap, misc status,
                    // threading and control.
                    ClassEntry p;
                    p.clsid = page.clsid;
                    p.path = path;
                    p.progId = page.progId;
                    p.viProgId = page.versionIndependentProgId();
                    p.typeName = page.typeName;
                    p.typeLib = m_typeLib.id;
                    p.libMajor = m_typeLib.major;
                    p.libMinor = m_typeLib.minor;
                    d.classes[p.clsid] = p;
                    d.eraseProgId(p.progId);
                    d.progIds[p.progId] = p.clsid;
                    if (p.viProgId != p.progId && !p.viProgId.empty()) {
                        d.eraseProgId(p.viProgId);
                        d.progIds[p.viProgId] = p.clsid;
                    }
                }
            }
        });
    } catch (const std::exception&) {
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

// Erasing keys that are absent does nothing, so unregistering twice still returns S_OK.
HRESULT ModuleServer::unregisterServer() {
    Registry reg;
    try {
        reg.update([&](RegistryData& d) { d.typeLibs.erase({m_typeLib.id, m_typeLib.major, m_typeLib.minor}); });
    } catch (const std::exception&) {
        return SELFREG_E_TYPELIB;
    }
    try {
        reg.update([&](RegistryData& d) {
            for (const auto& sc : m_classes) {
                d.classes.erase(sc.info->clsid);
                d.servers.erase(sc.info->clsid);
                // Removes every programmatic identifier that points at this CLSID, whatever
                // spelling it was registered under.
                std::erase_if(d.progIds, [&](const auto& e) { return e.second == sc.info->clsid; });
                for (const auto& page : pageClassesOf(*sc.info)) {
                    d.classes.erase(page.clsid);
                    std::erase_if(d.progIds, [&](const auto& e) { return e.second == page.clsid; });
                }
            }
        });
    } catch (const std::exception&) {
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

// Main classes are searched before page classes, so a CLSID found in both resolves to the class;
// each call makes a new factory whose own reference drops on return, leaving only the caller's.
HRESULT ModuleServer::getClassObject(const Guid& clsid, const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const auto& sc : m_classes) {
        if (sc.info->clsid == clsid) {
            auto factory = makeRef<ClassFactory>(*this, sc);
            return factory->queryInterface(iid, out);
        }
    }
    for (const auto& sc : m_classes) {
        for (auto& page : pageClassesOf(*sc.info)) {
            if (page.clsid != clsid) continue;
            // The function returns right after, so moving out of page does not affect later
            // iterations.
            auto factory = makeRef<ClassFactory>(*this, sc, std::move(page));
            return factory->queryInterface(iid, out);
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// ---------------------------------------------------------------------------------------------------
// Creation through the registry
// ---------------------------------------------------------------------------------------------------

namespace {

// Why the last createObject on this thread failed, in words, for the throwing form's message.
thread_local std::string t_createError;

// Process-wide state behind one mutex: one module handle per successful in-process creation, plus
// the connector.
struct Loaded {
    std::mutex mutex;
    std::vector<res::HMODULE> modules;
    LocalServerConnector connector;
};
// A function-local static, built on first use, so callers running during static initialization
// still find it constructed.
Loaded& loaded() {
    static Loaded l;
    return l;
}

} // namespace

// Replaces any earlier connector; an empty one makes local-server-only classes fail with
// REGDB_E_CLASSNOTREG.
void setLocalServerConnector(LocalServerConnector connector) {
    std::lock_guard lock(loaded().mutex);
    loaded().connector = std::move(connector);
}

// The registry file is read on every call; a read failure is reported as REGDB_E_CLASSNOTREG with
// its message kept for the throwing form.
HRESULT createObject(const Guid& clsid, RefPtr<IDispatch>& out) {
    out = nullptr;
    t_createError.clear();
    RegistryData data;
    try {
        data = Registry().read();
    } catch (const RegistryError& e) {
        t_createError = e.what();
        return REGDB_E_CLASSNOTREG;
    }
    const auto cls = data.classes.find(clsid);
    const auto srv = data.servers.find(clsid);
    if (cls == data.classes.end() && srv == data.servers.end()) return REGDB_E_CLASSNOTREG;
    // An empty path or no class record means no in-process module: for example, a server record
    // alone, or a class record with empty path plus a server record, both go to the connector.
    if (cls == data.classes.end() || cls->second.path.empty()) {
        LocalServerConnector connector;
        {
            std::lock_guard lock(loaded().mutex);
            // Copied under the lock and called outside it, so the connector may itself call
            // createObject or setLocalServerConnector without deadlocking on the non-recursive
            // mutex.
            connector = loaded().connector;
        }
        if (srv == data.servers.end() || !connector) return REGDB_E_CLASSNOTREG;
        // With no class record, the connector gets an entry carrying only the CLSID and otherwise
        // ClassEntry's default values.
        ClassEntry entry = cls != data.classes.end() ? cls->second : ClassEntry{clsid, {}, {}, {}, {}, 0, "Apartment", 0, {}, 0, 0, false};
        return connector(entry, srv->second, out);
    }
    const res::HMODULE module = res::loadLibrary(cls->second.path);
    if (!module) {
        t_createError = res::lastLoadError();
        return CO_E_DLLNOTFOUND;
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(res::getProcAddress(module, "DllGetClassObject"));
    if (!getClassObject) {
        res::freeLibrary(module);
        return CO_E_ERRORINDLL;
    }
    void* raw = nullptr;
    // The returned factory already carries a reference, which adopt takes over without adding
    // another.
    HRESULT h = getClassObject(clsid, IClassFactory::IID, &raw);
    if (FAILED(h) || !raw) {
        res::freeLibrary(module);
        return FAILED(h) ? h : E_FAIL;
    }
    auto factory = RefPtr<IClassFactory>::adopt(static_cast<IClassFactory*>(raw));
    void* obj = nullptr;
    h = factory->createInstance(nullptr, IDispatch::IID, &obj);
    // The factory's reference is dropped before the result is checked, so it goes whether or not
    // creation succeeded.
    factory.reset();
    if (FAILED(h) || !obj) {
        res::freeLibrary(module);
        return FAILED(h) ? h : E_FAIL;
    }
    out = RefPtr<IDispatch>::adopt(static_cast<IDispatch*>(obj));
    // The module stays loaded (one reference per creation) until freeUnusedLibraries finds it idle.
    std::lock_guard lock(loaded().mutex);
    loaded().modules.push_back(module);
    return S_OK;
}

// A string that parses as a GUID is taken as the class identifier without consulting the progId
// map.
HRESULT createObject(std::string_view progId, RefPtr<IDispatch>& out) {
    out = nullptr;
    if (auto g = Guid::parse(progId)) return createObject(*g, out);
    std::optional<Guid> clsid;
    t_createError.clear();
    try {
        clsid = Registry().read().clsidFromProgId(progId);
    } catch (const RegistryError& e) {
        t_createError = e.what();
        return CO_E_CLASSSTRING;
    }
    if (!clsid) return CO_E_CLASSSTRING;
    return createObject(*clsid, out);
}

// The message gives the identifier and the HRESULT as eight hex digits, for example "(0x80004005)"
// for E_FAIL, followed by any stored reason.
RefPtr<IDispatch> createObject(std::string_view progId) {
    RefPtr<IDispatch> out;
    const HRESULT h = createObject(progId, out);
    if (FAILED(h)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(h));
        std::string text = "Cannot create object \"" + std::string(progId) + "\" (" + code + ")";
        if (!t_createError.empty()) text += ": " + t_createError;
        throw DispException(429, text);
    }
    return out;
}

// The list is swapped out so DllCanUnloadNow and freeLibrary run without the mutex; handles added
// meanwhile by createObject stay in the shared list. A module created N times appears N times and
// loses one load reference per idle check, and one without DllCanUnloadNow is never freed.
int freeUnusedLibraries() {
    std::vector<res::HMODULE> modules;
    {
        std::lock_guard lock(loaded().mutex);
        modules.swap(loaded().modules);
    }
    int freed = 0;
    std::vector<res::HMODULE> keep;
    for (res::HMODULE m : modules) {
        auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(res::getProcAddress(m, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK) {
            res::freeLibrary(m);
            ++freed;
        } else {
            keep.push_back(m);
        }
    }
    std::lock_guard lock(loaded().mutex);
    loaded().modules.insert(loaded().modules.end(), keep.begin(), keep.end());
    return freed;
}

} // namespace plat::com
