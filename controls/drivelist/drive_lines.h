#pragma once
// The drive list's window-free rules: which drives become lines and how they read, the heights the
// control and its drop-down take, the key rules and the drop-down matching of EnumChildProc. Drives
// come through a DriveSource, so tests can offer kinds the machine does not have.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kvdrive {

using plat::UINT;

// The kinds GetDriveType reports.
constexpr UINT DRIVE_UNKNOWN = 0, DRIVE_NO_ROOT_DIR = 1, DRIVE_REMOVABLE = 2, DRIVE_FIXED = 3, DRIVE_REMOTE = 4,
               DRIVE_CDROM = 5, DRIVE_RAMDISK = 6;

class DriveSource {
public:
    virtual ~DriveSource() = default;
    // The combo box's drive items, "[-c-]" each, in letter order.
    virtual std::vector<std::string> listing() = 0;
    // By root "c:\".
    virtual UINT driveType(const std::string& root) = 0;
    // False when the drive is not ready.
    virtual bool volumeLabel(const std::string& root, std::string& label) = 0;
    // By local name "c:"; false when the connection's name cannot be had.
    virtual bool networkName(const std::string& localName, std::string& name) = 0;
    // 1 for A: … 26 for Z:, 0 when the current folder lies on no lettered drive.
    virtual int currentDrive() = 0;
};

// The platform's drive map, kinds, labels and connection table.
std::unique_ptr<DriveSource> platformDriveSource();

// Which kinds are shown (the Drive… properties).
struct KindFilter {
    bool removable = true, fixed = true, remote = true, cdRom = true, ramDisk = true;
    bool shows(UINT kind) const;
};

struct DriveLine {
    std::string text;   // "c: [label]", after Case
    UINT kind = DRIVE_UNKNOWN;
    int picture = -1;   // built-in normal picture (0, 2, 4, 6, 8), its selected look next; -1 none
};

struct DriveFill {
    std::vector<DriveLine> lines;
    int selected = -1;  // the current drive's line, else 0; -1 with no lines
};

// Case 1 lower, 2 upper, else unchanged (ASCII: drive letters and the labels the mount table gives).
std::string applyCase(std::string text, int caseMode);

// The lines for the listing, filtered by kind, with suffixes and pictures.
DriveFill fillDrives(DriveSource& source, const KindFilter& filter, int caseMode);

// `Drive` read from a line: its first two characters and a backslash; empty for no line.
std::string driveOfLine(const std::string& text);
// The first line beginning with the value's first character, case-insensitive; -1 for none or "".
int findDriveLine(const std::vector<DriveLine>& lines, const std::string& value);

// Item height: the larger of the text and picture heights, the inner bevel on both sides, plus 2.
int itemHeight(int textHeight, int pictureHeight, int bevelSizeInner);
// The height of min(count, maxDrop) lines, never less than one line, so a list filtered to nothing
// keeps a usable height. Serves the control after a fill and its drop-down list.
int linesHeight(int itemHeight, int count, int maxDrop);
// The design-mode height: one line and the border twice, at least 22 pixels.
int designHeight(int itemHeight, int cyBorder);

// Arrow keys: the index the current one moves to (up stops at 0, down at the last line; left and
// right keep it). -1 stays -1 for an empty list.
int arrowTarget(int current, int count, UINT vk);
// After Page Down: index + maxDrop + 1, at most the last line.
int pageDownTarget(int index, int maxDrop, int count);

// Escape characters in a row: the first of each pair is swallowed, the second reaches the combo box.
// One counter serves the whole module, as the original process-wide one did.
class EscapeCounter {
public:
    bool passEscape() { return (++count_ % 2) == 0; }
    void otherCharacter() { count_ = 0; }
private:
    unsigned count_ = 0;
};
EscapeCounter& moduleEscapeCounter();

// The selection the control knows, and which of Click and Change each way of changing it fires.
// Programmatic selection sends the combo box no selection-change notification and updates the
// remembered index itself, so every change fires Change exactly once.
class DriveSelection {
public:
    enum Event { Click = 1, Change = 2 };
    // The list was filled: `selected` is selected and remembered, nothing fires.
    void filled(int selected, int count);
    int selected() const { return selected_; }
    int remembered() const { return remembered_; }
    // The program added or removed a line: the count and both indexes follow the lines they name.
    void lineInserted(int at);
    void lineRemoved(int at);
    // The combo box moved its selection itself (keys it handles): known, not yet reported.
    void shown(int index) { selected_ = index; }
    void setDropped(bool dropped) { dropped_ = dropped; }
    // ListIndex: 0 and Change, nothing for the current index, 381 above the count (the count itself
    // is refused too, naming no line).
    int setListIndex(int index, int& events);
    // Drive: 380 for "" or a letter not listed, else as ListIndex.
    int setDrive(const std::vector<DriveLine>& lines, const std::string& value, int& events);
    // The combo box's selection-change notification for the line it now shows.
    void selectionChanged(int shown, int& events);
    // An arrow key moves the selection (the message is consumed; KeyDown fires).
    void arrow(UINT vk);
    // Key up: Change when the selection moved while the list was closed.
    void keyUp(int& events);

private:
    void remember(int& events);
    int selected_ = -1;   // the line the combo box shows
    int remembered_ = -1; // the line Change last reported
    int count_ = 0;
    bool dropped_ = false;
};

// The record EnumChildProc receives (through its LPARAM), 32-bit fields in this order.
struct DropDownSearch {
    std::uint32_t found;    // output; cleared for every window that does not match
    std::int32_t width;     // expected width
    std::int32_t top;       // expected top
    std::int32_t variant;   // layout variant
};
static_assert(sizeof(DropDownSearch) == 16);

// The matching rule for a window of the given class, width and top.
bool matchesDropDown(const std::string& className, int width, int top, const DropDownSearch& search);

} // namespace kvdrive

// Window-enumeration callback over a DropDownSearch: 0 (stop) on a match after storing the window,
// 1 (continue) otherwise. Exported for hosts; the control itself finds its drop-down by class.
extern "C" __attribute__((visibility("default"))) plat::BOOL EnumChildProc(plat::HWND hwnd, plat::LPARAM search);
