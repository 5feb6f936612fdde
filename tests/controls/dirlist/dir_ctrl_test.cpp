// The directory control's line records: one per line through every way lines come and go (building,
// Case rewriting in place, List replacing, AddItem, RemoveItem and its refusals, ClearBox, Refresh,
// the window going away), so none is left behind or read after its line went.

#include "controls/dirlist/dir_ctrl.h"
#include "platform/com/picture_object.h"
#include "platform/com/site.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using namespace plat::com;
namespace fs = std::filesystem;

namespace {

// A run-mode site: it reports true for user mode and message reflection and declines every other
// ambient, so the control falls back on its own values for those.
class RunSite : public Object<IControlSite> {
public:
    bool ambient(DISPID id, Variant& out) override
    {
        if (id != DISPID_AMBIENT_USERMODE && id != DISPID_AMBIENT_MESSAGEREFLECT) return false;
        out = Variant(true);
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

// Messages that reflectMessage takes are sent back to the child control and answered with its
// result; anything else gets the default handling.
plat::LRESULT containerProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    if (plat::LRESULT r = 0; plat::reflectMessage(h, m, w, l, r)) return r;
    return plat::defWindowProc(h, m, w, l);
}

// The static local runs its lambda once, so the class is registered and the parent window created
// only on the first call; later calls reuse that window.
plat::HWND parentWindow()
{
    static const plat::HWND parent = [] {
        plat::WNDCLASS wc;
        wc.lpfnWndProc = &containerProc;
        wc.lpszClassName = "DirListTestParent";
        plat::registerClass(wc);
        return plat::createWindowEx(0, "DirListTestParent", "", plat::WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, 0, 0, nullptr);
    }();
    return parent;
}

// Builds a/b and a/c under a temp directory named by process id and returns the path of a;
// create_directories does nothing when they already exist, so repeated calls give the same tree.
std::string tree()
{
    const fs::path d = fs::temp_directory_path() / ("quillon-dirlist-" + std::to_string(::getpid()));
    fs::create_directories(d / "a" / "b");
    fs::create_directories(d / "a" / "c");
    return (d / "a").string();
}

} // namespace

TEST(DirListRecords, OnePerLineWhateverChangesTheLines)
{
    installPictureLoader();
    auto dir = makeRef<kvdir::CKv3dDirCtrl>();
    dir->setClientSite(makeRef<RunSite>());
    dir->initNew();
    // A zero handle would mean the list window was never created, and every later count would read
    // an empty list.
    ASSERT_NE(dir->inPlaceActivate(parentWindow(), plat::Rect{0, 0, 200, 200}, 7), 0u);
    // The rule under test: after any change the record count equals the list count.
    auto same = [&](const char* after) {
        EXPECT_EQ(dir->recordCount(), static_cast<std::size_t>(dir->listCount())) << after;
    };
    auto refused = [&](const std::function<void()>& f) {
        EXPECT_THROW(f(), DispException);
    };
    dir->setPath(tree());
    // The chain from the root down to a plus its two subdirectories gives more than three lines.
    ASSERT_GT(dir->listCount(), 3);
    same("building");

    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"Case rewriting in place", [&] { dir->setCaseMode(2); }},
        {"List replacing", [&] { dir->setList(1, "renamed"); }},
        {"List appending", [&] { dir->setList(dir->listCount(), "more"); }},
        {"AddItem", [&] { dir->addItem("added", Variant::missing()); }},
        {"RemoveItem", [&] { dir->removeItem(Variant(std::int16_t{0})); }},
        {"RemoveItem refused at ListCount", [&] { refused([&] { dir->removeItem(Variant(dir->listCount())); }); }},
        {"RemoveItem refused without an index", [&] { refused([&] { dir->removeItem(Variant::missing()); }); }},
        {"DefaultPics rebuilding", [&] { dir->setDefaultPics(true); }},
        {"Refresh re-creating the window", [&] { dir->refreshList(); }},
    };
    // Each step keeps the counts equal; the list may shrink by at most one line, since RemoveItem
    // removes one and a refused RemoveItem removes none.
    for (const auto& step : steps) {
        const std::int16_t before = dir->listCount();
        step.change();
        same(step.what);
        EXPECT_GE(dir->listCount(), before - 1) << step.what;
    }
    // ClearBox empties the list and the records together.
    dir->setClearBox(1);
    EXPECT_EQ(dir->listCount(), 0);
    EXPECT_EQ(dir->recordCount(), 0u);
    dir->setPath(tree());
    ASSERT_GT(dir->listCount(), 0);
    // The list is rebuilt first so deactivation has records to drop.
    dir->inPlaceDeactivate();
    EXPECT_EQ(dir->recordCount(), 0u) << "records go with the window";
    dir->setClientSite(nullptr);
}
