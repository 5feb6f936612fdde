/*
 * The designer's main window: a menu bar, a toolbox, a scrolling pane that holds the form being
 * designed, and a docked property pane, all around at most one Designer at a time. `attach` builds
 * the Designer, its DesignSurface and its PropertyWindow together and wires their callbacks back
 * to this window, and `detach` tears them down surface-first, since both hold references into the
 * Designer. Every action, whether from the menu, a key, or a script naming a command by its label,
 * ends in `command(int)`, which first reaps a finished Run. Run spawns a second program on a copy
 * of the form, and View Code and double-clicks work on the `.lua` code-behind beside the form
 * file.
 */
#include "host/designer/designer_window.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <cctype>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include "host/designer/page_dialog.h"
#include "platform/cdlg/common_dialogs.h"
#include "platform/fs/paths.h"
#include "platform/gfx/constants.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"

// The process environment, handed unchanged to the Run child and the editor by posix_spawn.
extern char** environ;

namespace host::designer {

using plat::HWND;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

namespace {

constexpr const char* kClass = "QuillonDesigner";
constexpr const char* kPaneClass = "QuillonDesignPane";
constexpr const char* kPropertyPaneClass = "QuillonPropertyPane";
// The window property under which `this` is stored on the main window and the design pane, so the
// static window procedures can find their object.
constexpr const char* kProp = "QuillonDesignerWindow";
// Width in pixels of the docked property pane; `layoutChildren` takes it from the right of the
// client area.
constexpr int kPropertyWidth = 240;
// The function keys counted up from VK_F1: F5 is four past it, F7 six past.
constexpr UINT kF5 = plat::VK_F1 + 4, kF7 = plat::VK_F1 + 6;

// Menu command ids, one block of a hundred per menu; within a block the ids follow one another.
// They are both the WM_COMMAND ids and the ids in kEntries.
enum Command : UINT {
    CmdNew = 100, CmdOpen, CmdSave, CmdSaveAs, CmdRun, CmdExit,
    CmdUndo = 200, CmdRedo, CmdCut, CmdCopy, CmdPaste, CmdDelete, CmdSelectAll,
    CmdAlignLefts = 300, CmdSameSize, CmdFront, CmdBack, CmdTabOrder,
    CmdToolbox = 400, CmdProperties, CmdGrid, CmdCode,
};

// One menu item; `menu` indexes kMenus and a zero id makes a separator with no label.
struct MenuEntry {
    int menu;            // 0 File, 1 Edit, 2 Format, 3 View
    UINT id;             // 0: a separator
    const char* label;
};

// The top-level menu titles, in the order `buildMenu` appends them; a MenuEntry's `menu` is an
// index into this array.
constexpr const char* kMenus[] = {"&File", "&Edit", "F&ormat", "&View"};

// Each popup is filled in this order. The text after the tab is only shown: the shortcuts
// themselves are handled in `accelerator`. Scripts find a command by its label through
// `plainLabel`, and the first entry that matches wins.
constexpr MenuEntry kEntries[] = {
    {0, CmdNew, "&New\tCtrl+N"}, {0, CmdOpen, "&Open...\tCtrl+O"}, {0, CmdSave, "&Save\tCtrl+S"},
    {0, CmdSaveAs, "Save &As..."}, {0, 0, nullptr}, {0, CmdRun, "&Run\tF5"}, {0, 0, nullptr}, {0, CmdExit, "E&xit"},
    {1, CmdUndo, "&Undo\tCtrl+Z"}, {1, CmdRedo, "&Redo\tCtrl+Y"}, {1, 0, nullptr}, {1, CmdCut, "Cu&t\tCtrl+X"},
    {1, CmdCopy, "&Copy\tCtrl+C"}, {1, CmdPaste, "&Paste\tCtrl+V"}, {1, CmdDelete, "&Delete\tDel"}, {1, 0, nullptr},
    {1, CmdSelectAll, "Select &All\tCtrl+A"},
    {2, CmdAlignLefts, "&Align Lefts"}, {2, CmdSameSize, "&Make Same Size"}, {2, 0, nullptr},
    {2, CmdFront, "&Bring to Front"}, {2, CmdBack, "&Send to Back"}, {2, 0, nullptr}, {2, CmdTabOrder, "&Tab Order..."},
    {3, CmdToolbox, "&Toolbox"}, {3, CmdProperties, "&Properties"}, {3, CmdGrid, "&Grid..."}, {3, 0, nullptr},
    {3, CmdCode, "View &Code\tF7"},
};

// "Save &As...\tCtrl+S" -> "Save As": what a script names a command by.
std::string plainLabel(std::string_view label) {
    std::string out;
    // Only the part before the tab is kept, with every ampersand dropped, so "&Open...\tCtrl+O"
    // gives "Open..." here.
    for (char c : label.substr(0, label.find('\t'))) {
        if (c != '&') out += c;
    }
    while (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// Registers a window class unless one of that name exists already, so each window made after the
// first reuses the classes.
void registerOnce(const char* name, plat::WNDPROC proc, int background) {
    plat::WNDCLASS existing;
    if (plat::getClassInfo(name, existing)) return;
    plat::WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    // Class backgrounds take a system colour index plus one, so COLOR_BTNFACE paints the button
    // face.
    wc.hbrBackground = plat::ClassBackground::systemColor(background + 1);
    plat::registerClass(wc);
}

std::string fileNameOf(const std::string& path) {
    // A document with no path yet is shown and asked about as "Untitled".
    return path.empty() ? "Untitled" : std::filesystem::path(path).filename().string();
}

// Writes a text file beside its final name and renames it over, so a failure leaves the old whole.
void writeAtomically(const std::string& path, const std::string& text) {
    // The process id in the temporary name keeps two processes saving the same file from writing
    // into one temporary file.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the state check makes a failed write show in `out` while the temporary
        // file can still be removed.
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            throw std::runtime_error("cannot write " + path);
        }
    }
    std::error_code ec;
    // The rename replaces the old file in one step, so a reader sees either the old text or the
    // new, never a half-written file.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw std::runtime_error("cannot write " + path + ": " + ec.message());
    }
}

// The path of the running executable from /proc, used when no program is given for Run; if the
// link cannot be read, the bare name "formhost" is used instead.
std::string thisProgram() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("formhost") : p.string();
}

} // namespace

