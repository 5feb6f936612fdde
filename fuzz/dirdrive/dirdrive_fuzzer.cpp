// The directory and drive list rules over outside text: typed paths, folder listings, labels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/dirlist/dir_lines.h"
#include "controls/drivelist/drive_lines.h"

namespace {

// TextSource answers every drive query from the fuzzed pieces, so the drive rules meet outside
// labels and remote names. It holds only a reference to the vector, so that vector must outlive
// it, as `listing` does here.
class TextSource final : public kvdrive::DriveSource {
public:
    explicit TextSource(const std::vector<std::string>& pieces) : pieces_(pieces) {}
    std::vector<std::string> listing() override { return pieces_; }
    // The first byte modulo 8 gives a type from 0 to 7; an empty root reads the string's
    // terminating null and gives 0.
    kvdrive::UINT driveType(const std::string& root) override { return static_cast<unsigned char>(root[0]) % 8; }
    bool volumeLabel(const std::string& root, std::string& label) override
    {
        label = pieces_.empty() ? root : pieces_.front();
        // The low bit of the root's first byte decides whether the lookup reports success, so both
        // paths are reached.
        return (root[0] & 1) != 0;
    }
    bool networkName(const std::string& name, std::string& remote) override
    {
        remote = pieces_.empty() ? name : pieces_.back();
        return (name[0] & 2) != 0;
    }
    // Gives -1 to 26; one piece gives 0, and 28 pieces give -1.
    int currentDrive() override { return static_cast<int>(pieces_.size()) % 28 - 1; }

private:
    const std::vector<std::string>& pieces_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Larger inputs are skipped to keep each run short.
    if (size > 4096) return 0;
    // Each zero byte starts a new piece, so there is always at least one piece. For example,
    // "C:\0a\0" splits into "C:", "a" and "".
    std::vector<std::string> pieces{std::string()};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) pieces.emplace_back();
        else pieces.back() += static_cast<char>(data[i]);
    }
    const std::string& path = pieces.front();
    const std::vector<std::string> listing(pieces.begin() + 1, pieces.end());

    (void)kvdir::checkPath(path);
    const int depth = kvdir::depthOf(path);
    (void)kvdir::listingSpec(path);
    std::vector<std::string> texts;
    // size % 3 picks the last argument, from 0 to 2.
    for (const auto& line : kvdir::buildLines(path, listing, static_cast<int>(size % 3))) texts.push_back(line.text);
    // Indices run from -1 to texts.size(), one past each end of the lines.
    for (int i = -1; i <= static_cast<int>(texts.size()); ++i) {
        (void)kvdir::pathOfLine(texts, depth, i);
        (void)kvdir::findPrefix(texts, i, path);
        (void)kvdir::findContaining(texts, i, path);
    }

    TextSource source(listing);
    const kvdrive::DriveFill fill = kvdrive::fillDrives(source, {}, static_cast<int>(size % 3));
    (void)kvdrive::findDriveLine(fill.lines, path);
    for (const auto& line : fill.lines) (void)kvdrive::driveOfLine(line.text);
    return 0;
}
