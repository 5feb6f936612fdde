// The editor's test seam takes its calls from any program on the session bus: the bytes are read as a
// script of seam calls (window handles, mouse actions and points, keys with modifiers, text) against a
// small window tree with a menu bar, a list, a text field and a button. Refused arguments must be
// refused with std::invalid_argument and nothing else; the window tree must always read back as
// well-formed JSON naming live windows; nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/test_seam/input.h"
#include "editor/test_seam/introspection.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

namespace {

using namespace plat;

struct Tree {
    std::vector<HWND> windows;
};

// The top-level window with its children, made again when a script closed it (Alt+F4 does).
Tree& tree() {
    static Tree t;
    if (!t.windows.empty() && isWindow(t.windows.front())) return t;
    t.windows.clear();
    const HWND top = createWindowEx(0, "STATIC", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0);
    const HMENU bar = createMenu();
    const HMENU file = createPopupMenu();
    appendMenu(file, MF_STRING, 1, "&Open");
    appendMenu(file, MF_SEPARATOR, 0);
    appendMenu(file, MF_STRING | MF_GRAYED, 2, "&Save");
    appendMenu(bar, MF_POPUP, file, "&File");
    setMenu(top, bar);
    const HWND list = createWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 5, 5, 100, 80, top, 3);
    for (const char* row : {"00001\tOne", "00002\tTwo"}) sendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    const HWND edit = createWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 90, 100, 20, top, 4);
    const HWND button = createWindowEx(0, "BUTTON", "&Add", WS_CHILD | WS_VISIBLE, 110, 5, 60, 20, top, 5);
    t.windows = {top, list, edit, button};
    return t;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return v;
    }
    std::string text() {
        const std::size_t n = std::min<std::size_t>(byte(), size - std::min(at, size));
        std::string s(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        return s;
    }
};

HWND pickWindow(Reader& r) {
    const std::uint8_t pick = r.byte();
    const Tree& t = tree();
    if (pick < 200) return t.windows[pick % t.windows.size()];
    return r.u32();  // any handle at all: stale, unknown, zero
}

void checkTree() {
    const nlohmann::json all = nlohmann::json::parse(tramlex::seam::windowsJson());
    if (!all.is_array()) std::abort();
    for (const nlohmann::json& w : all)
        if (!isWindow(w.at("hwnd").get<HWND>())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setenv("QUILLON_BACKEND", "headless", 0);
    Reader r{data, size};
    for (int step = 0; step < 64 && !r.done(); ++step) {
        try {
            switch (r.byte() % 6) {
                case 0: {
                    const HWND h = pickWindow(r);
                    const std::uint8_t action = r.byte();
                    const char* name = action % 3 == 0 ? "click" : action % 3 == 1 ? "dblclick" : "press";
                    const int x = static_cast<std::int8_t>(r.byte()) * 3;
                    const int y = static_cast<std::int8_t>(r.byte()) * 3;
                    tramlex::seam::mouse(h, name, x, y);
                    break;
                }
                case 1: {
                    const unsigned vk = r.byte();
                    tramlex::seam::key(vk, r.byte() % 10);
                    break;
                }
                case 2: tramlex::seam::type(r.text()); break;
                case 3: checkTree(); break;
                case 4: {
                    const std::string menu = tramlex::seam::menuJson(pickWindow(r));
                    if (!nlohmann::json::parse(menu).is_array()) std::abort();
                    break;
                }
                default: processPendingMessages(); break;
            }
        } catch (const std::invalid_argument&) {
            // a refused call: the seam answers it with an error
        }
    }
    processPendingMessages();
    checkTree();
    return 0;
}
