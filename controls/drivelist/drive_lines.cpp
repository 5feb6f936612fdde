// The drive list's window-free rules.

#include "controls/drivelist/drive_lines.h"

#include <algorithm>
#include <cctype>

#include "platform/fs/listing.h"
#include "platform/fs/paths.h"
#include "platform/fs/volume.h"
#include "platform/net/connections.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

namespace kvdrive {

namespace {

// Supplies drives from the platform: the drive listing, each root's kind, its volume label, a
// remote drive's connection name and the current drive number.
class PlatformDriveSource final : public DriveSource {
public:
    std::vector<std::string> listing() override
    {
        // Drives only: the exclusive bit keeps the current folder's files out.
        return plat::fs::dirListing("*", plat::DDL_DRIVES | plat::DDL_EXCLUSIVE).items;
    }
    UINT driveType(const std::string& root) override { return plat::fs::GetDriveType(root); }
    // The label is written only when the volume information can be read; otherwise it is left
    // untouched and false is returned, which fillDrives turns into an empty label.
    bool volumeLabel(const std::string& root, std::string& label) override
    {
        plat::fs::VolumeInfo info;
        if (!plat::fs::GetVolumeInformation(root, info)) return false;
        label = info.label;
        return true;
    }
    bool networkName(const std::string& localName, std::string& name) override
    {
        // Only a result of 0 counts as success; any other result reports the name as unavailable.
        return plat::net::WNetGetConnection(localName, name) == 0;
    }
    int currentDrive() override { return plat::fs::_getdrive(); }
};

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
char lowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

} // namespace

std::unique_ptr<DriveSource> platformDriveSource() { return std::make_unique<PlatformDriveSource>(); }

bool KindFilter::shows(UINT kind) const
{
    // Only the five filterable kinds consult the filter, so unknown and no-root drives always
    // pass.
    switch (kind) {
    case DRIVE_REMOVABLE: return removable;
    case DRIVE_FIXED: return fixed;
    case DRIVE_REMOTE: return remote;
    case DRIVE_CDROM: return cdRom;
    case DRIVE_RAMDISK: return ramDisk;
    default: return true; // drives of other kinds are never filtered
    }
}

std::string applyCase(std::string text, int caseMode)
{
    // Any caseMode other than 1 or 2 returns the text as given.
    if (caseMode == 1)
        for (char& c : text) c = lowerAscii(c);
    else if (caseMode == 2)
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Walks the listing in its own order. Example: item "[-c-]" gives name "c:" and root "c:\"; a
// fixed drive labelled DATA becomes "c: [DATA]" with picture 2, or "C: [DATA]" with case 2. If the
// current drive number is 3, that line becomes the selected one.
DriveFill fillDrives(DriveSource& source, const KindFilter& filter, int caseMode)
{
    DriveFill fill;
    const int current = source.currentDrive();
    for (const std::string& item : source.listing()) {
        // "[-c-]": anything else is not a drive item and is passed over.
        if (item.size() != 5 || item[0] != '[' || item[1] != '-' || item[3] != '-' || item[4] != ']') continue;
        const char letter = item[2];
        if (!std::isalpha(static_cast<unsigned char>(letter))) continue;
        const std::string name{letter, ':'};
        const std::string root = name + "\\";
        DriveLine line;
        line.kind = source.driveType(root);
        if (!filter.shows(line.kind)) continue;

        std::string suffix;
        bool bracketed = false;
        switch (line.kind) {
        case DRIVE_REMOVABLE: line.picture = 0; break;
        case DRIVE_FIXED: line.picture = 2; break;
        case DRIVE_REMOTE: line.picture = 4; break;
        case DRIVE_CDROM: line.picture = 6; break;
        case DRIVE_RAMDISK: line.picture = 8; break;
        // Drives of any other kind keep picture -1.
        default: break;
        }
        // Fixed, CD-ROM and RAM-disk lines are always bracketed, and the label is cut to 260
        // characters.
        if (line.kind == DRIVE_FIXED || line.kind == DRIVE_CDROM || line.kind == DRIVE_RAMDISK) {
            // A drive that is not ready still gets its (empty) brackets.
            if (!source.volumeLabel(root, suffix)) suffix.clear();
            if (suffix.size() > 260) suffix.resize(260);
            bracketed = true;
        } else if (line.kind == DRIVE_REMOTE) {
            bracketed = source.networkName(name, suffix);
            if (suffix.size() > 260) suffix.resize(260);
        }
        line.text = bracketed ? name + " [" + suffix + "]" : name;
        line.text = applyCase(std::move(line.text), caseMode);
        // A current drive outside 1..26 names no lettered drive, so no line is chosen here.
        if (current >= 1 && current <= 26 && lowerAscii(letter) == static_cast<char>('a' + current - 1))
            fill.selected = static_cast<int>(fill.lines.size());
        fill.lines.push_back(std::move(line));
    }
    // Falls back to the first line when the current drive was filtered out or is not listed.
    if (fill.selected < 0 && !fill.lines.empty()) fill.selected = 0;
    return fill;
}

std::string driveOfLine(const std::string& text)
{
    if (text.empty()) return {};
    // Takes the first two characters whatever they are, so "c: [DATA]" gives "c:\".
    return text.substr(0, 2) + "\\";
}

int findDriveLine(const std::vector<DriveLine>& lines, const std::string& value)
{
    if (value.empty()) return -1;
    // Only the first character is compared, so "D:\any\path" finds the first line starting with d
    // or D.
    const char want = lowerAscii(value[0]);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].text.empty() && lowerAscii(lines[i].text[0]) == want) return static_cast<int>(i);
    return -1;
}

