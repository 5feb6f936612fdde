#pragma once
// The toolbox: a column of buttons, the pointer first, then one per control class of the registry
// (the modules of the module path registered first) showing the class's toolbox bitmap, with its
// type name as the tool tip. A click chooses the tool the next press on the form draws with; the
// pointer (or drawing a control) goes back to selecting. A module of the module path that cannot be
// loaded is left out, and said once, in one message naming each such file and why.

#include <functional>
#include <string>
#include <vector>

#include "host/designer/designer.h"
#include "platform/gfx/picture.h"
#include "platform/ui/window.h"

namespace host::designer {

class ToolboxWindow {
public:
    static constexpr int kButton = 28;     // pixels, square
    static constexpr int kColumns = 2;

    explicit ToolboxWindow(plat::HWND parent);
    ~ToolboxWindow();
    ToolboxWindow(const ToolboxWindow&) = delete;
    ToolboxWindow& operator=(const ToolboxWindow&) = delete;

    plat::HWND hwnd() const { return m_hwnd; }
    const std::vector<Tool>& tools() const { return m_tools; }
    // "" is the pointer.
    const std::string& chosen() const { return m_chosen; }
    void choose(const std::string& progId);
    // The button of a tool in client pixels ("" the pointer); empty when there is no such tool.
    plat::Rect buttonRect(const std::string& progId) const;
    // The tool tip window while one shows, else 0.
    plat::HWND tipWindow() const { return m_tip; }
    void hideTip() { showTip(-1); }
    // Modules of the module path that could not be loaded: "file: why" each.
    static std::vector<std::string> failedModules();

    std::function<void(const std::string&)> onChosen;
    std::function<void(plat::UINT vk, bool ctrl, bool shift)> onKey;

private:
    static plat::LRESULT proc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    static plat::LRESULT tipProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    void paint();
    int toolAt(plat::Point p) const;   // -1 none, 0 pointer, i + 1 tool i
    void showTip(int index);

    plat::HWND m_hwnd = 0;
    plat::HWND m_tip = 0;
    int m_tipFor = -1;
    std::vector<Tool> m_tools;
    std::vector<plat::Picture> m_bitmaps;
    std::string m_chosen;
};

} // namespace host::designer
