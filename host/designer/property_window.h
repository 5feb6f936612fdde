#pragma once
// The property window: a name/value grid of the selected control's rows (Designer::properties) with
// an editor fitting each row: an edit field for text and numbers, a drop-down for Booleans and
// enumerations, a drop-down of the system colours with the colour chooser for colours, the font
// chooser for fonts, the open dialog for pictures, and "(About)" and "(Custom)" rows that open the
// about box and the property pages. A value the control refuses shows its error in a message box and
// the old value stays. Below the grid a pane shows the selected row's help string.
//
// Mouse and keys work as a person expects (click a row, type, Enter sets, Escape restores, Up/Down
// move, double-click steps a drop-down to its next choice or presses the row's "..."). The same
// actions are methods, so a script or a test can work the grid without aiming the mouse.

#include <functional>
#include <string>
#include <vector>

#include "host/designer/designer.h"
#include "host/designer/property_editors.h"
#include "platform/gfx/font.h"
#include "platform/types.h"
#include "platform/ui/window.h"

namespace host::designer {

class PropertyWindow {
public:
    // A top-level tool window for a property window of its own (a designer without its main window,
    // as scripts drive it); the child it holds fills its client area.
    static plat::HWND createFrame(const std::string& title);

    static constexpr std::string_view kClassName = "QuillonPropertyGrid";

    // Creates its child window of `parent` (visible, filling nothing until the parent moves it).
    PropertyWindow(Designer& designer, plat::HWND parent);
    ~PropertyWindow();
    PropertyWindow(const PropertyWindow&) = delete;
    PropertyWindow& operator=(const PropertyWindow&) = delete;

    plat::HWND hwnd() const { return m_hwnd; }
    // Whose rows the grid shows ("" = nothing selected: the form's own rows).
    void show(const std::string& controlName);
    // Values changed elsewhere (move, undo, …): re-reads the rows, keeping the selected row.
    void refresh();
    // The grid changed something: the surface repaints.
    std::function<void()> onChanged;

    struct GridRow {
        PropertyRow row;
        EditorKind kind = EditorKind::None;
    };
    const std::string& controlName() const { return m_control; }
    const std::vector<GridRow>& rows() const { return m_rows; }
    // The row called `name` (case-insensitive), -1 when none.
    int find(const std::string& name) const;
    int selected() const { return m_selected; }
    // A row's rectangle in client coordinates (scrolled rows lie outside the client area).
    plat::Rect rowRect(int index) const;
    int rowHeight() const { return m_rowHeight; }
    int nameWidth() const;

    // --- the grid's actions, as a person does them ----------------------------------------------
    // Selects a row (as a click on its name) and opens its editor.
    void selectRow(int index);
    // Types `text` into the row's editor and presses Enter. False when the control refused it (its
    // error was shown) or the row takes no text.
    bool enterText(int index, const std::string& text);
    // Picks a line of the row's drop-down (its text as listed). False when refused or not listed.
    bool choose(int index, const std::string& line);
    // Presses the row's "..." (font, picture, pages, about). True when something changed.
    bool pressButton(int index);
    // Delete on a picture row: the picture goes.
    bool clearValue(int index);
    // The lines the row's drop-down lists.
    std::vector<std::string> dropDownLines(int index) const;

private:
    static plat::LRESULT procedure(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    static plat::LRESULT editorProcedure(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    plat::LRESULT handle(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void reload();
    void paint();
    void paintInto(plat::PAINTSTRUCT& ps);
    void layoutScroll();
    void scrollTo(int top);
    void openEditor();
    void closeEditor(bool commit);
    bool commitEditor();
    bool apply(int index, const std::string& text);
    bool applyValue(int index, const plat::com::Variant& value);
    void refused(const std::string& error);
    void restoreEditor();
    bool editorFocused() const;
    void focusEditor();
    void changed();
    int rowAt(plat::Point p) const;
    plat::Rect valueRect(int index) const;
    plat::Rect buttonRect(int index) const;
    plat::Rect gridArea() const;
    std::string helpText() const;

    Designer& m_designer;
    plat::HWND m_hwnd = 0;
    std::string m_control;
    std::vector<GridRow> m_rows;
    int m_selected = -1;
    int m_top = 0;             // pixels scrolled off the top
    int m_rowHeight = 16;
    plat::Font m_font;
    plat::Font m_bold;
    plat::HWND m_editor = 0;   // the open in-place editor (EDIT or COMBOBOX), 0 for none
    plat::HWND m_editorEdit = 0; // the window that takes Enter and Escape (the edit, or the combo's edit)
    int m_editorRow = -1;
    std::string m_pendingLine; // a drop-down line chosen, taken once the list has closed
    bool m_busy = false;       // a commit or a dialog is running: focus changes must not commit again
};

} // namespace host::designer
