// The directory control's readers of outside bytes: persisted properties and texts a program passes
// in.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "controls/dirlist/dir_ctrl.h"
#include "fuzz/control_host.h"
#include "platform/com/picture_object.h"
#include "platform/com/propbag.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

using namespace plat::com;

using fuzz::RunSite;

// Each control is placed in a parent window named for this fuzzer.
plat::HWND parentWindow() { return fuzz::parentWindow("DirListFuzzParent"); }

// A small tree, so a list has chain lines and subdirectories.
const std::string& smallTree()
{
    // The static lambda runs once per process. It creates a/b so the list has chain lines and a
    // subdirectory, and a System folder beside it.
    static const std::string dir = [] {
        const std::string d = (std::filesystem::temp_directory_path() / "fuzz_dirlist").string();
        std::filesystem::create_directories(d + "/a/b");
        std::filesystem::create_directories(d + "/System");
        return d;
    }();
    return dir;
}

// Swallows only DispException, the control's refusal; any other exception still reaches the
// fuzzer.
template <class F>
void attempt(F&& f)
{
    try {
        f();
    } catch (const DispException&) {
    }
}

void exercise(kvdir::CKv3dDirCtrl& dir)
{
    // If activation gives no window, the control is not exercised further.
    const plat::HWND w = dir.inPlaceActivate(parentWindow(), plat::Rect{0, 0, 120, 90}, 7);
    if (!w) return;
    attempt([&] { dir.setPath(smallTree()); });
    // A click, then a double click, at the same point; each press is followed by its release.
    plat::sendMessage(w, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MAKELPARAM(10, 4));
    plat::sendMessage(w, plat::WM_LBUTTONUP, 0, plat::MAKELPARAM(10, 4));
    plat::sendMessage(w, plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::MAKELPARAM(10, 4));
    plat::sendMessage(w, plat::WM_LBUTTONUP, 0, plat::MAKELPARAM(10, 4));
    for (plat::WPARAM key : {0x22, 0x28, 0x20, 0x21}) {
        plat::sendMessage(w, plat::WM_KEYDOWN, key, 0);
        plat::sendMessage(w, plat::WM_KEYUP, key, 0);
    }
    plat::sendMessage(w, plat::WM_SIZE, 0, plat::MAKELPARAM(100, 60));
    plat::updateWindow(parentWindow());
    // The index runs from -1 to listCount(), so both ends are out of range. `attempt` catches the
    // refusal those reads may give.
    for (std::int16_t i = -1; i <= dir.listCount(); ++i) {
        attempt([&] { (void)dir.list(i); });
        attempt([&] { (void)dir.listData(i); });
    }
}

void fuzzBag(std::span<const std::uint8_t> data)
{
    MemoryPropertyBag bag;
    if (!bag.deserialize(data).ok) return;
    auto dir = makeRef<kvdir::CKv3dDirCtrl>();
    dir->setClientSite(makeRef<RunSite>());
    // A bag that does not load ends the run before the control is activated.
    if (dir->load(bag) != S_OK) return;
    exercise(*dir);
    MemoryPropertyBag out;
    dir->save(out, true);
    dir->inPlaceDeactivate();
    dir->setClientSite(nullptr);
}

void fuzzTexts(std::span<const std::uint8_t> data)
{
    const std::string text(data.begin(), data.end());
    auto dir = makeRef<kvdir::CKv3dDirCtrl>();
    dir->setClientSite(makeRef<RunSite>());
    // initNew gives the control its default properties in place of loaded ones.
    dir->initNew();
    exercise(*dir);
    attempt([&] { dir->setFindString(text); });
    attempt([&] { dir->setFindInstr(text); });
    // The text's length modulo 5 becomes the item's data. Removal below uses modulo 7, so it can
    // name indices the list does not have.
    attempt([&] { dir->addItem(text, Variant(static_cast<std::int16_t>(text.size() % 5))); });
    attempt([&] { dir->setList(0, text); });
    attempt([&] { dir->setCaseMode(static_cast<std::int16_t>(text.size() % 3)); });
    attempt([&] { dir->removeItem(Variant(static_cast<std::int16_t>(text.size() % 7))); });
    // A path could name any folder of this machine; only ours is listed, the rest must be refused.
    if (!text.empty() && text.find('/') == std::string::npos && text.find('\\') == std::string::npos) {
        attempt([&] { dir->setPath(smallTree() + "/" + text); });
    }
    dir->inPlaceDeactivate();
    dir->setClientSite(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The picture loader is installed before any control reads properties.
    installPictureLoader();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    // The first byte's parity picks the mode, and the rest of the input is the payload.
    if (data[0] % 2 == 0) {
        fuzzBag(rest);
    } else {
        fuzzTexts(rest);
    }
    return 0;
}
