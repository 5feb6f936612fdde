/*
 * Builds the drive-letter map and resolves UNC names to native paths, rereading the environment on
 * every call. C maps to "/" and QUILLON_DRIVES adds or overrides letters. A connection source
 * installed by setConnectionSource supplies further letters, whose roots come from resolveUnc.
 * resolveUnc matches a UNC name against QUILLON_SHARES and network mounts and keeps the longest
 * matching prefix. Only the source is shared state, and a mutex guards it.
 */
#include "platform/fs/drives.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/fs/mounts.h"
#include "platform/fs/wildcard.h"

namespace plat::fs {

namespace {

std::mutex& sourceMutex()
{
    static std::mutex m;
    return m;
}

ConnectionSource& connectionSource()
{
    static ConnectionSource s;
    return s;
}

// ASCII only; any other byte passes through unchanged.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string trimTrailingSlashes(std::string p)
{
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Splits on ';', trims spaces only, and drops empty parts: " A=/x ; ;B=/y" gives "A=/x" and
// "B=/y". The views point into text, which must outlive them.
std::vector<std::string_view> splitEntries(std::string_view text)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto semi = text.find(';');
        auto part = text.substr(0, semi);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) out.push_back(part);
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    return out;
}

// Configured letters: C=/ first, then QUILLON_DRIVES in order (a later entry for a letter wins).
std::vector<Drive> configuredDrives()
{
    std::vector<Drive> drives;
    // An existing letter keeps its position and only its root changes; a new letter is appended.
    auto put = [&](char letter, std::string root) {
        for (auto& d : drives) {
            if (d.letter == letter) {
                d.root = std::move(root);
                return;
            }
        }
        Drive d;
        d.letter = letter;
        d.root = std::move(root);
        drives.push_back(std::move(d));
    };
    put('C', "/");
    if (const char* env = std::getenv("QUILLON_DRIVES")) {
        for (auto entry : splitEntries(env)) {
            const char letter = entry.empty() ? 0 : upper(entry[0]);
            // The letter is matched case-insensitively and the root must be absolute, as in
            // "d=/srv/data/".
            const bool ok = entry.size() >= 3 && letter >= 'A' && letter <= 'Z' && entry[1] == '=' && entry[2] == '/' &&
                            entry.find('\0') == std::string_view::npos;
            if (!ok) {
                reportBadConfiguration("QUILLON_DRIVES", entry);
                continue;
            }
            // substr(2) keeps the leading '/', so "d=/srv/data/" maps D to "/srv/data".
            put(letter, trimTrailingSlashes(std::string(entry.substr(2))));
        }
    }
    return drives;
}

// True when `path` starts with the UNC `prefix` at a backslash boundary, ignoring case.
bool uncPrefix(std::string_view path, std::string_view prefix)
{
    if (path.size() < prefix.size() || !equalNoCase(path.substr(0, prefix.size()), prefix)) return false;
    // The backslash boundary keeps prefix "\\\\srv\\share" from matching "\\\\srv\\shares".
    return path.size() == prefix.size() || path[prefix.size()] == '\\';
}

std::string normaliseUnc(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), '/', '\\');
    while (out.size() > 2 && out.back() == '\\') out.pop_back();
    return out;
}

bool looksLikeUnc(std::string_view s)
{
    // Needs "\\\\", a non-empty server, a backslash and at least one more character; "\\\\a\\b" is
    // the shortest accepted.
    if (s.size() < 5 || s[0] != '\\' || s[1] != '\\') return false;
    const auto slash = s.find('\\', 2);
    return slash != std::string_view::npos && slash > 2 && slash + 1 < s.size();
}

} // namespace

