// The directory control's window-free rules.

#include "controls/dirlist/dir_lines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/fs/paths.h"

namespace kvdir {

namespace {

// Goes through unsigned char so bytes above 127 reach std::tolower as non-negative values; the
// folding works byte by byte.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool isUnc(std::string_view p) { return p.size() >= 2 && p[0] == '\\' && p[1] == '\\'; }
// Any character before the colon is taken as a drive; the letter itself is not checked.
bool hasDrive(std::string_view p) { return p.size() >= 2 && p[1] == ':'; }

// Length of the root part including its backslash: "C:\" 3, "\\srv\pub\" up to that backslash.
std::size_t rootLength(std::string_view p)
{
    // A share root runs through the backslash after the share name. For "\\srv\pub\x" the server's
    // backslash is at 5 and the share's at 9, so the length is 10, giving "\\srv\pub\".
    if (isUnc(p)) {
        const auto server = p.find('\\', 2);
        // Without a backslash after the server, as in "\\srv", the whole text is root.
        if (server == std::string_view::npos) return p.size();
        const auto share = p.find('\\', server + 1);
        return share == std::string_view::npos ? p.size() : share + 1;
    }
    // "C:\x" gives 3; a drive-relative "C:x" gives 2, which leaves "x" as the rest.
    if (hasDrive(p)) return p.size() >= 3 && p[2] == '\\' ? 3 : 2;
    return !p.empty() && p[0] == '\\' ? 1 : 0;
}

// Compares byte by byte without regard to case. With prefixOnly, only position 0 is tried, which
// makes it a starts-with test. An empty needle matches any hay, including an empty one.
bool containsNoCase(std::string_view hay, std::string_view needle, bool prefixOnly)
{
    if (needle.size() > hay.size()) return false;
    // last is the highest start at which the needle still fits: a hay of 5 and a needle of 2 try
    // starts 0 to 3. The size test above keeps this subtraction from wrapping.
    const std::size_t last = prefixOnly ? 0 : hay.size() - needle.size();
    for (std::size_t at = 0; at <= last; ++at) {
        std::size_t i = 0;
        while (i < needle.size() && lower(hay[at + i]) == lower(needle[i])) ++i;
        if (i == needle.size()) return true;
    }
    return false;
}

int search(const std::vector<std::string>& lines, int foundIndex, std::string_view text, bool prefix, bool withStart)
{
    const int count = static_cast<int>(lines.size());
    if (count == 0) return -1;
    const int start = std::clamp(foundIndex, -1, count - 1);
    // With start -1, every line is tried. Otherwise, count steps end on the start line and count -
    // 1 steps stop before it. With 4 lines and start 2, the prefix search tries 3, 0, 1, 2 and the
    // substring search tries 3, 0, 1.
    const int steps = withStart && start >= 0 ? count : count - (start >= 0 ? 1 : 0);
    for (int k = 1; k <= steps; ++k) {
        const int i = (start + k) % count;
        if (containsNoCase(lines[i], text, prefix)) return i;
    }
    return -1;
}

// A share path stays a share path: the platform would name a share's folder by the drive whose
// root also holds it, and the chain would no longer start at the share. "." and ".." apply to the
// text and never climb above the share; the names take the case the folders have.
PathCheck checkSharePath(std::string text)
{
    PathCheck out;
    // Forward slashes become backslashes first, so the root and the names below it split on one
    // separator.
    std::replace(text.begin(), text.end(), '/', '\\');
    // The caller passes only text with two leading backslashes, so root is never empty and back()
    // has a character to read.
    std::string root = text.substr(0, rootLength(text));
    if (root.back() != '\\') root += '\\';
    const auto server = root.find('\\', 2);
    // Rejects an empty server name, as in "\\\pub" with its backslash at 2, and a lone "\\" with
    // no backslash after the server. It also rejects a missing share: "\\srv" becomes "\\srv\",
    // where the backslash at 5 plus 2 reaches the size 6.
    if (server == 2 || server == std::string::npos || server + 2 >= root.size()) {
        out.error = 76;
        return out;
    }
    // Names are gathered one by one so that ".." can take back the last one. Empty names, from
    // doubled or trailing backslashes, are skipped, so "a\\b\" gives {a, b}.
    std::vector<std::string> parts;
    std::string_view rest = std::string_view(text).substr(std::min(text.size(), rootLength(text)));
    while (!rest.empty()) {
        const auto cut = rest.find('\\');
        const std::string_view part = rest.substr(0, cut);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    std::string p = root;
    // The root already ends in a backslash, so the names are joined by single ones: root
    // "\\srv\pub\" with {a, b} gives "\\srv\pub\a\b".
    for (std::size_t i = 0; i < parts.size(); ++i) p += (i ? "\\" : "") + parts[i];
    // The limit is tested after ".." has shortened the text, so a long text that resolves to a
    // short path is accepted.
    if (p.size() > kMaxPath) {
        out.error = 380;
        return out;
    }
    const plat::fs::PathResult native = plat::fs::nativePath(p);
    std::error_code ec;
    // The error_code overload makes an unreadable path count as not a directory instead of
    // throwing.
    if (!native || !std::filesystem::is_directory(native.path, ec)) {
        out.error = 76;
        return out;
    }
    // The folders' own names, from the end of the native path.
    std::filesystem::path walk(native.path);
    // Each name, last first, is set against the native path's components counted from its end,
    // moving up one parent per step. Trailing separators are stepped over first, so an empty
    // filename never stands in for a name.
    for (std::size_t i = parts.size(); i-- > 0;) {
        while (walk.has_relative_path() && walk.filename().empty()) walk = walk.parent_path();
        const std::string name = walk.filename().string();
        // A prefix match of equal length is a case-insensitive equality, so only the case of a
        // typed name changes. "docs" becomes "Docs" when the folder is named that way; any other
        // name stays as typed.
        if (!name.empty() && containsNoCase(name, parts[i], true) && name.size() == parts[i].size()) parts[i] = name;
        walk = walk.parent_path();
    }
    p = root;
    for (std::size_t i = 0; i < parts.size(); ++i) p += (i ? "\\" : "") + parts[i];
    out.path = std::move(p);
    return out;
}

} // namespace

std::string cleanPathText(std::string value)
{
    // "c:[label]" keeps its first two characters and becomes "c:\".
    if (value.size() >= 3 && value[2] == '[') return value.substr(0, 2) + "\\";
    // "c: [label]" is cut to "c: " and its blank becomes the backslash. A third character other
    // than a blank stays, so "abc[x]" gives "abc".
    if (value.size() >= 4 && value[3] == '[') {
        value.resize(3);
        // The drive list's "c: [label]": the blank before the bracket is no part of a path.
        if (value[2] == ' ') value[2] = '\\';
        return value;
    }
    if (value.size() == 2 && value[1] == ':') return value + "\\";
    return value;
}

PathCheck checkPath(std::string_view value)
{
    PathCheck out;
    // The current directory is used as the platform returns it, without the drive-list cleaning.
    std::string text = value.empty() ? plat::fs::_getcwd() : cleanPathText(std::string(value));
    if (text.empty()) {
        out.error = 76;
        return out;
    }
    // This is an early limit on the raw text. The resolved form is tested again below, because "."
    // and ".." change its length.
    if (text.size() > kMaxPath) {
        out.error = 380;
        return out;
    }
    if (isUnc(text)) return checkSharePath(text);
    // Everything else, relative text included, is turned into a native path first; a failed
    // conversion counts as no such directory.
    const plat::fs::PathResult native = plat::fs::nativePath(text);
    if (!native) {
        out.error = 76;
        return out;
    }
    // A native path is taken as it stands; its "." and ".." are applied here.
    std::string normal = std::filesystem::path(native.path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    plat::fs::PathResult dos = plat::fs::dosPath(normal);
    // A folder no drive or share holds cannot be shown as a chain from a root.
    if (!dos || !(hasDrive(dos.path) || isUnc(dos.path))) {
        out.error = 76;
        return out;
    }
    // Trailing backslashes are cut back to the root: "C:\a\\" gives "C:\a", while "C:\" keeps its
    // own backslash.
    std::string p = dos.path;
    while (p.size() > rootLength(p) && p.back() == '\\') p.pop_back();
    // A share root such as "\\srv\pub" gets its closing backslash, matching what rootOf shows.
    if (isUnc(p) && rootLength(p) == p.size() && p.back() != '\\') p += '\\';
    if (hasDrive(p) && p.size() == 2) p += '\\';
    if (p.size() > kMaxPath) {
        out.error = 380;
        return out;
    }
    // The existence test, and a folder: a file is no directory to show.
    const plat::fs::PathResult again = plat::fs::nativePath(p);
    std::error_code ec;
    if (!again || !std::filesystem::is_directory(again.path, ec)) {
        out.error = 76;
        return out;
    }
    // path is set only on success; every failure returns it empty with a non-zero error.
    out.path = std::move(p);
    return out;
}

std::string rootOf(std::string_view path, std::string_view currentDrive)
{
    if (isUnc(path)) {
        std::string root(path.substr(0, rootLength(path)));
        if (root.back() != '\\') root += '\\';
        return root;
    }
    // This takes two characters plus a backslash, so "C:\A" and the drive-relative "C:A" both give
    // "C:\".
    if (hasDrive(path)) return std::string(path.substr(0, 2)) + "\\";
    // With no drive or share, "\A" or "A" is shown under currentDrive, which is "C:" by default.
    return std::string(currentDrive) + "\\";
}

int depthOf(std::string_view path)
{
    if (path.empty()) return 0;
    std::size_t from = rootLength(path);
    if (isUnc(path) && (from == path.size() && path.back() != '\\')) return 1; // "\\srv\pub"
    // The root is level 1, and each backslash after it closes one more level. A last name without
    // a backslash adds its own level. For "C:\A\B", the rest "A\B" holds one backslash, so the
    // depth is 1 + 1 + 1 = 3; "C:\A\" gives 2 and "C:\" gives 1.
    int depth = 1;
    const std::string_view rest = path.substr(from);
    depth += static_cast<int>(std::count(rest.begin(), rest.end(), '\\'));
    if (!rest.empty() && rest.back() != '\\') ++depth;
    return depth;
}

std::string listingSpec(std::string_view path)
{
    std::string spec(path);
    // "C:\" gives "C:\*.*", "C:\A" gives "C:\A\*.*", and an empty path gives "\*.*".
    if (spec.empty() || spec.back() != '\\') spec += '\\';
    return spec + "*.*";
}

std::string applyCase(std::string text, int caseMode)
{
    if (caseMode == 1)
        for (char& c : text) c = lower(c);
    else if (caseMode == 2)
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int pictureOf(int index, int depth)
{
    if (index < depth - 1) return 2;
    if (index == depth - 1) return 4;
    return 0;
}

std::vector<DirLine> buildLines(std::string_view path, const std::vector<std::string>& listing, int caseMode,
                                std::string_view currentDrive)
{
    std::vector<DirLine> lines;
    if (path.empty()) return lines;
    const int depth = depthOf(path);
    // The root line comes first, so chain line i stands at level i + 1 as depthOf counts them.
    std::vector<std::string> texts{rootOf(path, currentDrive)};
    std::string_view rest = path.substr(std::min(rootLength(path), path.size()));
    while (!rest.empty()) {
        const auto cut = rest.find('\\');
        const std::string_view part = rest.substr(0, cut);
        if (!part.empty()) texts.emplace_back(part);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    for (const std::string& item : listing) {
        // Only bracketed items holding at least one character are subdirectories; plain file names
        // fall out here.
        if (item.size() < 3 || item.front() != '[' || item.back() != ']') continue;
        std::string name = item.substr(1, item.size() - 2);
        if (name == "." || name == "..") continue;
        // Drive items "[-c-]" belong to the drive list, not to a folder's levels.
        if (name.size() == 3 && name[0] == '-' && name[2] == '-') continue;
        texts.push_back(std::move(name));
    }
    // The picture depends only on the position, so the chain lines have to stay before the
    // subdirectories for pictureOf's ranges to fit.
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines.push_back({applyCase(std::move(texts[i]), caseMode), pictureOf(static_cast<int>(i), depth)});
    return lines;
}

std::string pathOfLine(const std::vector<std::string>& lines, int depth, int index)
{
    if (index < 0 || index >= static_cast<int>(lines.size())) return {};
    std::string path;
    // A chain line is preceded by the lines above it, and a subdirectory line by the whole chain.
    // With lines {"C:\", "A", "B", "x"} and depth 3, index 3 gives "C:\A\B\x", index 1 gives
    // "C:\A" and index 0 gives "C:\".
    const int upTo = std::min(depth, index);
    for (int i = 0; i < upTo; ++i) {
        path += lines[i];
        if (path.back() != '\\') path += '\\';
    }
    return path + lines[index];
}

int findPrefix(const std::vector<std::string>& lines, int foundIndex, std::string_view text)
{
    // Because the start line is included, a search repeated with the same text stays on its one
    // match when no other line has it.
    return search(lines, foundIndex, text, true, true);
}

int findContaining(const std::vector<std::string>& lines, int foundIndex, std::string_view text)
{
    // Skipping the start line lets repeated searches step from one match to the next.
    return search(lines, foundIndex, text, false, false);
}

int indentOf(int index, int depth) { return 6 * (index < depth ? index : depth); }

int horizontalExtent(int averageCharWidth, int longestText, int depth, int pictureWidth)
{
    // This is the longest text, the deepest indent and the picture plus a quarter of its width, in
    // integer arithmetic. For example, 7 x 20 + 3 x 6 + 16 x 5 / 4 = 140 + 18 + 20 = 178.
    return averageCharWidth * longestText + depth * 6 + pictureWidth * 5 / 4;
}

int itemHeight(int textHeight, int pictureHeight, int bevelSizeInner)
{
    // A text height of 13, a picture height of 16 and an inner bevel of 2 give 16 + 4 = 20.
    return std::max(textHeight, pictureHeight) + 2 * bevelSizeInner;
}

std::uint32_t textColourOf(const LineColours& c)
{
    // A line counts as default when its colour is the control's TextColor. Any other colour
    // survives disabling and selection.
    const bool isDefault = c.own == c.textColor;
    // A disabled default line turns grey before focus or selection is looked at.
    if (!c.enabled && isDefault) {
        // Grey text that stays readable: the light grey, the darker one on a background of the
        // system's grey-text colour, and never the very colour of the background.
        std::uint32_t grey = 0xC0C0C0;
        if (c.background == c.grayText) grey = c.grayText == 0x808080 ? 0xC0C0C0 : 0x808080;
        // On a background of 0xC0C0C0 with grayText 0x808080, the rule above does not apply, and
        // this line switches to 0x808080.
        if (grey == c.background) grey = grey == 0xC0C0C0 ? 0x808080 : 0xC0C0C0;
        return grey;
    }
    // The focus colour needs a non-zero FocusColor, a focused control and the current line. That
    // line must also be selected or be the line that last showed the colour.
    if (c.focusColor != 0 && c.hasFocus && c.isCurrent && (c.selected || c.isFocusColourLine)) return c.focusColor;
    // HighColor replaces only the default colour; a line with its own colour keeps it when
    // selected.
    if (c.selected && isDefault) return c.highColor;
    return c.own;
}

} // namespace kvdir
