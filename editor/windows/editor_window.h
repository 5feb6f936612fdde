#pragma once
// The main window's state as every part of the editor sees it. Automation clients change it; the real
// window (main_window.h) follows it through `changed`, and writes back what the user does to it.

#include <cstdint>
#include <functional>

namespace tramlex {

struct EditorWindow {
    bool visible = false;
    std::int16_t windowState = 0;  // 0 normal, 1 minimized, 2 maximized
    bool closed = false;           // unloading the window ends the editor
    // Called after a client changed the state; the window applies it.
    std::function<void()> changed;
    // Called after the user changed the state through the window (minimise, maximise, restore).
    std::function<void()> changedByUser;

    void notify() {
        if (changed) changed();
    }
    void notifyUserChange() {
        if (changedByUser) changedByUser();
    }
};

}  // namespace tramlex
