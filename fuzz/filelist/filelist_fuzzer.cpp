// The file list's readers of outside bytes: persisted properties, entry names, and texts a program
// passes in.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "controls/filelist/filelist_ctrl.h"
#include "controls/filelist/filelist_lines.h"
#include "fuzz/control_host.h"
#include "platform/com/picture_object.h"
#include "platform/com/propbag.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

using namespace plat::com;

using fuzz::RunSite;

// Each control is placed in a parent window named for this fuzzer.
plat::HWND parentWindow() { return fuzz::parentWindow("FileListFuzzParent"); }

// A few entries of every kind, so a refill has something to list.
const std::string& smallFolder()
{
    // Runs once per process. It creates a subdirectory, two plain files and a dot file, each
    // opened for writing and closed at once so it exists empty.
    static const std::string dir = [] {
        const std::string d = (std::filesystem::temp_directory_path() / "fuzz_filelist").string();
        std::filesystem::create_directories(d + "/sub.dir");
        for (const char* name : {"/a.txt", "/README", "/.hidden"}) std::fclose(std::fopen((d + name).c_str(), "w"));
        return d;
    }();
    return dir;
}

void exercise(kvfilelist::CKvFileListCtrl& list)
{
    const plat::HWND w = list.inPlaceActivate(parentWindow(), plat::Rect{0, 0, 120, 90}, 7);
    if (!w) return;
    plat::sendMessage(w, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MAKELPARAM(10, 4));
    plat::sendMessage(w, plat::WM_LBUTTONUP, 0, plat::MAKELPARAM(10, 4));
    for (plat::WPARAM key : {0x22, 0x28, 0x20, 0x21}) {
        plat::sendMessage(w, plat::WM_KEYDOWN, key, 0);
        plat::sendMessage(w, plat::WM_KEYUP, key, 0);
    }
    plat::updateWindow(parentWindow());
    // Indices -1 and listCount() lie past each end. These reads are not wrapped in a catch.
    for (std::int16_t i = -1; i <= list.listCount(); ++i) {
        (void)list.fileName(i);
        (void)list.fileExtension(i);
        (void)list.fileAtt(i);
    }
}

void fuzzBag(std::span<const std::uint8_t> data)
{
    MemoryPropertyBag bag;
    if (!bag.deserialize(data).ok) return;
    auto list = makeRef<kvfilelist::CKvFileListCtrl>();
    list->setClientSite(makeRef<RunSite>());
    if (list->load(bag) != S_OK) return;
    // A DispException from setPath skips exercising the control, but saving and teardown still
    // run.
    try {
        list->setPath(smallFolder());
        exercise(*list);
    } catch (const DispException&) {
    }
    MemoryPropertyBag out;
    list->save(out, true);
    list->inPlaceDeactivate();
    list->setClientSite(nullptr);
}

void fuzzNames(std::span<const std::uint8_t> data)
{
    // Each zero byte ends one name. The k-th entry gets (k*7)&0x3F, k*86399-40000 and k*k as its
    // numeric fields. For k=2 that is 14, 132798 and 4, and k=0 gives a negative second field.
    std::vector<kvfilelist::Entry> entries;
    std::string name;
    std::size_t k = 0;
    for (const std::uint8_t b : data) {
        if (b != 0) {
            name += static_cast<char>(b);
            continue;
        }
        entries.push_back({static_cast<unsigned>(k * 7) & 0x3F, static_cast<std::int64_t>(k) * 86399 - 40000,
                           static_cast<std::int64_t>(k * k), name});
        name.clear();
        ++k;
    }
    // The bytes after the last zero always make one more entry, even when they are empty, with
    // fixed values 0x20, -1 and -1.
    entries.push_back({0x20, -1, -1, name});
    kvfilelist::DateFormat dates;
    // Each entry is composed into a line with the default DateFormat, and the name and extension
    // are read back from that line.
    for (const auto& e : entries) {
        const std::string line = kvfilelist::composeLine(e, dates);
        (void)kvfilelist::fileNameOf(line);
        (void)kvfilelist::primaryFileNameOf(line);
        (void)kvfilelist::fileExtensionOf(line);
    }
    // Every sort mode from 0 to 6 runs on a fresh list of pointers in input order, so no mode sees
    // another's result.
    for (int sorted = 0; sorted <= 6; ++sorted) {
        std::vector<const kvfilelist::Entry*> p;
        for (const auto& e : entries) p.push_back(&e);
        kvfilelist::sortEntries(p, sorted);
    }
}

void fuzzTexts(std::span<const std::uint8_t> data)
{
    const std::string text(data.begin(), data.end());
    auto list = makeRef<kvfilelist::CKvFileListCtrl>();
    list->setClientSite(makeRef<RunSite>());
    list->initNew();
    list->setPath(smallFolder());
    exercise(*list);
    // Swallows only DispException, the control's refusal.
    auto attempt = [](auto&& f) {
        try {
            f();
        } catch (const DispException&) {
        }
    };
    attempt([&] { list->setPattern(text); });
    attempt([&] { list->setTitle(text); });
    // Gives a height from 0 to 299.
    attempt([&] { list->setTitleHeight(static_cast<std::int16_t>(text.size() % 300)); });
    attempt([&] { list->addItem(text, 0); });
    attempt([&] { list->setFindString(text); });
    // A path could name any folder of this machine; only ours is listed, the rest must be refused.
    if (!text.empty() && text.find('/') == std::string::npos && text.find('\\') == std::string::npos) {
        attempt([&] { list->setPath(smallFolder() + "/" + text); });
    }
    list->inPlaceDeactivate();
    list->setClientSite(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    installPictureLoader();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    // The first byte modulo 3 picks the mode, and the rest of the input is the payload.
    switch (data[0] % 3) {
    case 0: fuzzBag(rest); break;
    case 1: fuzzNames(rest); break;
    default: fuzzTexts(rest); break;
    }
    return 0;
}