// The classes are registered before any window is made. The design pane and the property pane
// share `paneProc`, but with different background colours.
DesignerWindow::DesignerWindow(Options options) : m_options(std::move(options)) {
    registerOnce(kClass, &DesignerWindow::proc, plat::COLOR_BTNFACE);
    registerOnce(kPaneClass, &DesignerWindow::paneProc, plat::COLOR_APPWORKSPACE);
    registerOnce(kPropertyPaneClass, &DesignerWindow::paneProc, plat::COLOR_BTNFACE);
    m_hwnd = plat::createWindowEx(0, kClass, kTitle, plat::WS_OVERLAPPEDWINDOW | plat::WS_CLIPCHILDREN, 20, 20, 1040, 680, 0, 0, nullptr);
    if (!m_hwnd) throw std::runtime_error("cannot create the designer window");
    // `proc` ignores messages until this property is set, so those sent during `createWindowEx` go
    // to the default procedure.
    plat::setProp(m_hwnd, kProp, this);
    buildMenu();
    m_toolbox = std::make_unique<ToolboxWindow>(m_hwnd);
    // A tool chosen before any document is open is not lost: `attach` hands the toolbox's current
    // choice to each new surface.
    m_toolbox->onChosen = [this](const std::string& progId) {
        if (m_surface) m_surface->setTool(progId);
    };
    // Keys pressed while the toolbox has focus take the same path as keys on the form.
    m_toolbox->onKey = [this](UINT vk, bool ctrl, bool shift) { accelerator(vk, ctrl, shift); };
    m_pane = plat::createWindowEx(0, kPaneClass, "", plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN, 0, 0, 10, 10, m_hwnd, 0, nullptr);
    // The property window docks here.
    m_propertyPane = plat::createWindowEx(0, kPropertyPaneClass, "Properties", plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER,
                                          0, 0, kPropertyWidth, 10, m_hwnd, 0, nullptr);
    // Only the design pane carries the back pointer; the property pane never finds `this` in
    // `paneProc` and gets the default handling.
    plat::setProp(m_pane, kProp, this);
    // Sizes the children to the fresh client area; `layoutChildren` does nothing until the toolbox
    // and both panes exist.
    layoutChildren();
    plat::showWindow(m_hwnd, plat::SW_SHOW);
    // Modules that cannot be loaded are left out of the toolbox; the person hears about them once.
    if (const auto failed = ToolboxWindow::failedModules(); !failed.empty()) {
        std::string text = "These control modules could not be loaded and are left out of the toolbox:";
        for (const auto& f : failed) text += "\n" + f;
        plat::messageBox(m_hwnd, text, kTitle, plat::MB_OK | plat::MB_ICONWARNING);
    }
}

// `detach` first closes the form while the surface and the property window are taken down in
// order. The toolbox goes before the main window it lives in. `reap` last collects a finished Run;
// a Run still going keeps its files, since `reap` leaves them while the child lives.
DesignerWindow::~DesignerWindow() {
    detach();
    m_toolbox.reset();
    if (m_hwnd) {
        plat::removeProp(m_hwnd, kProp);
        plat::destroyWindow(std::exchange(m_hwnd, 0));
    }
    reap();
}

// --------------------------------------------------------------------------------------------------
// Documents
// --------------------------------------------------------------------------------------------------

void DesignerWindow::attach(plat::com::RefPtr<Form> form, const std::string& path) {
    // Any document already open is closed first, so there is only ever one Designer, surface and
    // property window at a time.
    detach();
    m_path = path;
    // Shared, because a script may keep hold of the Designer after this window lets it go.
    m_designer = std::make_shared<Designer>(std::move(form));
    m_surface = std::make_unique<DesignSurface>(*m_designer, m_pane);
    m_properties = std::make_unique<PropertyWindow>(*m_designer, m_propertyPane);
    // A change made in the grid repaints the form and refreshes the title, the menu and the
    // property rows through `updateTitle`.
    m_properties->onChanged = [this] {
        if (m_surface) m_surface->refresh();
        updateTitle();
    };
    m_surface->onChanged = [this] { updateTitle(); };
    m_surface->onError = [this](const std::string& e) { error(e); };
    m_surface->onOtherKey = [this](UINT vk, bool ctrl, bool shift) { accelerator(vk, ctrl, shift); };
    // Once the surface has drawn a control with the chosen tool, the toolbox's choice is cleared.
    m_surface->onToolUsed = [this] { m_toolbox->choose({}); };
    // A double-click gives the control's default event a handler, then opens its pages.
    m_surface->onDoubleClick = [this](const std::string& name) {
        try {
            // Writing the handler can fail, for instance when the form has not been saved yet; the
            // error is shown and the property pages still open.
            addDefaultHandler(name);
        } catch (const std::exception& e) {
            error(e.what());
        }
        // Pages open only for a control that has some, and the form is repainted only when
        // `showPropertyPages` returns true.
        if (m_designer && !propertyPageCaptions(*m_designer, name).empty() && showPropertyPages(*m_designer, name, m_hwnd)) {
            if (m_surface) m_surface->refresh();
            updateTitle();
        }
    };
    // The text the form would save as, taken now; `modified` compares against it, so a freshly
    // opened form counts as unchanged.
    m_savedText = formText();
    m_surface->setTool(m_toolbox->chosen());
    plat::setFocus(m_surface->formWindow());
    layoutChildren();
    updateTitle();
}

