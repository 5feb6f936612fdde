/*
 * Keeps the per-user registry as a tab-separated text file: a header line, then typelib, class,
 * progid and server records. Each record has fixed fields followed by key=value fields, whose
 * values escape tab, newline, carriage return and backslash. RegistryData::serialize writes this
 * form, and parseRegistry reads it back, throwing RegistryError with the file and line at the
 * first fault. Registry::read parses the file without a lock. Registry::update locks a side file,
 * then reads, applies the caller's change, checks that the new text parses, and replaces the file
 * through a flushed temporary and a rename.
 */
#include "platform/com/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/com/typeinfo.h"

namespace plat::com {

namespace {

constexpr std::string_view kHeader = "quillon-registry";
constexpr std::size_t kMaxFileSize = 64u << 20; // a registry this large is damaged, not big

// The inverse of LineParser::unescape. Only these four characters change, so no value can split a
// record into extra fields or lines.
std::string escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string versionText(std::uint16_t major, std::uint16_t minor) {
    return std::to_string(major) + "." + std::to_string(minor);
}

// Checks the fields of one line; every failure throws RegistryError with this file name and line
// number. m_file refers to the caller's string, so a parser must not outlive it.
class LineParser {
public:
    LineParser(const std::string& file, int line) : m_file(file), m_line(line) {}
    [[noreturn]] void fail(const std::string& what) const { throw RegistryError(m_file, m_line, what); }

    // A backslash must be followed by t, n, r or another backslash. A lone trailing backslash, or
    // any other escape such as \x, fails the line.
    std::string unescape(std::string_view s) const {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\\') { out += s[i]; continue; }
            if (++i == s.size()) fail("backslash at the end of a value");
            if (s[i] == 't') out += '\t';
            else if (s[i] == 'n') out += '\n';
            else if (s[i] == 'r') out += '\r';
            else if (s[i] == '\\') out += '\\';
            else fail(std::string("unknown escape \\") + s[i]);
        }
        return out;
    }
    Guid guid(std::string_view s) const {
        auto g = Guid::parse(s);
        // Requires exactly 38 characters as well as a successful Guid::parse, so text that
        // Guid::parse accepts at any other length is still refused.
        if (!g || s.size() != 38) fail("malformed identifier \"" + std::string(s) + "\"");
        return *g;
    }
    // Decimal major.minor, split at the first dot: 1.2 gives 1 and 2. The texts 1, 1. and 1.2.3
    // all fail, the last because 2.3 is not wholly a number.
    void version(std::string_view s, std::uint16_t& major, std::uint16_t& minor) const {
        const auto dot = s.find('.');
        if (dot == std::string_view::npos || !number(s.substr(0, dot), major, 10) || !number(s.substr(dot + 1), minor, 10)) {
            fail("malformed version \"" + std::string(s) + "\"");
        }
    }
    // Succeeds only when from_chars consumes the whole text without overflow. For example, 12a
    // fails, and 70000 fails for a 16-bit target.
    template <class T>
    bool number(std::string_view s, T& out, int base) const {
        if (s.empty()) return false;
        auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
        return r.ec == std::errc{} && r.ptr == s.data() + s.size();
    }
    template <class T>
    T integerField(std::string_view key, std::string_view s) const {
        T v{};
        // A 0x or 0X prefix switches to hexadecimal, which is how serialize writes misc: 0x1F
        // gives 31. A bare 0x is too short to count as a prefix, so it fails as a decimal.
        const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
        if (!number(hex ? s.substr(2) : s, v, hex ? 16 : 10)) fail("bad number for " + std::string(key));
        return v;
    }

private:
    const std::string& m_file;
    int m_line;
};

// Always yields at least one field. Consecutive or trailing tabs give empty fields: a, tab, b, tab
// yields a, b and an empty third field.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    while (true) {
        const auto tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return out;
}

