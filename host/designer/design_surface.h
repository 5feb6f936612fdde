#pragma once
// The form being designed, as a person works on it: the form's window sits in a pane of the designer
// window, shows the grid as dots, and its controls take no input of their own; every mouse action on
// the form or a control becomes a designer step (draw with the chosen tool, click, Shift/Ctrl-click,
// rubber band, drag to move, drag a handle to size, double-click). The selection wears eight sizing
// handles (the primary's filled), each showing its sizing cursor. Arrow keys move and size, Delete
// removes.
//
// The handles and the outline shown while dragging are small child windows of the form kept on top
// of the controls, so they show over controls that paint themselves in windows of their own. The
// form itself has three hollow handles in the pane (right, bottom-right, bottom) that size it.

#include <functional>
#include <string>
#include <vector>

#include "host/designer/designer.h"
#include "platform/ui/window.h"

namespace host::designer {

class DesignSurface {
public:
    // Takes the form's window into `pane` as a child at (margin, margin).
    DesignSurface(Designer& designer, plat::HWND pane);
    ~DesignSurface();
    DesignSurface(const DesignSurface&) = delete;
    DesignSurface& operator=(const DesignSurface&) = delete;

    Designer& designer() const { return m_designer; }
    plat::HWND formWindow() const { return m_form; }

    // The toolbox tool the next press on the form draws with ("" = the pointer: select and arrange).
    void setTool(const std::string& progId) { m_tool = progId; }
    const std::string& tool() const { return m_tool; }

    // After any step made elsewhere (menu, property, undo): the form's control windows are taken
    // over again, the handles placed and the grid repainted.
    void refresh();
    // The pane scrolls when the form is larger than it: bars as needed, the form moved by the
    // position. `scroll` takes a scroll bar's request (WM_HSCROLL / WM_VSCROLL code).
    void updateScroll();
    void scroll(int bar, int code);
    plat::Point scrollPosition() const { return m_scroll; }
    // Arrows (Ctrl: one pixel, Shift: size) and Delete; false for any other key.
    bool key(plat::UINT vk, bool ctrl, bool shift);
    // The name of the cursor last shown over the form ("Arrow", "Cross", "SizeNWSE", …).
    std::string cursorName() const;

    std::function<void()> onChanged;                               // arrangement or selection changed
    std::function<void(const std::string&)> onDoubleClick;        // a control was double-clicked
    std::function<void(const std::string&)> onError;              // a step failed: say why
    std::function<void(plat::UINT vk, bool ctrl, bool shift)> onOtherKey;  // for the menu shortcuts
    std::function<void()> onToolUsed;                              // a control was drawn: back to the pointer

private:
    enum class Mode { Idle, Draw, Move, Size, Band };
    static plat::LRESULT formProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    static plat::LRESULT childProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    static plat::LRESULT handleProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    static plat::LRESULT bandProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    // True when the message was a designer action and must not reach the window.
    bool mouse(plat::HWND from, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT& result);
    void down(plat::Point p, bool extend);
    void drag(plat::Point p);
    void up(plat::Point p, bool extend);
    void doubleClick(plat::Point p);
    void updateCursor(plat::Point p);
    void takeOver(plat::HWND w);
    void takeOverAll();
    void release();
    void placeHandles();
    void placeFormHandles();
    // A press, drag or release on one of the form's own sizing handles (in the pane).
    void formHandleMouse(plat::HWND handle, plat::UINT msg);
    void showOutline(const plat::Rect& r);   // form pixels; an empty one hides it
    void paintForm();
    // Form-coordinate rectangle (twips) of an item, its containers' corners added.
    Rect formRect(const Item& it) const;
    plat::Rect toPixels(const Rect& r) const;
    void step(const std::function<void()>& fn);

    Designer& m_designer;
    plat::HWND m_pane = 0;
    plat::HWND m_form = 0;
    std::vector<plat::HWND> m_taken;    // control windows whose procedure is ours
    std::vector<plat::HWND> m_handles;  // eight per selected control
    plat::HWND m_band[4] = {0, 0, 0, 0};
    // The form's own handles in the pane: right edge, bottom-right corner, bottom edge.
    plat::HWND m_formHandles[3] = {0, 0, 0};
    int m_formSizing = -1;
    plat::Point m_scroll{0, 0};
    bool m_scrolling = false;
    plat::Point m_formStart{0, 0};
    std::string m_tool;
    Mode m_mode = Mode::Idle;
    Handle m_sizing = Handle::None;
    plat::Point m_start{0, 0}, m_last{0, 0};
    plat::LONG m_lastDownTime = -1000000;
    plat::Point m_lastDown{-100, -100};
    std::string m_cursor = "Arrow";
};

} // namespace host::designer