// Surface and property window go before the Designer, whose form and layout they refer to.
void DesignerWindow::detach() {
    m_properties.reset();
    m_surface.reset();
    if (m_designer) {
        // A script may still hold this designer; its form is closed, so it says so when asked.
        m_designer->form().close();
        m_designer.reset();
    }
    m_path.clear();
}

// A path with a file is read as a design-mode form. A path with no file starts a new form named
// after the file's stem, and the file is written only when the form is saved. On failure `why`
// gets the message, with the path put in front of errors other than FormFileError, and the open
// document stays as it was.
bool DesignerWindow::open(const std::string& path, std::string& why) {
    std::error_code ec;
    plat::com::RefPtr<Form> form;
    try {
        // An error while checking is taken as "no file", leading to a new form.
        if (std::filesystem::exists(path, ec)) {
            form = Form::fromFile(readForm(path), path, true);
        } else {
            Form::Options o;
            o.designMode = true;
            o.name = std::filesystem::path(path).stem().string();
            try {
                form = Form::create(o);
            } catch (const ContainerError&) {
                o.name = "Form1";   // a file name that is no valid form name
                form = Form::create(o);
            }
        }
    } catch (const FormFileError& e) {
        why = e.what();
        return false;
    } catch (const std::exception& e) {
        why = path + ": " + e.what();
        return false;
    }
    attach(form, path);
    return true;
}

// No name is set, so the form takes whatever name `Form::create` gives by default.
void DesignerWindow::newForm() {
    Form::Options o;
    o.designMode = true;
    attach(Form::create(o), {});
}

