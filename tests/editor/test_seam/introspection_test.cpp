// The window tree and menus as the seam reports them, and its refusals of bad input, in process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "editor/test_seam/input.h"
#include "editor/test_seam/introspection.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

namespace tramlex::seam {
namespace {

using nlohmann::json;
using namespace plat;

// kSaveId is the item frameProc enables, so the menu test can see state that is set only when a
// menu opens.
constexpr UINT kSaveId = 10;
constexpr UINT kWrapId = 11;

// The frame enables Save on opening the File menu, as the editor computes its menu state.
LRESULT frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // wParam is the popup about to open, so Save is enabled there even though it was appended
    // grayed.
    if (msg == WM_INITMENUPOPUP) enableMenuItem(static_cast<HMENU>(wParam), kSaveId, MF_ENABLED);
    // All other handling goes to the default frame procedure, with the frame's first child passed
    // as the MDI client.
    return defFrameProc(hwnd, getWindow(hwnd, GW_CHILD), msg, wParam, lParam);
}

LRESULT childProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return defMDIChildProc(hwnd, msg, wParam, lParam); }

// Registers both window classes once for the suite; windows passed through keep are destroyed
// after each test.
class Introspection : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASS frame;
        frame.lpfnWndProc = &frameProc;
        frame.lpszClassName = "SeamFrame";
        registerClass(frame);
        WNDCLASS child;
        child.lpfnWndProc = &childProc;
        child.lpszClassName = "SeamChild";
        registerClass(child);
    }
    void TearDown() override {
        for (HWND h : m_windows) destroyWindow(h);
    }
    HWND keep(HWND h) {
        m_windows.push_back(h);
        return h;
    }
    std::vector<HWND> m_windows;
};

// Finds a window by handle in the windows list; if it is missing, the test records a failure and
// gets an empty object back, so it can carry on.
json find(const json& windows, HWND hwnd) {
    for (const json& w : windows)
        if (w["hwnd"] == hwnd) return w;
    ADD_FAILURE() << "window " << hwnd << " is not listed";
    return json::object();
}