// key=value fields after the fixed ones; each key at most once.
std::map<std::string, std::string> keyValues(const LineParser& p, const std::vector<std::string_view>& fields, std::size_t from,
                                             std::initializer_list<std::string_view> allowed) {
    // Keys are taken literally; only values are unescaped. An empty field, such as a trailing tab
    // leaves, fails as not key=value. Keys not given are simply absent, and callers' operator[]
    // then reads them as empty strings.
    std::map<std::string, std::string> out;
    for (std::size_t i = from; i < fields.size(); ++i) {
        const auto eq = fields[i].find('=');
        if (eq == std::string_view::npos || eq == 0) p.fail("field \"" + std::string(fields[i]) + "\" is not key=value");
        const std::string key(fields[i].substr(0, eq));
        bool known = false;
        for (auto a : allowed) known = known || a == key;
        if (!known) p.fail("unknown field \"" + key + "\"");
        if (!out.emplace(key, p.unescape(fields[i].substr(eq + 1))).second) p.fail("field \"" + key + "\" given twice");
    }
    return out;
}

} // namespace

RegistryError::RegistryError(std::string file, int line, const std::string& message)
    : std::runtime_error("registry " + file + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + message),
      m_file(std::move(file)), m_line(line) {}

// A linear scan that ignores case; the first match wins.
std::optional<Guid> RegistryData::clsidFromProgId(std::string_view progId) const {
    for (const auto& [k, v] : progIds) {
        if (equalsIgnoreCase(k, progId)) return v;
    }
    return std::nullopt;
}

// Removes every entry whose name matches without regard to case, not just the first.
void RegistryData::eraseProgId(std::string_view progId) {
    std::erase_if(progIds, [&](const auto& e) { return equalsIgnoreCase(e.first, progId); });
}

std::string RegistryData::serialize() const {
    std::string out = "# Quillon per-user registry. One record per line, tab-separated; see platform/com/registry.h.\n";
    out += std::string(kHeader) + "\t1\n";
    for (const auto& [k, t] : typeLibs) {
        out += "typelib\t" + t.id.toString() + "\t" + versionText(t.major, t.minor) + "\tname=" + escape(t.name) +
               "\thelp=" + escape(t.help) + "\tpath=" + escape(t.path) + "\n";
    }
    for (const auto& [k, c] : classes) {
        // misc is written as 0x plus uppercase hex, so integerField reads it back as hexadecimal.
        // The longest value, 0xFFFFFFFF, needs 11 bytes with its terminator, which fits in 16.
        char misc[16];
        std::snprintf(misc, sizeof misc, "0x%X", c.miscStatus);
        out += "class\t" + c.clsid.toString() + "\tpath=" + escape(c.path) + "\tprogid=" + escape(c.progId) +
               "\tviprogid=" + escape(c.viProgId) + "\ttypename=" + escape(c.typeName) +
               "\ttoolbox=" + std::to_string(c.toolboxBitmap) + "\tthreading=" + escape(c.threading) + "\tmisc=" + misc +
               "\ttypelib=" + c.typeLib.toString() + "\tversion=" + versionText(c.libMajor, c.libMinor) +
               "\tcontrol=" + (c.control ? "1" : "0") + "\n";
    }
    for (const auto& [p, g] : progIds) out += "progid\t" + escape(p) + "\t" + g.toString() + "\n";
    for (const auto& [k, s] : servers) {
        out += "server\t" + s.clsid.toString() + "\tcommand=" + escape(s.command) + "\tdbus=" + escape(s.busName) + "\n";
    }
    return out;
}

