#pragma once
// The directory control's window-free rules: cleaning and checking a new `Path`, its depth and
// root, the chain and subdirectory lines with their built-in pictures, the path a double-click
// leads to, the searches and the geometry. The control feeds them the platform's listing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvdir {

// The longest `Path` taken (the platform's path limit), on the cleaned, absolute form.
constexpr std::size_t kMaxPath = 260;

// Step one of taking a new `Path`: a drive list's text "c: [label]" or "c:[label]" becomes the
// drive's root, a bare "c:" gets its backslash. Anything else is returned as it is.
std::string cleanPathText(std::string value);

struct PathCheck {
    std::string path; // absolute DOS path ("C:\home\ann", "\\srv\pub\x"), no trailing backslash but at a root
    int error = 0;    // 0, 380 (longer than kMaxPath) or 76 (no such directory, or a file)
};
// Cleans, resolves (native and relative text accepted, "." and ".." applied) and checks a value.
// An empty value takes the process's current directory.
PathCheck checkPath(std::string_view value);

// The root line: "C:\" or "\\srv\pub\"; for a path without a drive, `currentDrive` ("C:") and "\".
std::string rootOf(std::string_view path, std::string_view currentDrive = "C:");
// Number of directory levels below and including the root (C:\ is 1, C:\A\B is 3).
int depthOf(std::string_view path);
// What the list box is asked to list: the path, a backslash unless present, and "*.*".
std::string listingSpec(std::string_view path);

// Case 1 lower, 2 upper, else unchanged.
std::string applyCase(std::string text, int caseMode);

struct DirLine {
    std::string text;
    int picture = 0; // built-in normal picture: 0 closed, 2 open ancestor, 4 current; selected is +1
};
// The built-in picture pair of line `index` at `depth`.
int pictureOf(int index, int depth);
// The chain from the root to `path`, then the subdirectories the listing gave ("[name]" items; "."
// and ".." and anything unbracketed are left out), `Case` applied to every line.
std::vector<DirLine> buildLines(std::string_view path, const std::vector<std::string>& listing, int caseMode,
                                std::string_view currentDrive = "C:");

// The path double-clicking line `index` leads to: lines 0 .. min(depth, index) - 1, each ending in a
// backslash, then the line's own text.
std::string pathOfLine(const std::vector<std::string>& lines, int depth, int index);

// The next line after `foundIndex` that begins with / contains `text` (ASCII case-insensitive),
// wrapping once; -1 when none. `foundIndex` is first limited to -1 .. count - 1. A prefix search
// ends with the start line itself, as the list box's own search does; the substring search skips it.
int findPrefix(const std::vector<std::string>& lines, int foundIndex, std::string_view text);
int findContaining(const std::vector<std::string>& lines, int foundIndex, std::string_view text);

// Indent of a line in pixels: 6 per level, subdirectories one level below the current directory.
int indentOf(int index, int depth);
// Horizontal scroll extent for the longest line.
int horizontalExtent(int averageCharWidth, int longestText, int depth, int pictureWidth);
// Item height: the text height, at least the picture height, and the inner bevel on both sides.
int itemHeight(int textHeight, int pictureHeight, int bevelSizeInner);

// What decides a line's text colour (translated RGB values).
struct LineColours {
    bool selected = false;
    std::uint32_t own = 0;          // the line's own colour
    std::uint32_t textColor = 0;    // the control's TextColor: "the default"
    std::uint32_t highColor = 0;
    std::uint32_t focusColor = 0;   // 0 for none
    bool hasFocus = false;
    bool isCurrent = false;
    bool isFocusColourLine = false; // the line that last showed the focus colour
    bool enabled = true;
    std::uint32_t background = 0;   // ShadowColor for a selected line, FillColor otherwise
    std::uint32_t grayText = 0x808080;
};
// The colour a line's text is drawn in.
std::uint32_t textColourOf(const LineColours& c);

} // namespace kvdir
