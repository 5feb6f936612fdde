/*
 * A property grid for the selected control or, with no control, for the form: one painted row per
 * property read from the designer, plus (About) and (Custom) rows when the control has an about
 * box or property pages. A single in-place editor, an edit field or a combo box, sits over the
 * selected row's value cell, and the "..." button opens the font, picture, about or page dialogs.
 * Changes reach the designer through apply, applyValue or the pages dialog, after which changed
 * rebuilds the rows and reopens the editor on the same row, found by name. m_busy marks the spans
 * in which a designer call or a modal box runs, so focus-loss notifications do not commit the
 * editor a second time.
 */
#include "host/designer/property_window.h"

#include <algorithm>
#include <cstdio>

#include "host/designer/page_dialog.h"
#include "host/picture_object.h"
#include "platform/cdlg/choose_dialogs.h"
#include "platform/cdlg/common_dialogs.h"
#include "platform/com/control/control_base.h"
#include "platform/com/errors.h"
#include "platform/com/picture.h"
#include "platform/fs/paths.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/frame_painter.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

namespace host::designer {

using namespace plat;

namespace {

// Window property names. The grid's pointer is stored on the grid and on the subclassed edit
// field, and the edit field's previous procedure is kept beside it.
constexpr std::string_view kSelfProperty = "QuillonPropertyWindow";
constexpr std::string_view kOldProcProperty = "QuillonPropertyEditorProc";
constexpr std::string_view kErrorCaption = "Properties";
constexpr std::string_view kPaletteLine = "Palette...";
constexpr int kHelpHeight = 40;
// Control id of the in-place editor; WM_COMMAND notifications are filtered on it.
constexpr int kEditorId = 100;
constexpr com::DISPID kAboutId = com::DISPID_ABOUTBOX;

// Lower-cases window class names for comparison; the cast to unsigned char keeps bytes above 127
// valid for tolower.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void addLine(HWND combo, const std::string& line) {
    sendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// The frame keeps its one child filling its client area.
LRESULT frameProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only resizing is handled; every other message gets default processing.
    if (msg == WM_SIZE) {
        plat::Rect c;
        getClientRect(h, c);
        if (const HWND child = getWindow(h, GW_CHILD)) moveWindow(child, 0, 0, c.width(), c.height(), true);
        return 0;
    }
    return defWindowProc(h, msg, wParam, lParam);
}

constexpr std::string_view kFrameClass = "QuillonPropertyFrame";

} // namespace

// Registers the frame class only when it is not yet registered, then creates a visible tool window
// of fixed starting size; a failure at either step throws.
HWND PropertyWindow::createFrame(const std::string& title) {
    WNDCLASS existing;
    if (!getClassInfo(kFrameClass, existing)) {
        WNDCLASS wc;
        wc.lpfnWndProc = &frameProc;
        // The class background takes a system colour index plus one, the platform's convention for
        // class brushes.
        wc.hbrBackground = ClassBackground::systemColor(COLOR_BTNFACE + 1);
        wc.lpszClassName = std::string(kFrameClass);
        if (registerClass(wc) == 0) throw ContainerError("cannot register the property frame's class");
    }
    const HWND frame = createWindowEx(WS_EX_TOOLWINDOW, kFrameClass, title, WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 0, 0, 260,
                                      420, 0);
    if (!frame) throw ContainerError("cannot create the property frame");
    return frame;
}

// Registers the grid's class if needed, with double clicks, which the mouse handler uses. It then
// builds a regular and a bold font of one face and derives the row height from them: a font 13
// pixels high gives rows of 17, and any font under 12 still gives 16.
PropertyWindow::PropertyWindow(Designer& designer, HWND parent) : m_designer(designer) {
    WNDCLASS existing;
    if (!getClassInfo(kClassName, existing)) {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &PropertyWindow::procedure;
        wc.hbrBackground = ClassBackground::systemColor(COLOR_WINDOW + 1);
        wc.lpszClassName = std::string(kClassName);
        if (registerClass(wc) == 0) throw ContainerError("cannot register the property window's class");
    }
    LogFont lf;
    lf.height = -11;
    lf.faceName = "DejaVu Sans";
    m_font = Font(lf);
    lf.weight = FW_BOLD;
    m_bold = Font(lf);
    m_rowHeight = std::max(16, m_font.metrics().height + 4);
    m_hwnd = createWindowEx(WS_EX_CLIENTEDGE, kClassName, "Properties", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0,
                            240, 320, parent);
    if (!m_hwnd) throw ContainerError("cannot create the property window");
    // The pointer is attached only after creation; messages sent during createWindowEx find none
    // and get default processing in procedure.
    setProp(m_hwnd, kSelfProperty, this);
    plat::Rect c;
    // Inside a frame made by createFrame the grid fills the frame at once; after that, the frame's
    // WM_SIZE keeps it filled.
    if (getClassName(parent) == kFrameClass && getClientRect(parent, c)) moveWindow(m_hwnd, 0, 0, c.width(), c.height(), true);
    layoutScroll();
}

