/*
 * Implements FileDialogModel, the state behind the open and save dialogs. It holds the current
 * DOS-form folder, the file types parsed from the filter, the chosen type or a typed wildcard
 * pattern, the name and the result. The constructor picks the starting type, folder and name. The
 * listing methods read the folder through fs::dirListing, and openFolder and setType change what
 * those listings show. accept turns the typed name into Stay, Error, AskOverwrite or Done and
 * leaves message() and path() for the caller; confirmOverwrite settles a pending AskOverwrite.
 * Folder and file checks stat the native path.
 */
#include "platform/cdlg/file_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/fs/listing.h"
#include "platform/fs/paths.h"
#include "platform/fs/wildcard.h"

namespace plat::cdlg {

namespace {

// Keeps empty pieces, so n separators give n+1 pieces: "a||b" gives "a", "", "b", and an empty
// text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// Strips spaces only; tabs and other whitespace stay.
std::string trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

struct Status {
    bool exists = false;
    bool folder = false;
};

// A failed stat reports neither existence nor folder.
Status statusOf(const std::string& native)
{
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) return {};
    return {true, S_ISDIR(st.st_mode)};
}

// Uses the folder's own style of separator: a backslash when the folder has one or a drive letter,
// otherwise '/'. For example, "C:" plus "x" gives "C:\x" and "/home" plus "x" gives "/home/x". No
// separator is added when the folder already ends in one.
std::string joinDos(const std::string& folder, std::string_view name)
{
    if (folder.empty()) return std::string(name);
    const char sep = folder.find('\\') != std::string::npos || (folder.size() >= 2 && folder[1] == ':') ? '\\' : '/';
    std::string out = folder;
    if (out.back() != '\\' && out.back() != '/') out.push_back(sep);
    out.append(name);
    return out;
}

bool isAbsolute(std::string_view name)
{
    // A drive letter alone counts, so "C:x" is treated as absolute.
    return (!name.empty() && (name[0] == '\\' || name[0] == '/')) || (name.size() >= 2 && name[1] == ':');
}

bool hasExtension(std::string_view name)
{
    const auto slash = name.find_last_of("\\/");
    const auto base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = base.rfind('.');
    // The dot must be in the last path component and not at its start: ".profile" and "a.b\c" both
    // have no extension.
    return dot != std::string_view::npos && dot > 0;
}

// "[sub]" → "sub", "[-d-]" → "D:", anything else as it is.
std::string itemTarget(std::string_view item)
{
    // A drive item becomes the drive's root, "D:\", which isAbsolute accepts, so openFolder does
    // not join it to the current folder.
    if (item.size() == 5 && item.substr(0, 2) == "[-" && item.substr(3) == "-]")
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(item[2])))) + ":\\";
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']') return std::string(item.substr(1, item.size() - 2));
    return std::string(item);
}

} // namespace

// Reads name|patterns pairs and stops at the first empty name. For example, "Text|*.txt;
// *.doc|All|" gives Text (*.txt, *.doc) and All, which falls back to *.* because its pattern part
// is empty.
std::vector<FileType> parseFilter(std::string_view filter)
{
    std::vector<FileType> types;
    const auto parts = split(filter, '|');
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string name = trim(parts[i]);
        if (name.empty()) break;
        FileType t;
        t.name = name;
        if (i + 1 < parts.size()) {
            for (auto p : split(parts[i + 1], ';')) {
                std::string pattern = trim(p);
                if (!pattern.empty()) t.patterns.push_back(std::move(pattern));
            }
        }
        if (t.patterns.empty()) t.patterns.push_back("*.*");
        types.push_back(std::move(t));
    }
    return types;
}

FileDialogModel::FileDialogModel(FileDialogOptions options) : m_options(std::move(options))
{
    m_types = parseFilter(m_options.filter);
    if (m_types.empty()) m_types.push_back({"All files", {"*.*"}});
    // filterIndex counts from 1; any value outside the list selects the first type.
    m_type = (m_options.filterIndex >= 1 && m_options.filterIndex <= static_cast<int>(m_types.size()))
                 ? m_options.filterIndex - 1
                 : 0;
    // Falls back to the working directory when the initial folder is missing or does not open. If
    // that also fails, the folder stays empty.
    if (m_options.initialFolder.empty() || !changeFolder(m_options.initialFolder)) changeFolder(fs::_getcwd());
    // A preset name that carries a folder opens that folder and keeps only the name.
    std::string preset = m_options.fileName;
    const auto slash = preset.find_last_of("\\/");
    if (slash != std::string::npos) {
        // The folder part is stripped only when it opens; otherwise the whole preset is kept as
        // the name.
        if (changeFolder(preset.substr(0, slash + 1))) preset = preset.substr(slash + 1);
    }
    m_name = preset;
}

bool FileDialogModel::changeFolder(const std::string& text)
{
    const auto native = fs::nativePath(text);
    // On any failure the current folder is left unchanged.
    if (!native || !statusOf(native.path).folder) return false;
    const auto dos = fs::dosPath(native.path);
    if (!dos) return false;
    m_folder = dos.path;
    return true;
}

std::vector<std::string> FileDialogModel::currentPatterns() const
{
    // A typed wildcard pattern overrides the selected type's patterns until setType clears it.
    if (!m_customPattern.empty()) return {m_customPattern};
    return m_types[static_cast<std::size_t>(m_type)].patterns;
}