bool DesignerWindow::saveAs(const std::string& path) {
    if (!m_designer || path.empty()) return false;
    try {
        // The old code-behind path is taken from the path the document had before this save.
        const std::string oldCode = m_path.empty() ? std::string() : siblingPath(m_path, ".lua");
        m_designer->save(path);
        // The code-behind goes with the form to its new name, unless one is there already.
        const std::string newCode = siblingPath(path, ".lua");
        std::error_code ec;
        // The old `.lua` is copied, not moved; it stays beside the old form file, and a code file
        // already at the new name is never overwritten.
        if (!oldCode.empty() && oldCode != newCode && std::filesystem::exists(oldCode, ec) && !std::filesystem::exists(newCode, ec)) {
            std::ifstream in(oldCode, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            writeAtomically(newCode, text.str());
        }
    } catch (const std::exception& e) {
        error(std::string("The form was not saved: ") + e.what());
        return false;
    }
    // Path and saved text change only after everything succeeded, so a failed save keeps the
    // document's old name and its modified state.
    m_path = path;
    m_savedText = formText();
    updateTitle();
    return true;
}

std::string DesignerWindow::formText() const {
    if (!m_designer) return {};
    std::vector<std::uint8_t> frx;
    // The side file's bytes are appended to the text, so a change in a picture or other binary
    // property also counts as a change.
    std::string text = formatForm(m_designer->form().toFile(false), "form.frx", frx);
    text.append(frx.begin(), frx.end());
    return text;
}

// Some controls mark themselves changed when they first show at design time although nothing they
// save differs; what counts is whether the file would come out differently.
bool DesignerWindow::modified() const { return m_designer && m_designer->modified() && formText() != m_savedText; }

bool DesignerWindow::save() {
    if (!m_designer) return false;
    // A document without a path goes through the Save As dialog, which the person can cancel.
    return m_path.empty() ? saveAsDialog() : saveAs(m_path);
}

bool DesignerWindow::saveAsDialog() {
    if (!m_designer) return false;
    plat::cdlg::FileDialogOptions o;
    o.save = true;
    o.title = "Save Form As";
    o.filter = "Forms (*.frm)|*.frm|All files (*.*)|*.*||";
    o.defaultExtension = "frm";
    // The dialog starts at the current path, or at the form's name plus ".frm" for a form never
    // saved.
    o.fileName = m_path.empty() ? m_designer->form().name() + ".frm" : m_path;
    const std::string chosen = plat::cdlg::getSaveFileName(o, m_hwnd);
    if (chosen.empty()) return false;
    const auto native = plat::fs::nativePath(chosen);
    // A path the dialog gives in another form is turned into the native one when `nativePath` can;
    // otherwise it is used as chosen.
    return saveAs(native ? native.path : chosen);
}

// True when the caller may go on and drop the document. Yes returns what the save returns, so a
// cancelled Save As dialog or a failed save keeps the document open.
bool DesignerWindow::confirmDiscard() {
    if (!modified()) return true;
    const int answer = plat::messageBox(m_hwnd, "Save changes to " + fileNameOf(m_path) + "?", kTitle,
                                        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDCANCEL) return false;
    if (answer == plat::IDNO) return true;
    return save();
}

// --------------------------------------------------------------------------------------------------
// Window
// --------------------------------------------------------------------------------------------------

void DesignerWindow::buildMenu() {
    // One popup per entry of kMenus, each filled by scanning kEntries for its index; `updateMenu`
    // then sets the checks and greyed items.
    const plat::HMENU bar = plat::createMenu();
    for (int m = 0; m < 4; ++m) {
        const plat::HMENU popup = plat::createPopupMenu();
        for (const auto& e : kEntries) {
            if (e.menu != m) continue;
            if (e.id == 0) plat::appendMenu(popup, plat::MF_SEPARATOR, 0);
            else plat::appendMenu(popup, plat::MF_STRING, e.id, e.label);
        }
        plat::appendMenu(bar, plat::MF_POPUP, popup, kMenus[m]);
    }
    plat::setMenu(m_hwnd, bar);
    updateMenu();
}

// Runs each time a menu opens and after each title update. Undo and Redo follow the history; Cut,
// Copy, Delete and the stacking commands need a selection; the two alignment commands need at
// least two selected controls. Every other item stays enabled.
void DesignerWindow::updateMenu() {
    const plat::HMENU bar = plat::getMenu(m_hwnd);
    if (!bar) return;
    plat::checkMenuItem(bar, CmdToolbox, m_showToolbox ? plat::MF_CHECKED : plat::MF_UNCHECKED);
    plat::checkMenuItem(bar, CmdProperties, m_showProperties ? plat::MF_CHECKED : plat::MF_UNCHECKED);
    const bool any = m_designer && !m_designer->layout().selection().empty();
    const bool two = m_designer && m_designer->layout().selection().size() > 1;
    auto enable = [&](UINT id, bool on) { plat::enableMenuItem(bar, id, on ? plat::MF_ENABLED : plat::MF_GRAYED); };
    enable(CmdUndo, m_designer && m_designer->layout().canUndo());
    enable(CmdRedo, m_designer && m_designer->layout().canRedo());
    for (UINT id : {CmdCut, CmdCopy, CmdDelete, CmdFront, CmdBack}) enable(id, any);
    for (UINT id : {CmdAlignLefts, CmdSameSize}) enable(id, two);
}

void DesignerWindow::layoutChildren() {
    if (!m_hwnd || !m_toolbox || !m_pane || !m_propertyPane) return;
    plat::Rect c;
    plat::getClientRect(m_hwnd, c);
    // The toolbox is as wide as its columns of buttons plus two pixels; hidden, it takes no room
    // and the design pane widens.
    const int tw = m_showToolbox ? ToolboxWindow::kButton * ToolboxWindow::kColumns + 2 : 0;
    const int pw = m_showProperties ? kPropertyWidth : 0;
    plat::showWindow(m_toolbox->hwnd(), m_showToolbox ? plat::SW_SHOWNA : plat::SW_HIDE);
    plat::showWindow(m_propertyPane, m_showProperties ? plat::SW_SHOWNA : plat::SW_HIDE);
    if (m_showToolbox) plat::moveWindow(m_toolbox->hwnd(), 0, 0, tw, c.height());
    // The design pane keeps a width of at least one pixel, however narrow the window gets.
    plat::moveWindow(m_pane, tw, 0, std::max(c.width() - tw - pw, 1), c.height());
    if (m_showProperties) {
        plat::moveWindow(m_propertyPane, c.width() - pw, 0, pw, c.height());
        if (m_properties) {
            plat::Rect inside;
            plat::getClientRect(m_propertyPane, inside);
            // The property window fills the property pane's client area, which lies inside the
            // pane's border.
            plat::moveWindow(m_properties->hwnd(), 0, 0, inside.width(), inside.height());
        }
    }
}

// The first selected name is the one the property window shows, and an empty name when nothing is
// selected. The rows are rebuilt only when that name changes; otherwise their values are re-read.
void DesignerWindow::followSelection() {
    if (!m_properties || !m_designer) return;
    const auto& sel = m_designer->layout().selection();
    const std::string primary = sel.empty() ? std::string() : sel.front();
    if (primary != m_properties->controlName()) m_properties->show(primary);
    else m_properties->refresh();
}

// Also brings the property window and the menu up to date, which is why each change to the model
// ends here.
void DesignerWindow::updateTitle() {
    if (!m_hwnd) return;
    followSelection();
    std::string t = fileNameOf(m_path);
    if (modified()) t += " *";
    plat::setWindowText(m_hwnd, t + " - " + kTitle);
    updateMenu();
}

void DesignerWindow::error(const std::string& text) { plat::messageBox(m_hwnd, text, kTitle, plat::MB_OK | plat::MB_ICONERROR); }

// Scroll messages go to the surface and stop there; WM_SIZE updates the scroll bars and still
// reaches the default procedure.
LRESULT DesignerWindow::paneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (auto* self = static_cast<DesignerWindow*>(plat::getProp(hwnd, kProp)); self && self->m_surface) {
        if (msg == plat::WM_SIZE) self->m_surface->updateScroll();
        if (msg == plat::WM_HSCROLL || msg == plat::WM_VSCROLL) {
            self->m_surface->scroll(msg == plat::WM_HSCROLL ? plat::SB_HORZ : plat::SB_VERT,
                                    plat::LOWORD(static_cast<plat::DWORD>(wParam)));
            return 0;
        }
    }
    // A press on the grey around the form is a press on nothing: the selection goes.
    if (msg == plat::WM_LBUTTONDOWN) {
        if (auto* self = static_cast<DesignerWindow*>(plat::getProp(hwnd, kProp)); self && self->m_designer) {
            self->m_designer->layout().select({});
            if (self->m_surface) self->m_surface->refresh();
            self->updateTitle();
        }
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DesignerWindow::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // `self` is null during creation, before the property is set, and after WM_DESTROY has removed
    // it.
    auto* self = static_cast<DesignerWindow*>(plat::getProp(hwnd, kProp));
    if (self) {
        switch (msg) {
        case plat::WM_SIZE: self->layoutChildren(); break;
        // The low word of wParam is the menu command id, the same ids as in kEntries.
        case plat::WM_COMMAND: self->command(static_cast<int>(plat::LOWORD(static_cast<plat::DWORD>(wParam)))); return 0;
        case plat::WM_INITMENUPOPUP: self->updateMenu(); break;
        case plat::WM_SETFOCUS:
            // Keys belong to the form being designed (arrows, Delete, the shortcuts).
            if (self->m_surface) plat::setFocus(self->m_surface->formWindow());
            return 0;
        case plat::WM_KEYDOWN:
            // A negative key state means the key is held down.
            self->accelerator(static_cast<UINT>(wParam), plat::getKeyState(plat::VK_CONTROL) < 0, plat::getKeyState(plat::VK_SHIFT) < 0);
            return 0;
        // Closing goes through `exit` so the person is asked about unsaved changes; returning 0
        // keeps the default procedure from destroying the window.
        case plat::WM_CLOSE: self->exit(); return 0;
        case plat::WM_DESTROY:
            plat::removeProp(hwnd, kProp);
            // Cleared so that `exit` and the destructor do not destroy the window a second time.
            self->m_hwnd = 0;
            plat::postQuitMessage(0);
            return 0;
        default: break;
        }
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

// Ctrl with a letter gives the file and edit commands; Ctrl+Shift with a letter does nothing. F5
// and F7 act whatever modifiers are held. Delete and the arrows go to the surface with their
// modifiers, and every other key is ignored.
void DesignerWindow::accelerator(UINT vk, bool ctrl, bool shift) {
    if (ctrl && !shift) {
        switch (vk) {
        case 'N': command(CmdNew); return;
        case 'O': command(CmdOpen); return;
        case 'S': command(CmdSave); return;
        case 'Z': command(CmdUndo); return;
        case 'Y': command(CmdRedo); return;
        case 'X': command(CmdCut); return;
        case 'C': command(CmdCopy); return;
        case 'V': command(CmdPaste); return;
        case 'A': command(CmdSelectAll); return;
        default: break;
        }
    }
    if (vk == kF5) command(CmdRun);
    else if (vk == kF7) command(CmdCode);
    else if (vk == plat::VK_DELETE || vk == plat::VK_LEFT || vk == plat::VK_RIGHT || vk == plat::VK_UP || vk == plat::VK_DOWN) {
        if (m_surface) m_surface->key(vk, ctrl, shift);
    }
}

// --------------------------------------------------------------------------------------------------
// Commands
// --------------------------------------------------------------------------------------------------

bool DesignerWindow::command(std::string_view name) {
    // Separators are skipped by their zero id. A name is matched without regard to case against
    // the plain label, so "save as" runs CmdSaveAs; an unknown name returns false and does
    // nothing.
    for (const auto& e : kEntries) {
        if (e.id && plat::com::equalsIgnoreCase(plainLabel(e.label), name)) {
            command(static_cast<int>(e.id));
            return true;
        }
    }
    return false;
}

void DesignerWindow::refresh() {
    if (m_surface) m_surface->refresh();
    updateTitle();
}

bool DesignerWindow::screenshot(const std::string& path, std::string& error) {
    if (!m_hwnd) {
        error = "the designer window is closed";
        return false;
    }
    // Everything pending is painted first, the children too (the toolbox, the form, the grid).
    plat::redrawWindow(m_hwnd, nullptr, nullptr, plat::RDW_UPDATENOW | plat::RDW_ALLCHILDREN);
    return plat::headless::saveScreenshot(m_hwnd, path, &error);
}

// The step and its sync go through `apply`, which takes back a step the form cannot follow. The
// surface is repainted either way, because a step taken back has also changed the model.
void DesignerWindow::edit(const std::function<void(Layout&)>& step) {
    if (!m_designer) return;
    try {
        m_designer->apply(step);
    } catch (const std::exception& e) {
        error(e.what());
    }
    if (m_surface) m_surface->refresh();
    updateTitle();
}

void DesignerWindow::command(int id) {
    // A finished Run is cleaned up here, so its files go soon after it ends.
    reap();   // a finished Run is collected whenever the person does something
    switch (id) {
    case CmdNew:
        if (confirmDiscard()) newForm();
        break;
    case CmdOpen: {
        if (!confirmDiscard()) break;
        plat::cdlg::FileDialogOptions o;
        o.title = "Open Form";
        o.filter = "Forms (*.frm)|*.frm|All files (*.*)|*.*||";
        o.defaultExtension = "frm";
        const std::string chosen = plat::cdlg::getOpenFileName(o, m_hwnd);
        if (chosen.empty()) break;
        const auto native = plat::fs::nativePath(chosen);
        std::string why;
        if (!open(native ? native.path : chosen, why)) error("The form cannot be opened.\n" + why);
        break;
    }
    case CmdSave: save(); break;
    case CmdSaveAs: saveAsDialog(); break;
    case CmdRun: run(); break;
    case CmdExit: exit(); break;
    case CmdUndo:
        if (m_designer) {
            m_designer->undo();
            if (m_surface) m_surface->refresh();
            updateTitle();
        }
        break;
    case CmdRedo:
        if (m_designer) {
            m_designer->redo();
            if (m_surface) m_surface->refresh();
            updateTitle();
        }
        break;
    case CmdCut:
        // The copy comes before the delete so the clipboard keeps the controls' properties. It is
        // not an edit step, so Undo brings back the controls but leaves the clipboard as it is.
        if (m_designer) m_designer->copy();
        edit([](Layout& l) { l.deleteSelection(); });
        break;
    case CmdCopy:
        if (m_designer) m_designer->copy();
        break;
    case CmdPaste: edit([](Layout& l) { l.paste(); }); break;
    case CmdDelete: edit([](Layout& l) { l.deleteSelection(); }); break;
    case CmdSelectAll:
        if (m_designer) {
            m_designer->layout().selectAll();
            if (m_surface) m_surface->refresh();
            updateTitle();
        }
        break;
    case CmdAlignLefts: edit([](Layout& l) { l.alignLefts(); }); break;
    case CmdSameSize: edit([](Layout& l) { l.makeSameSize(); }); break;
    case CmdFront: edit([](Layout& l) { l.bringToFront(); }); break;
    case CmdBack: edit([](Layout& l) { l.sendToBack(); }); break;
    case CmdTabOrder: tabOrderDialog(); break;
    // The show flags only change the layout and the menu checks; the document is not touched.
    case CmdToolbox:
        m_showToolbox = !m_showToolbox;
        layoutChildren();
        updateMenu();
        break;
    case CmdProperties:
        m_showProperties = !m_showProperties;
        layoutChildren();
        updateMenu();
        break;
    case CmdGrid: gridDialog(); break;
    case CmdCode: viewCode(); break;
    default: break;
    }
}

// A refused discard leaves everything open. `beforeClose` runs while the Designer is still
// attached. The property is removed before the window is destroyed, so `proc` no longer handles
// WM_DESTROY and the quit message is posted here.
void DesignerWindow::exit() {
    if (!confirmDiscard()) return;
    if (beforeClose) beforeClose();
    detach();
    if (m_hwnd) {
        plat::removeProp(m_hwnd, kProp);
        const HWND h = std::exchange(m_hwnd, 0);
        plat::destroyWindow(h);
        plat::postQuitMessage(0);
    }
}

// The grid: its step in twips, whether it shows and whether drags snap to it.
void DesignerWindow::gridDialog() {
    // The grid is changed by assigning to the layout directly, so it is not a step in the history
    // and does not mark the form changed.
    if (!m_designer) return;
    enum { IdStep = 10, IdShow, IdSnap };
    plat::DialogTemplate t;
    t.caption = "Grid";
    t.style |= plat::DS_CENTER;
    t.cx = 160;
    t.cy = 84;
    t.items = {
        {"STATIC", "Grid &step (twips):", -1, "", 0, 8, 10, 70, 10},
        {"EDIT", "", IdStep, "Step", plat::WS_BORDER | plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 82, 8, 60, 12},
        {"BUTTON", "S&how the grid", IdShow, "Show", plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP, 8, 28, 140, 10},
        {"BUTTON", "S&nap to the grid", IdSnap, "Snap", plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP, 8, 42, 140, 10},
        {"BUTTON", "OK", plat::IDOK, "", plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP, 40, 62, 50, 14},
        {"BUTTON", "Cancel", plat::IDCANCEL, "", plat::BS_PUSHBUTTON | plat::WS_TABSTOP, 100, 62, 50, 14},
    };
    Grid& g = m_designer->layout().grid;
    // The dialog edits a copy, which reaches the layout only on OK.
    Grid chosen = g;
    const LRESULT r = plat::dialogBox(t, m_hwnd, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == plat::WM_INITDIALOG) {
            plat::setDlgItemInt(dlg, IdStep, static_cast<int>(g.step));
            plat::checkDlgButton(dlg, IdShow, g.show ? 1 : 0);
            plat::checkDlgButton(dlg, IdSnap, g.snap ? 1 : 0);
            return 1;
        }
        if (msg == plat::WM_COMMAND && plat::LOWORD(static_cast<plat::DWORD>(wParam)) == plat::IDOK) {
            bool ok = false;
            const int step = plat::getDlgItemInt(dlg, IdStep, &ok);
            // A value that is not a number, or is outside 15 to 1200, keeps the dialog open after
            // the warning.
            if (!ok || step < 15 || step > 1200) {
                plat::messageBox(dlg, "The grid step is a whole number of twips from 15 to 1200.", "Grid", plat::MB_OK | plat::MB_ICONWARNING);
                return 1;
            }
            chosen.step = static_cast<float>(step);
            chosen.show = plat::isDlgButtonChecked(dlg, IdShow) == 1;
            chosen.snap = plat::isDlgButtonChecked(dlg, IdSnap) == 1;
            plat::endDialog(dlg, plat::IDOK);
            return 1;
        }
        if (msg == plat::WM_COMMAND && plat::LOWORD(static_cast<plat::DWORD>(wParam)) == plat::IDCANCEL) {
            plat::endDialog(dlg, plat::IDCANCEL);
            return 1;
        }
        return 0;
    });
    if (r != plat::IDOK) return;
    g = chosen;
    if (m_surface) m_surface->refresh();
}

// The tab order, which the form keeps as the order of its controls (also their stacking and the
// order of the form file). A person moves the selected control up or down, or types the position it
// should take; OK makes the new order one undoable step.
void DesignerWindow::tabOrderDialog() {
    // The order starts as the layout's item order; a form without controls shows no dialog.
    if (!m_designer) return;
    enum { IdList = 20, IdUp, IdDown, IdPosition };
    std::vector<std::string> order;
    for (const auto& it : m_designer->layout().items()) order.push_back(it.name);
    if (order.empty()) return;
    plat::DialogTemplate t;
    t.caption = "Tab Order";
    t.style |= plat::DS_CENTER;
    t.cx = 200;
    t.cy = 140;
    t.items = {
        {"STATIC", "Controls in &tab order:", -1, "", 0, 8, 6, 120, 10},
        {"LISTBOX", "", IdList, "Order", plat::WS_BORDER | plat::WS_VSCROLL | plat::LBS_NOTIFY | plat::WS_TABSTOP, 8, 18, 120, 96},
        {"BUTTON", "Move &Up", IdUp, "", plat::BS_PUSHBUTTON | plat::WS_TABSTOP, 136, 18, 56, 14},
        {"BUTTON", "Move &Down", IdDown, "", plat::BS_PUSHBUTTON | plat::WS_TABSTOP, 136, 36, 56, 14},
        {"STATIC", "&Position:", -1, "", 0, 136, 58, 56, 10},
        {"EDIT", "", IdPosition, "Position", plat::WS_BORDER | plat::WS_TABSTOP | plat::ES_AUTOHSCROLL, 136, 70, 56, 12},
        {"BUTTON", "OK", plat::IDOK, "", plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP, 80, 120, 50, 14},
        {"BUTTON", "Cancel", plat::IDCANCEL, "", plat::BS_PUSHBUTTON | plat::WS_TABSTOP, 140, 120, 50, 14},
    };
    // Refills the list from `order`, selects row `select` and shows its position counted from one.
    auto fill = [&](HWND dlg, int select) {
        plat::sendDlgItemMessage(dlg, IdList, plat::LB_RESETCONTENT);
        for (const auto& n : order) plat::sendDlgItemMessage(dlg, IdList, plat::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
        plat::sendDlgItemMessage(dlg, IdList, plat::LB_SETCURSEL, static_cast<WPARAM>(select));
        plat::setDlgItemInt(dlg, IdPosition, select + 1);
    };
    // The name is taken out, then put back at `to` in the shortened list: in [A, B, C], moveTo(0,
    // 2) leaves [B, C, A], and moveTo(2, 0) leaves [C, A, B].
    auto moveTo = [&](int from, int to) {
        const std::string n = order[static_cast<std::size_t>(from)];
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, n);
    };
    const LRESULT r = plat::dialogBox(t, m_hwnd, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        // The count is taken afresh on each message; moving rows does not change it.
        const int n = static_cast<int>(order.size());
        if (msg == plat::WM_INITDIALOG) {
            fill(dlg, 0);
            return 1;
        }
        if (msg != plat::WM_COMMAND) return 0;
        const int id = plat::LOWORD(static_cast<plat::DWORD>(wParam));
        const int sel = static_cast<int>(plat::sendDlgItemMessage(dlg, IdList, plat::LB_GETCURSEL));
        // Picking a row puts its position in the box, so OK with the box untouched moves nothing.
        if (id == IdList && plat::HIWORD(static_cast<plat::DWORD>(wParam)) == plat::LBN_SELCHANGE && sel >= 0) {
            plat::setDlgItemInt(dlg, IdPosition, sel + 1);
        } else if ((id == IdUp && sel > 0) || (id == IdDown && sel >= 0 && sel + 1 < n)) {
            const int to = id == IdUp ? sel - 1 : sel + 1;
            moveTo(sel, to);
            fill(dlg, to);
        } else if (id == plat::IDOK) {
            // A position typed for the selected control takes effect with OK.
            bool ok = false;
            const int pos = plat::getDlgItemInt(dlg, IdPosition, &ok);
            // The typed position is checked only while a row is selected. With three controls and
            // the first one selected, typing 3 moves it to the end.
            if (sel >= 0 && (!ok || pos < 1 || pos > n)) {
                plat::messageBox(dlg, "The position is a number from 1 to " + std::to_string(n) + ".", "Tab Order", plat::MB_OK | plat::MB_ICONWARNING);
                return 1;
            }
            if (sel >= 0 && pos - 1 != sel) moveTo(sel, pos - 1);
            plat::endDialog(dlg, plat::IDOK);
        } else if (id == plat::IDCANCEL) {
            plat::endDialog(dlg, plat::IDCANCEL);
        }
        return 1;
    });
    // The whole order is one undoable reorder, applied on OK even when nothing moved; Cancel
    // leaves the model untouched.
    if (r == plat::IDOK) edit([&](Layout& l) { l.reorder(order); });
}