// After WM_DESTROY has cleared m_hwnd there is nothing left to do. The editor is closed without
// committing, so destruction never writes a property.
PropertyWindow::~PropertyWindow() {
    if (!isWindow(m_hwnd)) return;
    closeEditor(false);
    removeProp(m_hwnd, kSelfProperty);
    destroyWindow(m_hwnd);
}

// ---- Rows ------------------------------------------------------------------------------------------

void PropertyWindow::show(const std::string& controlName) {
    // Showing the same control again only refreshes its values and keeps the selection and editor.
    // Another control first commits the open editor, then starts unselected at the top.
    if (controlName == m_control && !m_control.empty()) {
        refresh();
        return;
    }
    closeEditor(true);
    m_control = controlName;
    m_selected = -1;
    m_top = 0;
    reload();
}

void PropertyWindow::refresh() {
    // The selection is remembered by name, not index, because reload may change which rows exist,
    // for example the (About) row.
    const std::string name = m_selected >= 0 && m_selected < static_cast<int>(m_rows.size()) ? m_rows[m_selected].row.name : "";
    const bool hadEditor = m_editor != 0, focused = editorFocused();
    // Closed without commit: a refresh shows the designer's values and drops whatever was typed.
    closeEditor(false);
    reload();
    m_selected = name.empty() ? -1 : find(name);
    // The selected row keeps an editor, now showing the fresh value (and the focus, if it had it).
    if (hadEditor) openEditor();
    if (focused) focusEditor();
    invalidateRect(m_hwnd, nullptr, true);
}

// True when the focus is on the editor or inside it, such as on the edit field inside a typed
// combo box.
bool PropertyWindow::editorFocused() const {
    const HWND focus = getFocus();
    return m_editor && focus && (focus == m_editor || isChild(m_editor, focus));
}

void PropertyWindow::focusEditor() {
    if (!m_editor) return;
    setFocus(m_editorEdit ? m_editorEdit : m_editor);
    // Except in a Choice drop-down, the whole text is selected so that typing replaces it.
    if (m_rows[m_editorRow].kind != EditorKind::Choice) sendMessage(m_editorEdit, EM_SETSEL, 0, -1);
}

void PropertyWindow::reload() {
    m_rows.clear();
    // A name the designer no longer knows (deleted or renamed elsewhere) falls through to the
    // form's rows and clears m_control.
    if (!m_control.empty() && m_designer.siteOf(m_control)) {
        // "(About)" and "(Custom)" come first, as the browser has always listed them.
        Site* site = m_designer.siteOf(m_control);
        const com::ClassInfo* info = site->control()->typeInfo();
        // The (About) row is offered only when the control's type information has the about-box
        // member.
        if (info && info->findMember(kAboutId)) {
            GridRow r;
            r.row.name = "(About)";
            r.row.help = "Shows the control's about box.";
            r.kind = EditorKind::About;
            m_rows.push_back(std::move(r));
        }
        if (!propertyPageCaptions(m_designer, m_control).empty()) {
            GridRow r;
            r.row.name = "(Custom)";
            r.row.help = "Opens the control's property pages.";
            r.kind = EditorKind::Pages;
            m_rows.push_back(std::move(r));
        }
        // Properties are moved into the rows, and editorFor picks each row's editor from its state
        // and type.
        for (auto& p : m_designer.properties(m_control)) {
            GridRow r;
            r.kind = editorFor(p);
            r.row = std::move(p);
            m_rows.push_back(std::move(r));
        }
    } else {
        // Nothing selected: the form's own rows.
        m_control.clear();
        for (auto& p : m_designer.properties({})) {
            GridRow r;
            r.kind = editorFor(p);
            r.row = std::move(p);
            m_rows.push_back(std::move(r));
        }
    }
    // An index past the new end is dropped. A smaller one is kept even if it now names another
    // row, which is why callers find the row again by name.
    if (m_selected >= static_cast<int>(m_rows.size())) m_selected = -1;
    layoutScroll();
    invalidateRect(m_hwnd, nullptr, true);
}

// Case-insensitive, first match; -1 when no row has the name.
int PropertyWindow::find(const std::string& name) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (com::equalsIgnoreCase(m_rows[i].row.name, name)) return static_cast<int>(i);
    return -1;
}

// ---- Geometry --------------------------------------------------------------------------------------

plat::Rect PropertyWindow::gridArea() const {
    plat::Rect c;
    getClientRect(m_hwnd, c);
    // The bottom kHelpHeight pixels are the help pane; in a window shorter than that, the grid
    // area is empty rather than inverted.
    c.bottom = std::max(c.top, c.bottom - kHelpHeight);
    return c;
}

int PropertyWindow::nameWidth() const {
    const plat::Rect c = gridArea();
    // The name column takes two fifths of the width, at least 60 pixels: 240 wide gives 96.
    return std::max(60, c.width() * 2 / 5);
}

plat::Rect PropertyWindow::rowRect(int index) const {
    const plat::Rect c = gridArea();
    // Rows are placed in content pixels shifted by m_top, so a row scrolled past the top has a
    // negative y.
    const int y = index * m_rowHeight - m_top;
    return {0, y, c.right, y + m_rowHeight};
}