RegistryData parseRegistry(std::string_view text, const std::string& fileName) {
    RegistryData data;
    int lineNo = 0;
    bool sawHeader = false;
    std::unordered_set<std::string> seenProgIds;
    while (!text.empty()) {
        // lineNo counts blank and comment lines too, so error messages point at the real line of
        // the file.
        ++lineNo;
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Dropping a trailing carriage return lets a file with CRLF line ends parse the same way.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineParser p(fileName, lineNo);
        // Blank and # lines are skipped before the header check, so comments may precede the
        // header, as serialize's own first line does.
        if (line.empty() || line.front() == '#') continue;
        if (line.find('\0') != std::string_view::npos) p.fail("contains a zero byte");
        const auto f = splitTabs(line);
        if (!sawHeader) {
            if (f.size() != 2 || f[0] != kHeader) p.fail("missing \"quillon-registry\" header");
            if (f[1] != "1") p.fail("unsupported registry version \"" + std::string(f[1]) + "\"");
            sawHeader = true;
            continue;
        }
        if (f[0] == "typelib") {
            // The version is part of the key, so one library may appear under several versions but
            // not twice under the same one.
            if (f.size() < 3) p.fail("typelib record needs an identifier and a version");
            TypeLibEntry t;
            t.id = p.guid(f[1]);
            p.version(f[2], t.major, t.minor);
            auto kv = keyValues(p, f, 3, {"name", "help", "path"});
            t.name = kv["name"];
            t.help = kv["help"];
            t.path = kv["path"];
            if (!data.typeLibs.emplace(RegistryData::LibKey{t.id, t.major, t.minor}, t).second) p.fail("type library listed twice");
        } else if (f[0] == "class") {
            if (f.size() < 2) p.fail("class record needs an identifier");
            ClassEntry c;
            c.clsid = p.guid(f[1]);
            auto kv = keyValues(p, f, 2,
                                {"path", "progid", "viprogid", "typename", "toolbox", "threading", "misc", "typelib", "version", "control"});
            c.path = kv["path"];
            c.progId = kv["progid"];
            c.viProgId = kv["viprogid"];
            c.typeName = kv["typename"];
            // Optional fields are set only when present; otherwise ClassEntry's own defaults stay.
            if (kv.count("toolbox")) c.toolboxBitmap = p.integerField<std::uint16_t>("toolbox", kv["toolbox"]);
            if (kv.count("threading")) c.threading = kv["threading"];
            if (kv.count("misc")) c.miscStatus = p.integerField<std::uint32_t>("misc", kv["misc"]);
            // An empty typelib value is accepted and leaves the identifier unset.
            if (kv.count("typelib") && !kv["typelib"].empty()) c.typeLib = p.guid(kv["typelib"]);
            if (kv.count("version")) p.version(kv["version"], c.libMajor, c.libMinor);
            if (kv.count("control")) {
                if (kv["control"] != "0" && kv["control"] != "1") p.fail("control must be 0 or 1");
                c.control = kv["control"] == "1";
            }
            if (!data.classes.emplace(c.clsid, c).second) p.fail("class listed twice");
        } else if (f[0] == "progid") {
            if (f.size() != 3 || f[1].empty()) p.fail("progid record is \"progid<TAB>name<TAB>{identifier}\"");
            const std::string name = p.unescape(f[1]);
            std::string folded = name;
            // Folds only ASCII A–Z, so Foo.Bar and foo.bar count as the same name.
            for (auto& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
            // A set of folded names keeps the duplicate check linear in the size of the file.
            if (!seenProgIds.insert(std::move(folded)).second) p.fail("programmatic identifier \"" + name + "\" listed twice");
            data.progIds.emplace(name, p.guid(f[2]));
        } else if (f[0] == "server") {
            if (f.size() < 2) p.fail("server record needs an identifier");
            LocalServerEntry s;
            s.clsid = p.guid(f[1]);
            auto kv = keyValues(p, f, 2, {"command", "dbus"});
            s.command = kv["command"];
            s.busName = kv["dbus"];
            if (!data.servers.emplace(s.clsid, s).second) p.fail("server listed twice");
        } else {
            // Only the first 40 characters of the record name go into the message.
            p.fail("unknown record \"" + std::string(f[0].substr(0, 40)) + "\"");
        }
    }
    // A file of only comments and blank lines counts as empty rather than damaged.
    return data;
}

// ---------------------------------------------------------------------------------------------------
// File access
// ---------------------------------------------------------------------------------------------------

std::string Registry::defaultPath() {
    // QUILLON_REGISTRY wins when it is non-empty. XDG_DATA_HOME counts only when absolute.
    // Otherwise HOME=/home/u gives /home/u/.local/share/quillon/registry, and /tmp stands in when
    // HOME is unset or empty.
    if (const char* p = std::getenv("QUILLON_REGISTRY"); p && *p) return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/quillon/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/quillon/registry";
}

namespace {

// /a/b gives /a, /a gives /, and a bare name gives . for the current directory.
std::string dirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates missing parents first by recursing on dirOf, each with mode 0700. EEXIST is tolerated
// for a folder that appears between the stat and the mkdir.
void makeDirs(const std::string& dir) {
    if (dir.empty() || dir == "/" || dir == ".") return;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return;
    makeDirs(dirOf(dir));
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) throw RegistryError(dir, 0, std::string("cannot create folder: ") + std::strerror(errno));
}

// A missing file is not an error: exists stays false and the text is empty. Other open or read
// failures throw, EINTR reads are retried, and the read fails once the text passes kMaxFileSize.
std::string readFile(const std::string& path, bool& exists) {
    exists = false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        throw RegistryError(path, 0, std::string("cannot open: ") + std::strerror(errno));
    }
    exists = true;
    std::string out;
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            close(fd);
            throw RegistryError(path, 0, std::string("cannot read: ") + std::strerror(e));
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > kMaxFileSize) {
            close(fd);
            throw RegistryError(path, 0, "file is larger than any registry should be");
        }
    }
    close(fd);
    return out;
}

