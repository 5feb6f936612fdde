#pragma once
// The editor's main window (MDIForm1): a multiple-document frame captioned "Quillon Resource Designer"
// with the menu bar and the MDI client that holds the table windows. It follows the shared EditorWindow
// state (shown, hidden, normal, minimized, maximized, unloaded) and reports back what the user does: a
// minimise or maximise through the frame changes the state. When it is gone the message loop ends,
// and with it the editor.
//
// What the menus do and when they are enabled is the owner's business: the window hands on menu
// commands, the opening of each drop-down (WM_INITMENUPOPUP, where the owner sets the items' state)
// and the user's close request.

#include <functional>
#include <string_view>

#include "editor/windows/editor_window.h"
#include "editor/windows/menu_bar.h"
#include "platform/types.h"

namespace tramlex {

class MainWindow {
public:
    static constexpr std::string_view kCaption = "Quillon Resource Designer";
    static constexpr std::string_view kClassName = "TramlexMainWindow";

    // Creates the window hidden and applies the state at once. Throws std::runtime_error when the
    // windowing layer refuses the window.
    explicit MainWindow(EditorWindow& state);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // 0 once the window has been unloaded.
    plat::HWND hwnd() const { return m_hwnd; }
    // The MDI client the table windows live in (0 once unloaded).
    plat::HWND client() const { return m_client; }
    const MenuBar& menu() const { return m_menu; }
    // Makes the real window match the state.
    void follow();
    // Asked when the user closes the window (not when a client unloads it); false keeps it open.
    void setCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    // A menu command chosen (WM_COMMAND from the menu bar), by its id (menu_bar.h).
    void setCommandHandler(std::function<void(unsigned id)> handler) { m_command = std::move(handler); }
    // A drop-down of the bar is about to show.
    void setMenuOpening(std::function<void(plat::HMENU popup)> handler) { m_menuOpening = std::move(handler); }

private:
    static plat::LRESULT procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

    EditorWindow& m_state;
    plat::HWND m_hwnd = 0;
    plat::HWND m_client = 0;
    MenuBar m_menu;
    bool m_following = false;  // the window changes because a client asked, not because of the user
    std::function<bool()> m_closeQuery;
    std::function<void(unsigned)> m_command;
    std::function<void(plat::HMENU)> m_menuOpening;
};

}  // namespace tramlex