// --------------------------------------------------------------------------------------------------
// Run, code
// --------------------------------------------------------------------------------------------------

void DesignerWindow::reap() {
    // WNOHANG returns 0 while the child still runs, and then its files are kept. Once it has
    // ended, or the wait fails, the pid is forgotten, and the copies and any temporary folder are
    // removed.
    if (m_runPid > 0) {
        int status = 0;
        if (::waitpid(m_runPid, &status, WNOHANG) == 0) return;
        m_runPid = 0;
    }
    removeRunFiles();
    if (!m_runFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_runFolder, ec);
        m_runFolder.clear();
    }
}

// Blocks until the Run ends, retrying the wait when a signal interrupts it. It returns the exit
// status, 128 plus the signal for a killed child (137 for signal 9), or -1 when there is no Run or
// the wait fails.
int DesignerWindow::waitRun() {
    if (m_runPid <= 0) return -1;
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(m_runPid, &status, 0);
    } while (got < 0 && errno == EINTR);
    m_runPid = 0;
    reap();
    if (got < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// The form as it stands and its code-behind, written beside the form file under a hidden name (so
// the code finds the files it keeps beside itself), run by a second formhost in the form's folder;
// the document here is neither saved nor marked saved. A form without a folder it may write to (or
// without a name) runs from a fresh folder under /tmp instead.
void DesignerWindow::run() {
    if (!m_designer) return;
    reap();
    if (m_runPid > 0) {
        error("The form is still running from the last Run.");
        return;
    }
    // The process id and a counter shared by the whole process make every copy's name unique, for
    // example ".Main.run4242-1.frm" for a form Main.frm.
    static unsigned serial = 0;
    const std::string tag = ".run" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    // Writes the form copy into `folder` and, when the form has a path, copies its code-behind
    // beside it. The names go into m_runFiles before anything is written, so `removeRunFiles` can
    // clear a copy that failed halfway.
    auto writeCopy = [&](const std::string& folder, const std::string& stem) {
        const std::string copy = folder + "/" + stem + ".frm";
        m_runFiles = {copy, siblingPath(copy, ".frx"), siblingPath(copy, ".lua")};
        writeForm(m_designer->form().toFile(false), copy);
        if (!m_path.empty()) {
            const std::string code = siblingPath(m_path, ".lua");
            std::error_code ec;
            if (std::filesystem::exists(code, ec)) {
                // `copy_file` with no options fails when the target already exists; the error is
                // thrown like a failed write.
                std::filesystem::copy_file(code, m_runFiles[2], ec);
                if (ec) throw std::runtime_error("cannot copy " + code + ": " + ec.message());
            }
        }
        return copy;
    };
    std::string copy, folder;
    try {
        // The form's own folder is tried first, with a leading dot on the name, so the running
        // code sees the files kept beside the form.
        if (!m_path.empty()) {
            const auto p = std::filesystem::absolute(m_path);
            folder = p.parent_path().string();
            copy = writeCopy(folder, "." + p.stem().string() + tag);
        }
    } catch (const std::exception&) {
        removeRunFiles();
        copy.clear();
    }
    if (copy.empty()) {
        // mkdtemp replaces the X's in this buffer with the name of the folder it made.
        char made[] = "/tmp/quillon-run-XXXXXX";
        if (!::mkdtemp(made)) {
            error(std::string("Cannot make a folder to run the form in: ") + std::strerror(errno));
            return;
        }
        // Remembering the folder lets `reap` remove it whole once the Run is over.
        m_runFolder = folder = made;
        try {
            // In its own folder the copy takes the plain stem, or the form's name when the form
            // has never been saved.
            copy = writeCopy(folder, m_path.empty() ? m_designer->form().name() : std::filesystem::path(m_path).stem().string());
        } catch (const std::exception& e) {
            error(std::string("The form cannot be run: ") + e.what());
            reap();
            return;
        }
    }
    const std::string program = m_options.program.empty() ? thisProgram() : m_options.program;
    std::vector<std::string> args{program};
    if (m_options.headless) args.emplace_back("--headless");
    args.push_back(copy);
    std::vector<char*> argv;
    // The pointers point into `args`, which must stay alive until the spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts with the form copy's folder as its working folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The program path is used as given, with no PATH search, and the child gets this process's
    // environment.
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not set errno.
    if (rc != 0) {
        error("Cannot start " + program + ": " + std::strerror(rc));
        reap();
        return;
    }
    // Recorded only once the child started; `reap` and `waitRun` later collect it.
    m_runPid = pid;
}

void DesignerWindow::removeRunFiles() {
    std::error_code ec;
    for (const auto& f : m_runFiles) std::filesystem::remove(f, ec);
    m_runFiles.clear();
}

// The user's editor on the code-behind: $VISUAL, else $EDITOR, else whatever the desktop opens .lua
// files with. The file is made (empty) when the form has none yet.
void DesignerWindow::viewCode() {
    // A form with no path has no code-behind file to open, so the person is told to save first.
    if (!m_designer) return;
    if (m_path.empty()) {
        error("Save the form first: its code lives beside the form file.");
        return;
    }
    const std::string code = siblingPath(m_path, ".lua");
    std::error_code ec;
    try {
        // The code file is made empty when the form has none, so the editor opens a file that
        // exists.
        if (!std::filesystem::exists(code, ec)) writeAtomically(code, "");
    } catch (const std::exception& e) {
        error(e.what());
        return;
    }
    std::vector<std::string> args;
    const char* visual = std::getenv("VISUAL");
    const char* editor = std::getenv("EDITOR");
    // The variable may carry arguments, so it is run through the shell. The file comes in as $1,
    // with "sh" as $0, so its path is never parsed by the shell: VISUAL set to "code -w" runs
    // `code -w "$1"`.
    if (visual && *visual) args = {"/bin/sh", "-c", std::string(visual) + " \"$1\"", "sh", code};
    else if (editor && *editor) args = {"/bin/sh", "-c", std::string(editor) + " \"$1\"", "sh", code};
    else args = {"xdg-open", code};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error("Cannot start an editor for " + code + ": " + std::strerror(rc));
        return;
    }
    // The editor runs on its own; its exit is collected so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}

// Gives the control's default event a function in the code-behind unless one is defined there
// already, and returns its name, e.g. "Command1_Click". It returns an empty name when the control,
// its type information or its events cannot be found, and throws for a form with no path.
std::string DesignerWindow::addDefaultHandler(const std::string& control) {
    if (!m_designer) return {};
    Site* site = m_designer->siteOf(control);
    if (!site || !site->control()) return {};
    const plat::com::ClassInfo* info = site->control()->typeInfo();
    if (!info || info->events.empty()) return {};
    // The default event: Click where the control has one, else the first it declares.
    const plat::com::MemberInfo* event = info->findEvent("Click");
    if (!event) event = &info->events.front();
    const std::string fn = control + "_" + std::string(event->name);
    if (m_path.empty()) throw std::runtime_error("Save the form first: its code lives beside the form file.");
    const std::string code = siblingPath(m_path, ".lua");
    std::string text;
    std::error_code ec;
    if (std::filesystem::exists(code, ec)) {
        std::ifstream in(code, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // Any definition counts, global or local, however it is spaced.
    for (std::size_t at = text.find(fn); at != std::string::npos; at = text.find(fn, at + 1)) {
        const std::size_t after = at + fn.size();
        const bool wordEnd = after >= text.size() || !(std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == '_');
        // Up to the sixteen characters before the name, fewer near the start of the text;
        // "function" among them covers both "function" and "local function" definitions.
        const std::string before = text.substr(at >= 16 ? at - 16 : 0, at >= 16 ? 16 : at);
        if (wordEnd && before.find("function") != std::string::npos) return fn;
        // An "=" straight after the name counts as an assignment definition.
        if (wordEnd && text.compare(after, 1, "=") == 0) return fn;
    }
    std::string params;
    // The stub's parameters are the event's own parameter names, joined with ", ".
    for (const auto& p : event->params) {
        if (!params.empty()) params += ", ";
        params += std::string(p.name);
    }
    // The stub always starts on a fresh line, with a blank line between it and any existing text.
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (!text.empty()) text += '\n';
    text += "function " + fn + "(" + params + ")\nend\n";
    // Written atomically, so a failed write leaves the old code-behind whole.
    writeAtomically(code, text);
    return fn;
}

} // namespace host::designer