TEST_F(Introspection, WindowsListEveryWindowWithItsStateListsAndTheActiveMdiChild) {
    const HWND frame = keep(createWindowEx(0, "SeamFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 500, 400, 0));
    CLIENTCREATESTRUCT ccs;
    const HWND client = createWindowEx(0, "MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 300, frame, 1, &ccs);
    // Creates each child through the client's WM_MDICREATE and returns the handle from the reply.
    auto mdiChild = [&](const char* title) {
        MDICREATESTRUCT cs;
        cs.szClass = "SeamChild";
        cs.szTitle = title;
        cs.style = WS_VISIBLE;
        return static_cast<HWND>(sendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
    };
    const HWND first = mdiChild("{Default} Resources");
    const HWND second = mdiChild("{France} Resources");
    const HWND list = createWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 200, 100, second, 5);
    for (const char* row : {"00001\tHello", "00002\tCaf\xc3\xa9"}) sendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    const HWND edit = createWindowEx(0, "EDIT", "typed", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 110, 200, 20, second, 6);
    setFocus(list);
    const HWND hidden = keep(createWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, 0));
    // Minimizing the first child is what makes it report state 1, while the frame reports 0.
    showWindow(first, SW_SHOWMINIMIZED);

    const json all = json::parse(windowsJson());
    const json f = find(all, frame);
    EXPECT_EQ(f["parent"], 0u);
    EXPECT_EQ(f["class"], "SeamFrame");
    EXPECT_EQ(f["text"], "Frame");
    EXPECT_EQ(f["visible"], true);
    EXPECT_EQ(f["active"], true);
    EXPECT_EQ(f["state"], 0);
    // rect is left, top, right, bottom: the origin 10,20 plus the 500 by 400 size gives 510,420.
    EXPECT_EQ(f["rect"], json({10, 20, 510, 420}));
    EXPECT_EQ(find(all, client)["parent"], frame);
    EXPECT_EQ(find(all, first)["state"], 1);
    EXPECT_EQ(find(all, first)["active"], false);
    EXPECT_EQ(find(all, second)["active"], true) << "the active child of its MDI client";
    const json l = find(all, list);
    EXPECT_EQ(l["items"], json({"00001\tHello", "00002\tCaf\xc3\xa9"}));
    // No selection yet gives -1; the list has focus from setFocus but is not active, since it is
    // neither a top window nor an MDI child.
    EXPECT_EQ(l["selected"], -1);
    EXPECT_EQ(l["focus"], true);
    EXPECT_EQ(l["active"], false);
    const json e = find(all, edit);
    EXPECT_EQ(e["text"], "typed");
    EXPECT_EQ(e["enabled"], false);
    // An edit control has no items key.
    EXPECT_FALSE(e.contains("items"));
    EXPECT_EQ(find(all, hidden)["visible"], false);

    sendMessage(list, LB_SETCURSEL, 1);
    EXPECT_EQ(find(json::parse(windowsJson()), list)["selected"], 1);
    // Bytes that are not UTF-8 (a text from a file in another code page) still make valid JSON.
    setWindowText(edit, "caf\xe9");
    // The invalid byte is replaced, not dropped, so the text stays valid JSON.
    EXPECT_EQ(find(json::parse(windowsJson()), edit)["text"], "caf\xef\xbf\xbd");
}

TEST_F(Introspection, MenuBarItemsAfterTheMenusComputedTheirState) {
    const HWND frame = keep(createWindowEx(0, "SeamFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0));
    const HMENU bar = createMenu();
    const HMENU file = createPopupMenu();
    appendMenu(file, MF_STRING | MF_GRAYED, kSaveId, "&Save...");
    appendMenu(file, MF_SEPARATOR, 0);
    const HMENU more = createPopupMenu();
    appendMenu(more, MF_STRING | MF_CHECKED, kWrapId, "&Wrap");
    // Eight items: a drop-down's count in the high byte of its state reaches the separator bit.
    for (UINT id = 20; id < 27; ++id) appendMenu(more, MF_STRING, id, "Item");
    appendMenu(file, MF_POPUP, more, "&More");
    appendMenu(bar, MF_POPUP, file, "&File");
    appendMenu(bar, MF_POPUP, createPopupMenu(), "&Options");
    setMenu(frame, bar);

    // Save shows as enabled because frameProc ran when the menu state was computed; the separator
    // carries only separator:true, and none of More's items is mistaken for a separator.
    json expected = json::parse(R"([
        {"text": "&File", "enabled": true, "checked": false, "items": [
            {"text": "&Save...", "enabled": true, "checked": false, "items": []},
            {"separator": true},
            {"text": "&More", "enabled": true, "checked": false, "items": [
                {"text": "&Wrap", "enabled": true, "checked": true, "items": []}]}]},
        {"text": "&Options", "enabled": true, "checked": false, "items": []}])");
    json& moreItems = expected[0]["items"][2]["items"];
    // The seven plain items after Wrap, ids 20 to 26.
    for (int i = 0; i < 7; ++i) moreItems.push_back({{"text", "Item"}, {"enabled", true}, {"checked", false}, {"items", json::array()}});
    EXPECT_EQ(json::parse(menuJson(frame)), expected);

    // Both a window with no menu bar and a handle the test never created are refused with
    // invalid_argument.
    EXPECT_THROW(menuJson(createWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, 0)), std::invalid_argument) << "no menu bar";
    EXPECT_THROW(menuJson(0x7FFF0001), std::invalid_argument);
}

TEST(SeamInput, RefusesWhatNoUserCouldDo) {
    const HWND w = createWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0);
    // The seam refuses an unknown handle, an unknown mouse action, key codes 0 and 255, and VK_F1
    // + 3 with modifier value 8; a double click and VK_F1 + 4 with all three modifiers are
    // accepted.
    EXPECT_THROW(mouse(0x7FFF0001, "click", 1, 1), std::invalid_argument);
    EXPECT_THROW(mouse(w, "tripleclick", 1, 1), std::invalid_argument);
    EXPECT_THROW(key(0, 0), std::invalid_argument);
    EXPECT_THROW(key(255, 0), std::invalid_argument);
    EXPECT_THROW(key(VK_F1 + 3, 8), std::invalid_argument);
    EXPECT_NO_THROW(mouse(w, "dblclick", 1, 1));
    EXPECT_NO_THROW(key(VK_F1 + 4, kAlt | kShift | kCtrl));
    processPendingMessages();
    // Once pending messages are handled, Alt must no longer read as held down: key presses its
    // modifiers and releases them again.
    EXPECT_EQ(getAsyncKeyState(VK_MENU) & 0x8000, 0) << "modifiers are released again";
    destroyWindow(w);
}

}  // namespace
}  // namespace tramlex::seam
