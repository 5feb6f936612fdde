/*
 * Keeps the per-user connection table as a text file of letter, UNC name and user, read under a
 * shared flock and rewritten under an exclusive one. WNetAddConnection and WNetCancelConnection
 * take the exclusive lock, read the whole table, change the vector and write it back through a
 * temporary file that is renamed over the table. readConnections and the two Get functions read
 * under the shared lock. Parsing checks each line with the same helpers that Add applies to its
 * input, so entries that Add writes parse back unchanged. A static initialiser makes the table the
 * drive map's source of connected letters.
 */
#include "platform/net/connections.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/fs/drives.h"
#include "platform/fs/errors.h"
#include "platform/fs/mounts.h"
#include "platform/sys/user_info.h"

namespace plat::net {

namespace {

// Accepts exactly a letter and a colon and folds lower case to upper, so "f:" gives 'F'. "1:",
// "F:\" and "FF" fail. `letter` is written even when the name is rejected.
bool parseLocalName(std::string_view name, char& letter)
{
    if (name.size() != 2 || name[1] != ':') return false;
    letter = name[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    return letter >= 'A' && letter <= 'Z';
}

// Needs "\\", a server name of at least one character, a backslash and at least one character
// after it. The shortest accepted form is five characters, such as "\\s\x". "\\\x" fails because
// the slash found sits at index 2.
bool looksLikeUnc(std::string_view s)
{
    if (s.size() < 5 || s[0] != '\\' || s[1] != '\\') return false;
    const auto slash = s.find('\\', 2);
    return slash != std::string_view::npos && slash > 2 && slash + 1 < s.size();
}

// "//srv/share/" becomes "\\srv\share". The size > 2 bound stops the trimming from eating the
// leading "\\".
std::string normaliseRemote(std::string_view s)
{
    std::string out(s);
    std::replace(out.begin(), out.end(), '/', '\\');
    while (out.size() > 2 && out.back() == '\\') out.pop_back();
    return out;
}

// Tab and line ends are the table's separators, so a name containing them would split into extra
// fields or lines.
bool textIsClean(std::string_view s)
{
    return std::none_of(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == '\0'; });
}

// Holds the table's lock file locked for as long as it lives.
class TableLock {
public:
    // Creates the config folders first so that the lock file can be opened. flock is retried when
    // a signal interrupts it. If the open fails, ok() reports false and no lock is held.
    explicit TableLock(bool exclusive)
    {
        const std::string dir = sys::appConfigDir();
        makeFolders(dir);
        m_fd = ::open((dir + "/connections.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            while (::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
        }
    }
    ~TableLock()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

private:
    // Runs mkdir on each prefix that ends before a '/' and on the whole path. Starting at 1 skips
    // the empty prefix of an absolute path. Folders that already exist make mkdir fail, and that
    // is ignored.
    static void makeFolders(const std::string& dir)
    {
        for (std::size_t i = 1; i <= dir.size(); ++i) {
            if (i == dir.size() || dir[i] == '/') ::mkdir(dir.substr(0, i).c_str(), 0700);
        }
    }
    int m_fd = -1;
};

// The caller must hold a TableLock. A missing table file reads as an empty table.
std::vector<ConnectionEntry> readUnlocked()
{
    std::ifstream in(connectionTablePath());
    if (!in) return {};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseConnectionTable(buffer.str());
}

// Write beside, flush, rename: a crash leaves the old table or the new one, never half of one.
bool writeUnlocked(const std::vector<ConnectionEntry>& entries)
{
    const std::string path = connectionTablePath();
    // The pid suffix gives each process its own temporary file. rename then swaps the new table in
    // as one step.
    const std::string temp = path + ".new." + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = formatConnectionTable(entries);
    std::size_t done = 0;
    // Short writes resume from `done`. A write that fails for any reason other than EINTR, or that
    // returns 0, ends the loop, and the size check below then fails.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // fsync comes before rename, so a renamed table already has its contents on disk.
    const bool written = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Whether this process holds a file open at or below `folder`.
bool hasOpenFilesUnder(const std::string& shareRoot)
{
    // Open files are listed by their real paths, so the share's folder is compared as one too.
    char real[PATH_MAX];
    // A share folder that cannot be resolved counts as having no open files.
    if (shareRoot.empty() || !::realpath(shareRoot.c_str(), real)) return false;
    const std::string folder = real;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return false;
    bool found = false;
    // The directory stream's own descriptor appears in the listing and is skipped.
    const int own = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        if (std::atoi(e->d_name) == own) continue;
        char target[PATH_MAX];
        // sizeof target - 1 leaves room for the terminator that readlinkat does not write.
        const ssize_t n = ::readlinkat(own, e->d_name, target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        struct stat st {};
        // Only files and folders count; pipes, sockets and devices are no open files on a share.
        if (target[0] != '/' || ::stat(target, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) continue;
        if (fs::isUnderFolder(target, folder)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::vector<fs::Connection> connectedLetters()
{
    std::vector<fs::Connection> out;
    // Drops the user field and keeps the letter and remote name for the drive map.
    for (const auto& e : readConnections()) out.push_back({e.letter, e.remoteName});
    return out;
}

// Connected letters join the drive map of every process that has the network layer.
[[maybe_unused]] const bool g_registered = [] {
    // Runs during static initialisation of any program linked with this file.
    fs::setConnectionSource(connectedLetters);
    return true;
}();

} // namespace

// Lines end at LF, with an optional CR stripped. Blank lines are skipped without a report. For
// "f:\t\\srv\share\tu" the result is letter F, remote "\\srv\share" and user "u". A third tab
// leaves a tab in the user field, which fails textIsClean. For a duplicate letter the first line
// wins.
std::vector<ConnectionEntry> parseConnectionTable(std::string_view text)
{
    std::vector<ConnectionEntry> out;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        ConnectionEntry e;
        bool ok = tab2 != std::string_view::npos && parseLocalName(line.substr(0, tab1), e.letter);
        if (ok) {
            e.remoteName = std::string(line.substr(tab1 + 1, tab2 - tab1 - 1));
            e.user = std::string(line.substr(tab2 + 1));
            ok = looksLikeUnc(e.remoteName) && textIsClean(e.remoteName) && textIsClean(e.user) &&
                 std::none_of(out.begin(), out.end(), [&](const ConnectionEntry& o) { return o.letter == e.letter; });
        }
        if (!ok) {
            fs::reportBadConfiguration(connectionTablePath(), line);
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Writes lines in the vector's order. Each line ends in LF, including the last.
std::string formatConnectionTable(const std::vector<ConnectionEntry>& entries)
{
    std::string text;
    for (const auto& e : entries) {
        text += e.letter;
        text += ":\t" + e.remoteName + "\t" + e.user + "\n";
    }
    return text;
}

std::string connectionTablePath() { return sys::appConfigDir() + "/connections"; }

// Takes the shared lock so that a writer's rename cannot interleave with the read.
std::vector<ConnectionEntry> readConnections()
{
    // No lock file yet means no table yet: reading must not create folders as a side effect.
    if (::access(connectionTablePath().c_str(), F_OK) != 0) return {};
    TableLock lock(false);
    return readUnlocked();
}

// Name checks run before any lock is taken. The letter is checked again after reading under the
// exclusive lock, because another process may have connected it since. Entries are kept sorted by
// letter. A user name containing separators is stored as "user".
DWORD WNetAddConnection(std::string_view remoteName, std::string_view /*password*/, std::string_view localName)
{
    char letter = 0;
    if (!parseLocalName(localName, letter)) return ERROR_BAD_DEVICE;
    const std::string remote = normaliseRemote(remoteName);
    if (!looksLikeUnc(remote) || !textIsClean(remote)) return ERROR_BAD_NET_NAME;
    if (fs::isConfiguredLetter(letter)) return ERROR_ALREADY_ASSIGNED;
    TableLock lock(true);
    if (!lock.ok()) return ERROR_ACCESS_DENIED;
    auto entries = readUnlocked();
    if (std::any_of(entries.begin(), entries.end(), [&](const ConnectionEntry& e) { return e.letter == letter; }))
        return ERROR_ALREADY_ASSIGNED;
    if (!fs::resolveUnc(remote)) return ERROR_BAD_NET_NAME;
    std::string user = sys::userName();
    if (!textIsClean(user)) user = "user";
    entries.push_back({letter, remote, user});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.letter < b.letter; });
    return writeUnlocked(entries) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

DWORD WNetCancelConnection(std::string_view localName, bool force)
{
    char letter = 0;
    if (!parseLocalName(localName, letter)) return ERROR_BAD_DEVICE;
    TableLock lock(true);
    if (!lock.ok()) return ERROR_ACCESS_DENIED;
    auto entries = readUnlocked();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const ConnectionEntry& e) { return e.letter == letter; });
    if (it == entries.end()) return ERROR_NOT_CONNECTED;
    if (!force) {
        // When the share no longer resolves, the open-files check is skipped and the entry is
        // removed anyway.
        const auto root = fs::resolveUnc(it->remoteName);
        if (root && hasOpenFilesUnder(*root)) return ERROR_OPEN_FILES;
    }
    entries.erase(it);
    return writeUnlocked(entries) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

DWORD WNetGetConnection(std::string_view localName, std::string& remoteName)
{
    remoteName.clear();
    char letter = 0;
    if (!parseLocalName(localName, letter)) return ERROR_BAD_DEVICE;
    // Reads through readConnections, so the table is read under the shared lock, and a missing
    // table gives ERROR_NOT_CONNECTED.
    for (const auto& e : readConnections()) {
        if (e.letter == letter) {
            remoteName = e.remoteName;
            return ERROR_SUCCESS;
        }
    }
    return ERROR_NOT_CONNECTED;
}

DWORD WNetGetUser(std::string_view localName, std::string& userName)
{
    userName.clear();
    // An empty name answers from the current user without touching the table.
    if (localName.empty()) {
        userName = sys::userName();
        return ERROR_SUCCESS;
    }
    char letter = 0;
    if (!parseLocalName(localName, letter)) return ERROR_BAD_DEVICE;
    for (const auto& e : readConnections()) {
        if (e.letter == letter) {
            userName = e.user;
            return ERROR_SUCCESS;
        }
    }
    return ERROR_NOT_CONNECTED;
}

} // namespace plat::net