void reportBadConfiguration(std::string_view what, std::string_view entry)
{
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard lock(m);
    std::string key = std::string(what) + "\n" + std::string(entry);
    // After the clear, entries reported earlier can be printed again.
    if (reported.size() >= 256) reported.clear(); // a long run of distinct bad texts must not grow memory
    if (!reported.insert(key).second) return;
    std::fprintf(stderr, "quillon: %.*s: skipping bad entry \"%.*s\"\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(entry.size()), entry.data());
}

void setConnectionSource(ConnectionSource source)
{
    std::lock_guard lock(sourceMutex());
    connectionSource() = std::move(source);
}

std::vector<Drive> driveMap()
{
    std::vector<Drive> drives = configuredDrives();
    // The source is copied under the lock and called outside it, so the lock is not held while it
    // runs.
    ConnectionSource source;
    {
        std::lock_guard lock(sourceMutex());
        source = connectionSource();
    }
    if (source) {
        for (const auto& c : source()) {
            const char letter = upper(c.letter);
            if (letter < 'A' || letter > 'Z') continue;
            // Configured letters win over connections. Among connections for one letter, the first
            // one is kept.
            if (std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.letter == letter; })) continue;
            Drive d;
            d.letter = letter;
            d.connected = true;
            d.remoteName = c.remoteName;
            // A connection whose name does not resolve gets an empty root.
            d.root = resolveUnc(c.remoteName).value_or(std::string());
            drives.push_back(std::move(d));
        }
    }
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return drives;
}

std::optional<Drive> findDrive(char letter)
{
    letter = upper(letter);
    // Each lookup rebuilds the whole map, calling the connection source again.
    for (auto& d : driveMap()) {
        if (d.letter == letter) return d;
    }
    return std::nullopt;
}

bool isConfiguredLetter(char letter)
{
    letter = upper(letter);
    // Only C and QUILLON_DRIVES count here, never connected letters.
    for (const auto& d : configuredDrives()) {
        if (d.letter == letter) return true;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> configuredShares()
{
    std::vector<std::pair<std::string, std::string>> shares;
    const char* env = std::getenv("QUILLON_SHARES");
    if (!env) return shares;
    for (auto entry : splitEntries(env)) {
        const auto eq = entry.find('=');
        // looksLikeUnc runs on the raw text, so a share name must be written with backslashes;
        // slashes are converted only after this check.
        const bool ok = eq != std::string_view::npos && looksLikeUnc(entry.substr(0, eq)) && eq + 1 < entry.size() &&
                        entry[eq + 1] == '/';
        if (!ok) {
            reportBadConfiguration("QUILLON_SHARES", entry);
            continue;
        }
        shares.emplace_back(normaliseUnc(entry.substr(0, eq)), trimTrailingSlashes(std::string(entry.substr(eq + 1))));
    }
    return shares;
}

std::optional<std::string> resolveUnc(std::string_view uncText)
{
    const std::string unc = normaliseUnc(uncText);
    if (!looksLikeUnc(unc)) return std::nullopt;
    std::string bestName, bestRoot;
    auto consider = [&](const std::string& name, const std::string& root) {
        // On equal length the first name seen stays, so configured shares win over mounts.
        if (name.empty() || !uncPrefix(unc, name)) return;
        if (name.size() > bestName.size()) {
            bestName = name;
            bestRoot = root;
        }
    };
    for (const auto& [name, root] : configuredShares()) consider(name, root);
    const MountTable mounts = MountTable::current();
    for (const auto& m : mounts.entries()) {
        if (isNetworkFileSystem(m.fsType)) consider(uncNameOfMount(m), m.mountPoint);
    }
    if (bestName.empty()) return std::nullopt;
    std::string native = bestRoot;
    // Example: unc "\\\\srv\\share\\dir\\f.txt" with name "\\\\srv\\share" and root "/mnt/s" gives
    // "/mnt/s/dir/f.txt".
    std::string_view rest = std::string_view(unc).substr(bestName.size());
    for (char c : rest) native.push_back(c == '\\' ? '/' : c);
    if (native.size() > 1 && native.back() == '/') native.pop_back();
    // With root "/" the join gives "//dir", which becomes "/dir".
    if (native.rfind("//", 0) == 0) native.erase(0, 1);
    return native;
}

} // namespace plat::fs
