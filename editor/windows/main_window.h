#pragma once
// The editor's main window: a top-level window captioned "Quillon Resource Designer" on the platform's
// windowing layer (which picks X11 or headless by itself). It follows the shared EditorWindow state
// (shown, hidden, normal, minimized, maximized, unloaded) and reports back what the user does: a
// minimise or maximise through the frame changes the state, closing it unloads it. When it is gone
// the message loop ends, and with it the editor.

#include <functional>
#include <string_view>

#include "editor/windows/editor_window.h"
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
    // Makes the real window match the state.
    void follow();
    // Asked when the user closes the window (not when a client unloads it); false keeps it open.
    void setCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }

private:
    static plat::LRESULT procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

    EditorWindow& m_state;
    plat::HWND m_hwnd = 0;
    bool m_following = false;
    std::function<bool()> m_closeQuery;  // the window changes because a client asked, not because of the user
};

}  // namespace tramlex