// Loops because write may accept only part of the data; EINTR is retried, and any other failure
// throws.
void writeAll(int fd, const std::string& data, const std::string& path) {
    std::size_t off = 0;
    while (off < data.size()) {
        const ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw RegistryError(path, 0, std::string("cannot write: ") + std::strerror(errno));
        }
        off += static_cast<std::size_t>(n);
    }
}

// Holds an exclusive flock on a separate .lock file for its lifetime. update replaces the registry
// itself by rename, so a lock on the registry file would sit on an inode that the next writer no
// longer opens.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) throw RegistryError(path, 0, std::string("cannot open lock file: ") + std::strerror(errno));
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int e = errno;
                close(m_fd);
                throw RegistryError(path, 0, std::string("cannot lock: ") + std::strerror(e));
            }
        }
    }
    ~FileLock() {
        flock(m_fd, LOCK_UN);
        close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

// Takes no lock: a missing file reads as empty data, and a damaged one throws from parseRegistry.
RegistryData Registry::read() const {
    bool exists = false;
    const std::string text = readFile(m_path, exists);
    return exists ? parseRegistry(text, m_path) : RegistryData{};
}

void Registry::update(const std::function<void(RegistryData&)>& change) {
    // The folder must exist before the lock file can be created in it.
    makeDirs(dirOf(m_path));
    // The lock spans read, change and write, so two updates cannot both read the old file and lose
    // each other's change.
    FileLock lock(m_path + ".lock");
    RegistryData data = read();
    const std::string before = data.serialize();
    change(data);
    const std::string text = data.serialize();
    // Registering what is already registered (every host start does) writes nothing: no flush to
    // wait for, and the file's time stays that of its last real change.
    if (text == before) return;
    // Never write what could not be read back (an empty identifier, say): the change is refused and
    // the file stays as it was.
    (void)parseRegistry(text, m_path + " (after the change)");
    // The temporary sits beside the target, so rename replaces it within one file system.
    const std::string tmp = m_path + ".tmp." + std::to_string(getpid());
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw RegistryError(tmp, 0, std::string("cannot create: ") + std::strerror(errno));
    try {
        writeAll(fd, text, tmp);
        // Flushed before the rename, so the registry's name never points at unwritten data. On any
        // failure the temporary is closed and removed, and the old file stays.
        if (fsync(fd) != 0) throw RegistryError(tmp, 0, std::string("cannot flush: ") + std::strerror(errno));
    } catch (...) {
        close(fd);
        unlink(tmp.c_str());
        throw;
    }
    close(fd);
    // rename swaps the file in one step, so readers see either the old text or the new, never part
    // of one.
    if (rename(tmp.c_str(), m_path.c_str()) != 0) {
        const int e = errno;
        unlink(tmp.c_str());
        throw RegistryError(m_path, 0, std::string("cannot replace: ") + std::strerror(e));
    }
    // The rename itself must reach the disk too.
    if (const int dfd = open(dirOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

} // namespace plat::com
