#pragma once
// The per-user registry of type libraries, classes, programmatic identifiers and local servers.
//
// Where: $QUILLON_REGISTRY if set, else $XDG_DATA_HOME/quillon/registry, else
// ~/.local/share/quillon/registry.
//
// The file is UTF-8 text, one record per line, fields separated by a tab; a tab, newline, carriage
// return or backslash inside a value is written \t, \n, \r, \\. Lines starting with '#' and empty lines are ignored.
//   quillon-registry	1
//   typelib	{5C90BBC4-…}	1.0	name=ZBFLOWLib	help=…	path=/…/zbflow32.so
//   class	{5C90BBC7-…}	path=/…/zbflow32.so	progid=ZBFLOW.ZbFlowCtrl.1	viprogid=ZBFLOW.ZbFlowCtrl
//   	typename=ZbFlowChart Control	toolbox=1	threading=Apartment	misc=0x20191	typelib={…}	version=1.0	control=1
//   progid	ZBFLOW.ZbFlowCtrl.1	{5C90BBC7-…}
//   server	{…}	command=/usr/bin/tramlex --automation	dbus=org.quillon.Tramlex
// (a class record is one line; it is wrapped above only for reading.)
//
// Every change takes an exclusive lock on "<file>.lock", reads the file afresh, applies the change and
// writes the result beside the file, flushes it and renames it over the old one, so two processes never
// lose each other's entries and a reader never sees half a file. A damaged file is reported with its
// name and line number and left as it is.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/com/guid.h"

namespace plat::com {

struct TypeLibEntry {
    Guid id;
    std::uint16_t major = 1;
    std::uint16_t minor = 0;
    std::string name;
    std::string help;
    std::string path;
    friend bool operator==(const TypeLibEntry&, const TypeLibEntry&) = default;
};

struct ClassEntry {
    Guid clsid;
    std::string path;           // module that serves it in-process; empty for a local server only
    std::string progId;
    std::string viProgId;       // version-independent
    std::string typeName;
    std::uint16_t toolboxBitmap = 0;
    std::string threading = "Apartment";
    std::uint32_t miscStatus = 0;
    Guid typeLib;
    std::uint16_t libMajor = 0;
    std::uint16_t libMinor = 0;
    bool control = false;
    friend bool operator==(const ClassEntry&, const ClassEntry&) = default;
};

struct LocalServerEntry {
    Guid clsid;
    std::string command;        // program line that starts the server
    std::string busName;        // where it answers on the session bus
    friend bool operator==(const LocalServerEntry&, const LocalServerEntry&) = default;
};

struct RegistryData {
    struct LibKey {
        Guid id;
        std::uint16_t major, minor;
        friend auto operator<=>(const LibKey&, const LibKey&) = default;
    };
    std::map<LibKey, TypeLibEntry> typeLibs;
    std::map<Guid, ClassEntry> classes;
    std::map<std::string, Guid> progIds;     // keys in the spelling they were registered with
    std::map<Guid, LocalServerEntry> servers;

    std::optional<Guid> clsidFromProgId(std::string_view progId) const;   // case-insensitive
    void eraseProgId(std::string_view progId);
    std::string serialize() const;
    bool empty() const { return typeLibs.empty() && classes.empty() && progIds.empty() && servers.empty(); }
};

class RegistryError : public std::runtime_error {
public:
    RegistryError(std::string file, int line, const std::string& message);
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }   // 0 when the fault is not on a line (I/O)

private:
    std::string m_file;
    int m_line;
};

// Parses the text of a registry file; `fileName` only names the file in errors.
RegistryData parseRegistry(std::string_view text, const std::string& fileName);

class Registry {
public:
    static std::string defaultPath();
    explicit Registry(std::string path = defaultPath()) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    // The whole registry; empty when the file does not exist. Throws RegistryError.
    RegistryData read() const;
    // Locked read-modify-write; the change function may throw to abandon the update. A change whose
    // result would not read back raises RegistryError and writes nothing.
    void update(const std::function<void(RegistryData&)>& change);

private:
    std::string m_path;
};

} // namespace plat::com