plat::Rect PropertyWindow::valueRect(int index) const {
    plat::Rect r = rowRect(index);
    r.left = nameWidth() + 1;
    r.bottom -= 1;
    return r;
}

plat::Rect PropertyWindow::buttonRect(int index) const {
    plat::Rect r = valueRect(index);
    // The "..." button is a square of row height at the right end of the value cell, and never
    // wider than the cell.
    r.left = std::max(r.left, r.right - m_rowHeight);
    return r;
}

int PropertyWindow::rowAt(Point p) const {
    const plat::Rect c = gridArea();
    if (p.y < c.top || p.y >= c.bottom) return -1;
    // With rows 17 high, m_top 34 and a click at y 5, the row is (5 + 34) / 17 = 2.
    const int i = (p.y + m_top) / m_rowHeight;
    return i >= 0 && i < static_cast<int>(m_rows.size()) ? i : -1;
}

// Clamps m_top so the last row can end at the grid's bottom but no lower: 20 rows of 17 (340
// pixels) in an area 200 high allow m_top from 0 to 140. The scroll range is the content height,
// and the page is the visible height.
void PropertyWindow::layoutScroll() {
    const plat::Rect c = gridArea();
    const int total = static_cast<int>(m_rows.size()) * m_rowHeight;
    m_top = std::clamp(m_top, 0, std::max(0, total - c.height()));
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = std::max(0, total - 1);
    si.nPage = static_cast<UINT>(std::max(0, c.height()));
    si.nPos = m_top;
    setScrollInfo(m_hwnd, SB_VERT, si, true);
}

// The editor is committed before scrolling because it sits at fixed window coordinates. It is then
// reopened on the selected row, which openEditor skips when that row is not wholly visible.
void PropertyWindow::scrollTo(int top) {
    closeEditor(true);
    const int before = m_top;
    m_top = top;
    layoutScroll();
    if (m_top != before) invalidateRect(m_hwnd, nullptr, true);
    if (m_selected >= 0) openEditor();
}

// ---- Painting --------------------------------------------------------------------------------------

std::string PropertyWindow::helpText() const {
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size())) return {};
    const PropertyRow& r = m_rows[m_selected].row;
    // An enumeration's current constant has help of its own.
    for (std::size_t i = 0; i < r.choices.size() && i < r.choiceHelp.size(); ++i)
        if (r.choices[i] == r.value && !r.choiceHelp[i].empty()) return r.help.empty() ? r.choiceHelp[i] : r.help + " " + r.choiceHelp[i] + ".";
    // A row without choice help, or whose value is not one of its choices, shows the property's
    // help alone.
    return r.help;
}

void PropertyWindow::paint() {
    PAINTSTRUCT ps;
    // If beginPaint fails there is nothing to paint; endPaint runs only after paintInto has
    // returned and restored its selections.
    if (!beginPaint(m_hwnd, ps)) return;
    paintInto(ps);
    endPaint(m_hwnd, ps);
}