std::vector<std::string> FileDialogModel::files() const
{
    std::vector<std::string> out;
    for (const auto& pattern : currentPatterns()) {
        for (auto& item : fs::dirListing(joinDos(m_folder, pattern), DDL_READWRITE).items) out.push_back(std::move(item));
    }
    fs::sortNoCase(out);
    // std::unique compares exactly, so after the case-insensitive sort it drops only identical
    // names that several patterns matched.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> FileDialogModel::folders() const
{
    return fs::dirListing(joinDos(m_folder, "*.*"), DDL_DIRECTORY | DDL_EXCLUSIVE).items;
}

std::vector<std::string> FileDialogModel::drives() const
{
    return fs::dirListing("*", DDL_DRIVES | DDL_EXCLUSIVE).items;
}

std::vector<std::string> FileDialogModel::types() const
{
    std::vector<std::string> out;
    for (const auto& t : m_types) out.push_back(t.name);
    return out;
}

bool FileDialogModel::setType(int index)
{
    // An index out of range is refused, and the type and pattern are left unchanged.
    if (index < 0 || index >= static_cast<int>(m_types.size())) return false;
    m_type = index;
    m_customPattern.clear();
    return true;
}

bool FileDialogModel::openFolder(std::string_view item)
{
    const std::string target = itemTarget(item);
    if (target.empty()) return false;
    // Relative targets such as "sub" are joined onto the current folder.
    return changeFolder(isAbsolute(target) ? target : joinDos(m_folder, target));
}

FileDialogModel::Outcome FileDialogModel::accept()
{
    m_message.clear();
    m_path.clear();
    const std::string typed = trim(m_name);
    // A blank name is not an error; the dialog simply stays open.
    if (typed.empty()) return Outcome::Stay;
    // Absolute names and names starting with two backslashes are used as typed; any other name is
    // joined onto the current folder.
    std::string dos = isAbsolute(typed) || typed.rfind("\\\\", 0) == 0 ? typed : joinDos(m_folder, typed);

    // A pattern becomes the list's filter, in whatever folder it names.
    const auto slash = dos.find_last_of("\\/");
    const std::string last = slash == std::string::npos ? dos : dos.substr(slash + 1);
    if (fs::hasWildcards(last)) {
        // A pattern with a folder part must open that folder first. A bare pattern filters the
        // current folder.
        if (slash != std::string::npos && !changeFolder(dos.substr(0, slash + 1))) {
            m_message = dos.substr(0, slash + 1) + "\nPath not found.\nCheck that the path is correct.";
            return Outcome::Error;
        }
        m_customPattern = last;
        m_name = last;
        return Outcome::Stay;
    }

    auto native = fs::nativePath(dos);
    if (!native) {
        m_message = typed + "\nThe file name is not valid.";
        return Outcome::Error;
    }
    Status status = statusOf(native.path);
    // Typing a folder's name enters that folder instead of choosing it as the result.
    if (status.folder) {
        changeFolder(dos);
        m_name.clear();
        return Outcome::Stay;
    }
    // For example, with default extension "txt" a Save of "notes" becomes "notes.txt". An Open
    // keeps "notes" when that file exists.
    if (!m_options.defaultExtension.empty() && !hasExtension(dos) && !(!m_options.save && status.exists)) {
        // Open keeps a name that exists as typed; otherwise the default extension completes it.
        dos += "." + m_options.defaultExtension;
        native = fs::nativePath(dos);
        if (!native) {
            m_message = typed + "\nThe file name is not valid.";
            return Outcome::Error;
        }
        status = statusOf(native.path);
    }
    const auto nativeSlash = native.path.find_last_of('/');
    // A file directly under the root, such as "/a.txt", gets "/" as its folder.
    const std::string nativeFolder = nativeSlash == 0 ? "/" : native.path.substr(0, nativeSlash);
    if (m_options.pathMustExist && !statusOf(nativeFolder).folder) {
        m_message = dos + "\nPath not found.\nCheck that the path is correct.";
        return Outcome::Error;
    }
    // The answer is shown as the user's drives show it, whatever form was typed.
    const auto shown = fs::dosPath(native.path);
    const std::string result = shown ? shown.path : dos;
    // The file-must-exist check applies only to Open, and the overwrite prompt only to Save.
    if (!m_options.save && m_options.fileMustExist && !status.exists) {
        m_message = result + "\nFile not found.\nCheck that the file name is correct.";
        return Outcome::Error;
    }
    if (m_options.save && status.exists && m_options.overwritePrompt) {
        m_pending = result;
        m_message = result + " already exists.\nDo you want to replace it?";
        return Outcome::AskOverwrite;
    }
    m_path = result;
    return Outcome::Done;
}

FileDialogModel::Outcome FileDialogModel::confirmOverwrite(bool replace)
{
    // Without a pending path there is nothing to settle, so the result is Stay.
    if (m_pending.empty()) return Outcome::Stay;
    m_message.clear();
    if (!replace) {
        m_pending.clear();
        return Outcome::Stay;
    }
    m_path = std::move(m_pending);
    m_pending.clear();
    return Outcome::Done;
}

} // namespace plat::cdlg