int itemHeight(int textHeight, int pictureHeight, int bevelSizeInner)
{
    return std::max(textHeight, pictureHeight) + 2 * bevelSizeInner + 2;
}

int linesHeight(int itemHeight, int count, int maxDrop)
{
    // Example: item height 20, 3 lines and maxDrop 8 give 60; an empty list still gives 20.
    return itemHeight * std::max(1, std::min(count, maxDrop));
}

// Example: item height 16 and border 1 give 18, which is raised to 22.
int designHeight(int itemHeight, int cyBorder) { return std::max(22, itemHeight + 2 * cyBorder); }

int arrowTarget(int current, int count, UINT vk)
{
    // Left, right and other keys keep the index. Example: up from 0 stays 0; down from 4 in a
    // 5-line list stays 4.
    if (count <= 0) return -1;
    if (vk == plat::VK_UP) return current > 0 ? current - 1 : current;
    if (vk == plat::VK_DOWN) return std::min(current + 1, count - 1);
    return current;
}

int pageDownTarget(int index, int maxDrop, int count)
{
    if (count <= 0) return -1;
    // Example: index 2, maxDrop 8 and 20 lines give 11; with 6 lines the result is 5.
    return std::min(index + maxDrop + 1, count - 1);
}

void DriveSelection::filled(int selected, int count)
{
    count_ = count;
    selected_ = remembered_ = selected;
}

void DriveSelection::remember(int& events)
{
    // While the drop-down is open nothing is remembered, so the move is reported by a later
    // remember call once the list has closed.
    if (selected_ != remembered_ && !dropped_) {
        remembered_ = selected_;
        events |= Change;
    }
}

int DriveSelection::setListIndex(int index, int& events)
{
    // -1 (no selection) is accepted. Both indexes are set together, so a later remember call does
    // not fire Change a second time.
    if (index >= count_ || index < -1) return 381;
    if (index == selected_) return 0;
    selected_ = index;
    remembered_ = index;
    events |= Change;
    return 0;
}

int DriveSelection::setDrive(const std::vector<DriveLine>& lines, const std::string& value, int& events)
{
    const int index = findDriveLine(lines, value);
    // An empty value or an unlisted letter returns 380 and leaves the selection unchanged.
    if (index < 0) return 380;
    return setListIndex(index, events);
}

void DriveSelection::selectionChanged(int shown, int& events)
{
    // Every notification fires Click; Change follows only when the line differs from the
    // remembered one and the list is closed.
    events |= Click;
    selected_ = shown;
    remember(events);
}

void DriveSelection::lineInserted(int at)
{
    ++count_;
    // Indexes at or after the insertion point move down by one so they keep naming the same lines.
    if (selected_ >= at) ++selected_;
    if (remembered_ >= at) ++remembered_;
}

void DriveSelection::lineRemoved(int at)
{
    // The count never drops below zero. An index naming the removed line becomes -1, and later
    // indexes move up by one.
    count_ = std::max(0, count_ - 1);
    auto follow = [at](int& i) {
        if (i == at) i = -1;
        else if (i > at) --i;
    };
    follow(selected_);
    follow(remembered_);
}

// Uses the count held here, so in an empty list the index becomes -1.
void DriveSelection::arrow(UINT vk) { selected_ = arrowTarget(selected_, count_, vk); }

void DriveSelection::keyUp(int& events) { remember(events); }

EscapeCounter& moduleEscapeCounter()
{
    // A function-local static, created on first use and shared by every control in the process.
    static EscapeCounter counter;
    return counter;
}

bool matchesDropDown(const std::string& className, int width, int top, const DropDownSearch& search)
{
    // The class name must be exactly nine characters and equal "combolbox" ignoring case.
    if (className.size() != 9) return false;
    static constexpr char kClass[] = "combolbox";
    for (size_t i = 0; i < 9; ++i)
        if (lowerAscii(className[i]) != kClass[i]) return false;
    const int want = search.width;
    // Variant 1 accepts a width equal to the expected width or 8 or 10 less, and ignores top.
    // Other variants also accept 2 less, and require top to equal the expected top or be one less.
    if (search.variant == 1) return width + 10 == want || width + 8 == want || width == want;
    const bool widthMatches = width + 2 == want || width + 10 == want || width + 8 == want || width == want;
    return widthMatches && (top == search.top || search.top == top + 1);
}

} // namespace kvdrive

extern "C" __attribute__((visibility("default"))) plat::BOOL EnumChildProc(plat::HWND hwnd, plat::LPARAM search)
{
    auto* record = reinterpret_cast<kvdrive::DropDownSearch*>(search);
    // A null record stops the enumeration at once.
    if (record == nullptr) return 0;
    std::string name = plat::getClassName(hwnd);
    if (name.size() > 32) name.resize(32);
    plat::Rect rect;
    if (!plat::getWindowRect(hwnd, rect) ||
        !kvdrive::matchesDropDown(name, rect.right - rect.left, rect.top, *record)) {
        // Cleared for each window that does not match, so an enumeration that finds no match ends
        // with 0; a failed rectangle read counts as no match.
        record->found = 0;
        return 1;
    }
    record->found = hwnd;
    return 0;
}