// The selections made here go back before endPaint releases the context.
void PropertyWindow::paintInto(PAINTSTRUCT& ps) {
    Dc& dc = ps.hdc.dc();
    plat::Rect client;
    getClientRect(m_hwnd, client);
    const plat::Rect area = gridArea();
    const int split = nameWidth();
    // Brushes are made on each paint from the current system colours, so a change of colour scheme
    // shows at the next paint.
    const Brush window(sysColor(COLOR_WINDOW));
    const Brush line(sysColor(COLOR_BTNFACE));
    const Brush highlight(sysColor(COLOR_HIGHLIGHT));
    dc.fillRect(area, window);
    dc.setBkMode(TRANSPARENT);
    // The returned selection puts the previous font back when it goes out of scope at the end of
    // paintInto.
    auto font = dc.select(m_font);
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const plat::Rect r = rowRect(i);
        // Rows wholly above or below the grid area are skipped. A partly visible last row spills
        // downward but is covered by the help pane, which is filled after the loop.
        if (r.bottom <= area.top || r.top >= area.bottom) continue;
        const PropertyRow& row = m_rows[i].row;
        const bool selected = i == m_selected;
        plat::Rect name{r.left, r.top, split, r.bottom - 1};
        if (selected) dc.fillRect(name, highlight);
        dc.setTextColor(sysColor(selected ? COLOR_HIGHLIGHTTEXT : row.greyed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        plat::Rect text = name;
        text.left += 3;
        dc.drawText(row.name, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        plat::Rect value = valueRect(i);
        plat::Rect valueText = value;
        valueText.left += 3;
        // A swatch is drawn only when the value parses as colour text; any other value shows as
        // text alone.
        if (m_rows[i].kind == EditorKind::Color || row.type == com::Type::Color) {
            if (const auto c = parseColorText(row.value)) {
                // A swatch of the colour before its text.
                const plat::Rect swatch{value.left + 2, value.top + 2, value.left + 2 + (value.height() - 4) * 3 / 2, value.bottom - 2};
                dc.fillRect(swatch, Brush(translateColor(*c)));
                dc.frameRect(swatch, Brush(sysColor(COLOR_WINDOWTEXT)));
                valueText.left = swatch.right + 3;
            }
        }
        dc.setTextColor(sysColor(row.greyed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        dc.drawText(row.value, valueText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The button is drawn only on the selected row, which is the only row where the mouse
        // handler tests for it.
        if (selected && hasDialogButton(m_rows[i].kind)) {
            const plat::Rect b = buttonRect(i);
            FramePainter::buttonFace(ps.hdc, b, false);
            dc.setTextColor(sysColor(COLOR_BTNTEXT));
            plat::Rect dots = b;
            dc.drawText("...", dots, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // Grid lines: one pixel under each row and one at the split between name and value.
        dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, line);
        dc.fillRect({split, r.top, split + 1, r.bottom}, line);
    }
    // The help pane: the row's name in bold, then its help string.
    plat::Rect pane{client.left, area.bottom, client.right, client.bottom};
    dc.fillRect(pane, Brush(sysColor(COLOR_BTNFACE)));
    // In a window too small for the pane, its edge and text are skipped.
    if (pane.height() > 4) {
        FramePainter::sunkenEdge(ps.hdc, pane);
        if (m_selected >= 0 && m_selected < static_cast<int>(m_rows.size())) {
            dc.setTextColor(sysColor(COLOR_BTNTEXT));
            plat::Rect t{pane.left + 4, pane.top + 3, pane.right - 4, pane.top + 3 + m_rowHeight - 2};
            {
                // The bold font is selected only for the name, inside its own scope.
                auto bold = dc.select(m_bold);
                dc.drawText(m_rows[m_selected].row.name, t, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            }
            plat::Rect h{pane.left + 4, t.bottom, pane.right - 4, pane.bottom - 2};
            dc.drawText(helpText(), h, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        }
    }
}

// ---- Editors ---------------------------------------------------------------------------------------

void PropertyWindow::selectRow(int index) {
    // Moving to another row commits the open editor. If the value is refused, its error box shows
    // and the editor closes anyway.
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return;
    if (index != m_selected) closeEditor(true);
    // The commit may have reloaded the rows (a rename); the index still names the same row.
    if (index >= static_cast<int>(m_rows.size())) return;
    m_selected = index;
    const plat::Rect r = rowRect(index), area = gridArea();
    // A partly hidden row is scrolled just far enough to show it whole, upward or downward.
    if (r.top < area.top) scrollTo(m_top + r.top - area.top);
    else if (r.bottom > area.bottom) scrollTo(m_top + r.bottom - area.bottom);
    invalidateRect(m_hwnd, nullptr, true);
    if (!m_editor) openEditor();
}

// Nothing opens for a row whose value cell is not wholly inside the grid area, or for kinds other
// than Text, Choice and Color; those rows act through their button or a double click.
void PropertyWindow::openEditor() {
    if (m_editor || m_selected < 0 || m_selected >= static_cast<int>(m_rows.size())) return;
    const GridRow& g = m_rows[m_selected];
    plat::Rect v = valueRect(m_selected);
    const plat::Rect area = gridArea();
    if (v.top < area.top || v.bottom > area.bottom) return;
    switch (g.kind) {
    case EditorKind::Text:
        m_editor = createWindowEx(0, "EDIT", g.row.value, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, v.left + 1, v.top, v.width() - 1,
                                  v.height(), m_hwnd, kEditorId);
        m_editorEdit = m_editor;
        break;
    case EditorKind::Choice:
    case EditorKind::Color: {
        const bool typed = g.kind == EditorKind::Color;
        // A colour row also takes typed text (CBS_DROPDOWN), while a choice row allows only its
        // lines. The window height leaves room for ten lines of the open list.
        m_editor = createWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | (typed ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST),
                                  v.left, v.top, v.width(), v.height() + 10 * m_rowHeight, m_hwnd, kEditorId);
        if (!m_editor) break;
        for (const auto& line : dropDownLines(m_selected)) addLine(m_editor, line);
        // Selects the line equal to the current value. A colour value is colour text and may match
        // no line, so for a typed row that text is set as well.
        const auto at = sendMessage(m_editor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(g.row.value.c_str()));
        if (at >= 0) sendMessage(m_editor, CB_SETCURSEL, static_cast<WPARAM>(at));
        if (typed) setWindowText(m_editor, g.row.value);
        m_editorEdit = m_editor;
        // A typed combo box holds an edit field. That child is what gets subclassed and focused,
        // so keys typed into it reach editorProcedure.
        if (typed)
            enumChildWindows(m_editor, [this](HWND h) {
                if (lower(getClassName(h)) == "edit") m_editorEdit = h;
                return true;
            });
        break;
    }
    default: break;
    }
    if (!m_editor) return;
    sendMessage(m_editor, WM_SETFONT, reinterpret_cast<WPARAM>(&m_font), FALSE);
    m_editorRow = m_selected;
    // Enter and Escape reach the grid through the editor's own procedure.
    setProp(m_editorEdit, kOldProcProperty, reinterpret_cast<HANDLE>(setWindowProc(m_editorEdit, &PropertyWindow::editorProcedure)));
    setProp(m_editorEdit, kSelfProperty, this);
}

void PropertyWindow::closeEditor(bool commit) {
    if (!m_editor) return;
    // m_busy suppresses the commit while a designer call or modal box is in progress, so a close
    // started from inside one does not set the property again.
    if (commit && !m_busy) commitEditor();
    // m_editor is read again because the commit may have closed it or replaced it through changed.
    if (!m_editor) return;
    const HWND editor = m_editor;
    // The old procedure is restored before destruction, and only while the edit field still
    // exists.
    if (isWindow(m_editorEdit)) {
        if (auto* old = reinterpret_cast<WNDPROC>(removeProp(m_editorEdit, kOldProcProperty))) setWindowProc(m_editorEdit, old);
        removeProp(m_editorEdit, kSelfProperty);
    }
    // The members are cleared before destroyWindow, so kill-focus notifications sent during
    // destruction find no editor and do nothing.
    m_editor = 0;
    m_editorEdit = 0;
    m_editorRow = -1;
    const bool hadFocus = getFocus() == editor || isChild(editor, getFocus());
    destroyWindow(editor);
    // Focus that was in the editor moves to the grid, so keyboard input stays in the window.
    if (hadFocus && isWindow(m_hwnd)) setFocus(m_hwnd);
}

// Takes what the editor shows. True when it was set (or nothing changed).
bool PropertyWindow::commitEditor() {
    // With no editor there is nothing to take, which counts as success.
    if (!m_editor || m_editorRow < 0 || m_editorRow >= static_cast<int>(m_rows.size())) return true;
    const int row = m_editorRow;
    const GridRow& g = m_rows[row];
    // A drop-down list commits its selected line, or nothing when no line is selected.
    if (g.kind == EditorKind::Choice) {
        const auto sel = sendMessage(m_editor, CB_GETCURSEL);
        const auto lines = dropDownLines(row);
        if (sel < 0 || sel >= static_cast<LRESULT>(lines.size())) return true;
        return apply(row, lines[static_cast<std::size_t>(sel)]);
    }
    std::string text = getWindowText(m_editor);
    if (g.kind == EditorKind::Color) {
        // Picking the Palette... line sets nothing here; choose opens the colour chooser for it.
        if (text == kPaletteLine) return true;
        const auto c = colorFromLine(text);
        if (!c) {
            refused("Invalid property value");
            return false;
        }
        // Every accepted form (a system colour's line or name, or colour text) becomes colour text
        // before it is compared and set.
        text = colorText(*c);
    }
    return apply(row, text);
}

bool PropertyWindow::apply(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return false;
    // This is a copy, because the rows may be rebuilt before this function ends.
    const PropertyRow row = m_rows[index].row;
    // Text equal to the shown value succeeds without calling the designer, so leaving an unchanged
    // editor records no step.
    if (text == row.value) return true;
    // The control may have gone (deleted, undone) while its editor was open: nothing to set. ""
    // is the form, which stays.
    if (!m_control.empty() && !m_designer.siteOf(m_control)) return false;
    // Name, and Index in a control array, give the control another key: the rows follow it.
    const Item* item = m_control.empty() ? nullptr : m_designer.layout().find(m_control);
    const unsigned id = item ? item->id : 0;
    // The flag spans the designer call, so focus changes that the call causes do not commit the
    // editor again.
    m_busy = true;
    const std::string error = m_designer.setProperty(m_control, row.name, text);
    m_busy = false;
    if (!error.empty()) {
        refused(error);
        return false;
    }
    for (const auto& it : m_designer.layout().items())
        if (id && it.id == id) m_control = it.name;
    changed();
    return true;
}

// Sets an object value, such as a font or picture, directly. Unlike apply, it does not compare
// with the shown text and does not follow renames.
bool PropertyWindow::applyValue(int index, const com::Variant& value) {
    if (index < 0 || index >= static_cast<int>(m_rows.size()) || (!m_control.empty() && !m_designer.siteOf(m_control))) return false;
    m_busy = true;
    const std::string error = m_designer.setPropertyValue(m_control, m_rows[index].row.name, value);
    m_busy = false;
    if (!error.empty()) {
        refused(error);
        return false;
    }
    changed();
    return true;
}

// The control's error in a box; the editor shows the old value again.
void PropertyWindow::refused(const std::string& error) {
    // The flag keeps the kill-focus caused by the message box from committing the same value
    // again.
    m_busy = true;
    messageBox(m_hwnd, error, kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
    m_busy = false;
    restoreEditor();
}

// Puts the row's current value back in the editor. A choice whose value is not among the lines
// gets no selection, because the failed search passes -1.
void PropertyWindow::restoreEditor() {
    if (m_editor && m_editorRow >= 0 && m_editorRow < static_cast<int>(m_rows.size())) {
        const GridRow& g = m_rows[m_editorRow];
        if (g.kind == EditorKind::Choice) {
            const auto at = sendMessage(m_editor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(g.row.value.c_str()));
            sendMessage(m_editor, CB_SETCURSEL, static_cast<WPARAM>(at));
        } else {
            setWindowText(m_editor, g.row.value);
        }
    }
}

void PropertyWindow::changed() {
    // The selection is kept by name across the reload.
    const std::string name = m_selected >= 0 && m_selected < static_cast<int>(m_rows.size()) ? m_rows[m_selected].row.name : "";
    const bool hadEditor = m_editor != 0, focused = editorFocused();
    // The editor goes with the rows it was made for; the new value shows in a fresh one, which keeps
    // the focus so typing goes on.
    if (m_editor) {
        m_busy = true;
        closeEditor(false);
        m_busy = false;
    }
    reload();
    m_selected = name.empty() ? -1 : find(name);
    if (hadEditor) openEditor();
    if (focused) focusEditor();
    // onChanged runs last, after the grid already shows the new values.
    if (onChanged) onChanged();
}

// A choice row's lines are its choices; a colour row lists every system colour and then Palette...
// last; any other kind has none. Combo indices match these indices because the lines were added in
// this order.
std::vector<std::string> PropertyWindow::dropDownLines(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return {};
    const GridRow& g = m_rows[index];
    if (g.kind == EditorKind::Choice) return g.row.choices;
    if (g.kind != EditorKind::Color) return {};
    std::vector<std::string> lines;
    for (const auto& c : systemColors()) lines.push_back(systemColorLine(c));
    lines.emplace_back(kPaletteLine);
    return lines;
}

// Selects the row, types into its editor and commits, as Enter would. Fails when the row gets no
// editor (for example it is scrolled out of view) or is neither a Text nor a Color row.
bool PropertyWindow::enterText(int index, const std::string& text) {
    selectRow(index);
    if (m_selected != index || !m_editor || (m_rows[index].kind != EditorKind::Text && m_rows[index].kind != EditorKind::Color)) return false;
    setWindowText(m_editor, text);
    return commitEditor();
}

// Selects a line by its exact text, as a mouse pick would; false when the line is not offered.
bool PropertyWindow::choose(int index, const std::string& line) {
    selectRow(index);
    if (m_selected != index || !m_editor) return false;
    const auto lines = dropDownLines(index);
    const auto at = std::find(lines.begin(), lines.end(), line);
    if (at == lines.end()) return false;
    sendMessage(m_editor, CB_SETCURSEL, static_cast<WPARAM>(at - lines.begin()));
    if (line == kPaletteLine) {
        // The colour chooser starts from the colour shown.
        COLORREF start = 0;
        if (const auto c = parseColorText(m_rows[index].row.value)) start = translateColor(*c);
        m_busy = true;
        const auto chosen = cdlg::chooseColor(start, m_hwnd);
        m_busy = false;
        // Cancelling the chooser rebuilds the grid and selects the row again, so the combo no
        // longer shows the Palette... line.
        if (!chosen) {
            refresh();
            selectRow(index);
            return false;
        }
        // The chosen colour bypasses the editor and goes to the designer as colour text.
        return apply(index, colorText(*chosen));
    }
    // In a typed colour row the line becomes the editor's text, which commitEditor turns back into
    // a colour through colorFromLine.
    if (m_rows[index].kind == EditorKind::Color) setWindowText(m_editor, line);
    return commitEditor();
}

bool PropertyWindow::pressButton(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return false;
    selectRow(index);
    // This is a copy, because selectRow or the dialogs below may rebuild the rows.
    const GridRow g = m_rows[index];
    // "" is the form: its Font row has the button, and it has no about box or pages.
    Site* site = m_control.empty() ? nullptr : m_designer.siteOf(m_control);
    if (!m_control.empty() && !site) return false;
    switch (g.kind) {
    case EditorKind::About: {
        if (!site) return false;
        com::ExcepInfo ex;
        m_busy = true;
        const auto hr = site->control()->invoke(kAboutId, com::DISPATCH_METHOD, {}, nullptr, &ex);
        m_busy = false;
        // A failing call (negative HRESULT) shows the control's description, or a fixed message
        // when it gave none. An about box changes no property, so this returns false either way.
        if (hr < 0) refused(ex.description.empty() ? "The control has no about box" : ex.description);
        return false;
    }
    case EditorKind::Pages: {
        m_busy = true;
        // The pages dialog sets its own changes through the designer; the grid reloads only when
        // something was applied.
        const bool applied = showPropertyPages(m_designer, m_control, m_hwnd);
        m_busy = false;
        if (applied) changed();
        return applied;
    }
    case EditorKind::Font: {
        const com::Variant current = m_designer.propertyValue(m_control, g.row.name);
        com::FontDesc desc;
        // A value that is not a font object leaves desc at its defaults, so the chooser starts
        // from them.
        const auto font = current.vt() == com::VT_DISPATCH ? com::queryInterface<com::IFontDisp>(current.dispatch()) : nullptr;
        if (font) desc = font->desc();
        cdlg::FontChoice start;
        start.family = desc.name;
        // The size is held scaled by 10000: a scaled value of 120000 shows as 12 points.
        start.points = static_cast<double>(desc.size.scaled) / 10000.0;
        start.bold = desc.bold();
        start.italic = desc.italic;
        start.underline = desc.underline;
        start.strikeout = desc.strikethrough;
        m_busy = true;
        const auto chosen = cdlg::chooseFont(start, m_hwnd);
        m_busy = false;
        // Cancelling, or confirming the starting choice unchanged, sets nothing.
        if (!chosen || *chosen == start) return false;
        desc.name = chosen->family;
        // Adding 0.5 rounds to the nearest unit: 10.5 points becomes 105000.
        desc.size.scaled = static_cast<std::int64_t>(chosen->points * 10000.0 + 0.5);
        // Bold becomes weight 700 and anything else 400.
        desc.weight = static_cast<std::int16_t>(chosen->bold ? 700 : 400);
        desc.italic = chosen->italic;
        desc.underline = chosen->underline;
        desc.strikethrough = chosen->strikeout;
        // A new font object: the old one stays as it was for undo.
        const auto fresh = com::createFont(desc);
        return applyValue(index, com::Variant(com::queryInterface<com::IDispatch>(fresh)));
    }
    case EditorKind::Picture: {
        cdlg::FileDialogOptions o;
        o.title = "Load Picture";
        o.filter = std::string(kPictureFilter);
        m_busy = true;
        const std::string path = cdlg::getOpenFileName(o, m_hwnd);
        m_busy = false;
        if (path.empty()) return false;
        com::RefPtr<com::IPictureDisp> picture;
        try {
            const auto native = fs::nativePath(path);
            // A path that has a native form is loaded through it; otherwise it is loaded as given.
            picture = loadPictureFile(native ? native.path : path);
        } catch (const com::DispException& e) {
            // A file that the picture loader rejects shows its error and sets nothing.
            refused(e.what());
            return false;
        }
        return applyValue(index, com::Variant(com::queryInterface<com::IDispatch>(picture)));
    }
    default: return false;
    }
}

// Only picture rows can be cleared (the Delete key); they are set to an empty picture object.
bool PropertyWindow::clearValue(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size()) || m_rows[index].kind != EditorKind::Picture) return false;
    selectRow(index);
    return applyValue(index, com::Variant(com::queryInterface<com::IDispatch>(com::emptyPicture())));
}

// ---- Messages --------------------------------------------------------------------------------------

LRESULT PropertyWindow::editorProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Both pointers are read from the subclassed window itself; with neither, the message gets
    // default processing.
    auto* self = static_cast<PropertyWindow*>(getProp(hwnd, kSelfProperty));
    const auto old = reinterpret_cast<WNDPROC>(getProp(hwnd, kOldProcProperty));
    // Enter commits and Escape restores on key down. The matching WM_CHAR is swallowed below, so
    // neither key reaches the edit field or combo box.
    if (self && msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        if (wParam == VK_RETURN) self->commitEditor();
        else self->restoreEditor();
        return 0;
    }
    // Up and Down in a text editor set what it shows and go on to the row above or below, still
    // typing (a drop-down keeps its arrows for its lines).
    if (self && msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && self->m_editorRow >= 0 &&
        self->m_rows[self->m_editorRow].kind == EditorKind::Text) {
        // Moving up from the first row or down from the last commits the value but stays on the
        // row.
        const int next = self->m_editorRow + (wParam == VK_UP ? -1 : 1);
        if (self->commitEditor() && next >= 0 && next < static_cast<int>(self->m_rows.size())) {
            self->selectRow(next);
            self->focusEditor();
        }
        return 0;
    }
    if (self && msg == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) return 0;
    // DLGC_WANTALLKEYS makes dialog navigation pass Enter, Escape and the arrows to the editor
    // instead of using them itself.
    if (self && msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS | (old ? callWindowProc(old, hwnd, msg, wParam, lParam) : 0);
    return old ? callWindowProc(old, hwnd, msg, wParam, lParam) : defWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT PropertyWindow::procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<PropertyWindow*>(getProp(hwnd, kSelfProperty));
    // Messages sent before the constructor attaches the pointer, or after WM_DESTROY removes it,
    // get default processing.
    if (!self) return defWindowProc(hwnd, msg, wParam, lParam);
    return self->handle(msg, wParam, lParam);
}

LRESULT PropertyWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        // The editor keeps what is typed and follows its cell (which may leave the visible area).
        layoutScroll();
        if (m_editor) {
            const plat::Rect v = valueRect(m_editorRow);
            // A drop-down keeps the extra list height it was created with.
            moveWindow(m_editor, v.left, v.top, v.width(), m_rows[m_editorRow].kind == EditorKind::Text ? v.height() : v.height() + 10 * m_rowHeight, true);
        } else if (m_selected >= 0) {
            // With no editor, a resize that brings the selected row wholly into view opens one.
            openEditor();
        }
        invalidateRect(m_hwnd, nullptr, true);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int i = rowAt(p);
        // A click takes the focus to the grid unless it is already there or in the editor; this
        // also lets the editor's kill-focus commit it.
        if (getFocus() != m_hwnd && !isChild(m_hwnd, getFocus())) setFocus(m_hwnd);
        if (i < 0) return 0;
        // The button test uses the selection from before the click, so a first click only selects
        // the row and a later click on "..." presses it.
        const bool onButton = i == m_selected && hasDialogButton(m_rows[i].kind) && buttonRect(i).contains(p);
        selectRow(i);
        if (onButton) {
            pressButton(i);
        } else if (msg == WM_LBUTTONDBLCLK && i < static_cast<int>(m_rows.size())) {
            // A double click steps a drop-down to its next choice, or opens the row's dialog.
            const GridRow& g = m_rows[i];
            if (g.kind == EditorKind::Choice && !g.row.choices.empty()) {
                const auto at = std::find(g.row.choices.begin(), g.row.choices.end(), g.row.value);
                // Cycles through the choices: with three choices and the value at index 2, next is
                // (2 + 1) % 3 = 0. A value not among the choices starts at the first.
                const std::size_t next = at == g.row.choices.end() ? 0 : static_cast<std::size_t>(at - g.row.choices.begin() + 1) % g.row.choices.size();
                choose(i, g.row.choices[next]);
            } else if (hasDialogButton(g.kind)) {
                pressButton(i);
            }
        } else if (m_editor && i == m_editorRow) {
            setFocus(m_editor);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // Arrows move the selection, and Down with nothing selected picks the first row. Enter
        // presses a row's button, and Delete clears a picture row.
        if (wParam == VK_UP && m_selected > 0) selectRow(m_selected - 1);
        else if (wParam == VK_DOWN && m_selected + 1 < static_cast<int>(m_rows.size())) selectRow(m_selected + 1);
        else if (wParam == VK_DOWN && m_selected < 0 && !m_rows.empty()) selectRow(0);
        else if (wParam == VK_RETURN && m_selected >= 0 && hasDialogButton(m_rows[m_selected].kind)) pressButton(m_selected);
        else if (wParam == VK_DELETE && m_selected >= 0) clearValue(m_selected);
        return 0;
    case WM_VSCROLL: {
        const plat::Rect area = gridArea();
        int top = m_top;
        switch (LOWORD(static_cast<DWORD>(wParam))) {
        case SB_LINEUP: top -= m_rowHeight; break;
        case SB_LINEDOWN: top += m_rowHeight; break;
        case SB_PAGEUP: top -= area.height(); break;
        case SB_PAGEDOWN: top += area.height(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = HIWORD(static_cast<DWORD>(wParam)); break;
        default: return 0;
        }
        scrollTo(top);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Each 120-unit wheel step scrolls three rows, and a forward (positive) delta scrolls up:
        // with 17-pixel rows, one step lowers m_top by 51.
        scrollTo(m_top - static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(wParam))) / 120 * 3 * m_rowHeight);
        return 0;
    case WM_COMMAND:
        // Notifications while m_busy is set are ignored, so a modal box or designer call does not
        // start a second commit.
        if (LOWORD(static_cast<DWORD>(wParam)) == kEditorId && m_editor && !m_busy) {
            const WORD code = HIWORD(static_cast<DWORD>(wParam));
            if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS) {
                // Leaving the editor for anything but its own parts sets what it shows.
                const HWND focus = getFocus();
                if (focus != m_editor && !isChild(m_editor, focus)) commitEditor();
            } else if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !sendMessage(m_editor, CB_GETDROPPEDSTATE))) {
                const auto sel = sendMessage(m_editor, CB_GETCURSEL);
                const auto lines = dropDownLines(m_editorRow);
                if (sel >= 0 && sel < static_cast<LRESULT>(lines.size())) {
                    const int row = m_editorRow;
                    const std::string line = lines[static_cast<std::size_t>(sel)];
                    // The pick is handled after the combo finishes its own message, through a
                    // posted WM_APP that carries the row; the line waits in m_pendingLine.
                    postMessage(m_hwnd, WM_APP, static_cast<WPARAM>(row), 0);
                    m_pendingLine = line;
                }
            }
        }
        return 0;
    case WM_APP:
        // A line chosen in the drop-down, taken after the list has closed.
        if (!m_pendingLine.empty()) {
            const std::string line = std::move(m_pendingLine);
            m_pendingLine.clear();
            choose(static_cast<int>(wParam), line);
        }
        return 0;
    case WM_DESTROY:
        // The window is gone, so its handles are cleared; the destructor and closeEditor then find
        // nothing to close.
        removeProp(m_hwnd, kSelfProperty);
        m_hwnd = 0;
        m_editor = 0;
        m_editorEdit = 0;
        return 0;
    default: break;
    }
    return defWindowProc(m_hwnd, msg, wParam, lParam);
}

} // namespace host::designer
