#include "editor/windows/editor_ui.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "editor/model/rc_error.h"
#include "editor/windows/dialogs.h"
#include "editor/windows/help.h"
#include "editor/windows/menu_bar.h"
#include "editor/windows/rc_printer.h"
#include "editor/windows/save_prompt.h"
#include "platform/cdlg/common_dialogs.h"
#include "platform/fs/paths.h"
#include "platform/ui/dialog.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace tramlex {
namespace {

// The dialogs hand back DOS paths; the project keeps native ones, as clients name files, so the same
// file has one name whoever opened it.
std::string nativeName(const std::string& chosen) {
    plat::fs::PathResult native = plat::fs::nativePath(chosen);
    return native ? native.path : chosen;
}

std::string folderOf(const std::string& file) {
    if (file.empty()) return {};
    return std::filesystem::path(file).parent_path().string();
}

}  // namespace

// Marks what runs on behalf of the user: the project's questions are asked then.
struct EditorUi::UserCommand {
    explicit UserCommand(EditorUi& ui) : m_ui(ui) { ++m_ui.m_userDepth; }
    ~UserCommand() { --m_ui.m_userDepth; }
    EditorUi& m_ui;
};

EditorUi::EditorUi(RcProject& project, EditorWindow& state, std::string programFolder)
    : m_project(project), m_state(state), m_programFolder(std::move(programFolder)), m_main(state) {
    m_main.setCloseQuery([this] {
        if (!fileExit()) return false;
        unload();
        return true;
    });
    m_main.setCommandHandler([this](unsigned id) { command(id); });
    m_main.setMenuOpening([this](plat::HMENU popup) { menuOpening(popup); });
    m_commandForm = std::make_unique<CommandForm>([this](CommandForm::Code code) { commandFormKey(code); });

    m_project.setAsk([this](std::string_view question) {
        if (!askingUser()) return Answer::No;
        const int answer = plat::messageBox(m_main.hwnd(), question, kApplicationTitle, plat::MB_YESNO | plat::MB_ICONQUESTION);
        return answer == plat::IDYES ? Answer::Yes : Answer::No;
    });
    m_project.setTell([this](std::string_view message) {
        if (!askingUser()) {
            std::fprintf(stderr, "tramlex: %.*s\n", static_cast<int>(message.size()), message.data());
            return;
        }
        plat::messageBox(m_main.hwnd(), message, kApplicationTitle, plat::MB_OK | plat::MB_ICONINFORMATION);
    });
    m_project.setChooseLanguage([this](const std::vector<std::string>& languages) {
        return askingUser() ? selectCountry(m_main.hwnd(), languages) : std::string();
    });
    m_project.setPrinter([](std::string_view document) { printRcText(document); });
    show();
}

EditorUi::~EditorUi() {
    // The project outlives the windows: its questions go back to their unattended answers.
    m_project.setAsk([](std::string_view) { return Answer::No; });
    m_project.setTell([](std::string_view) {});
    m_project.setChooseLanguage([](const std::vector<std::string>&) { return std::string(); });
    m_showing = true;  // closing the windows activates others: that is no user's doing
    m_windows.clear();
}

TableWindow* EditorUi::activeWindow() {
    const int active = m_project.activeIndex();
    if (active < 0 || static_cast<std::size_t>(active) >= m_windows.size()) return nullptr;
    return m_windows[static_cast<std::size_t>(active)].get();
}

int EditorUi::indexOf(const TableWindow& window) const {
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].get() == &window) return static_cast<int>(i);
    }
    return -1;
}

// ---- Showing the project -------------------------------------------------------------------------

void EditorUi::show() {
    if (m_showing) return;
    m_showing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_showing};
    if (m_main.hwnd() == 0) {
        m_windows.clear();
        return;
    }
    // A client served while the user's dialog is up may add or activate a table; making and activating
    // MDI children moves the keyboard, which must stay with the dialog.
    struct KeepDialogFocus {
        plat::HWND frame;
        plat::HWND focus = plat::getFocus();
        bool outside = focus != 0 && plat::getAncestorTopLevel(focus) != frame;
        ~KeepDialogFocus() {
            if (outside && plat::isWindow(focus) && plat::getFocus() != focus) plat::setFocus(focus);
        }
    } keep{m_main.hwnd()};
    std::vector<LanguageTable>& tables = m_project.tables();
    // Windows and tables pair up by title in table order: the windows of tables that went are closed,
    // a table without a window gets one.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        std::size_t j = i;
        while (j < m_windows.size() && m_windows[j]->title() != tables[i].title()) ++j;
        if (j < m_windows.size()) {
            m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(i), m_windows.begin() + static_cast<std::ptrdiff_t>(j));
            continue;
        }
        try {
            m_windows.insert(m_windows.begin() + static_cast<std::ptrdiff_t>(i),
                             std::make_unique<TableWindow>(m_main.client(), tables[i].title(), static_cast<TableWindowOwner&>(*this)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tramlex: %s\n", e.what());
            m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(std::min(i, m_windows.size())), m_windows.end());
            return;
        }
    }
    if (m_windows.size() > tables.size()) m_windows.resize(tables.size());

    for (std::size_t i = 0; i < tables.size(); ++i) {
        LanguageTable& table = tables[i];
        TableWindow& window = *m_windows[i];
        // A command that moved the selection fills the editing box from the new row, as a click does.
        if (table.selected() != window.followedRow) {
            if (const RcEntry* row = table.selectedRow()) table.setEditText(std::string(row->text()));
            window.followedRow = table.selected();
        }
        window.show(table);
    }
    if (TableWindow* active = activeWindow()) {
        const plat::HWND client = m_main.client();
        if (static_cast<plat::HWND>(plat::sendMessage(client, plat::WM_MDIGETACTIVE)) != active->hwnd()) {
            plat::sendMessage(client, plat::WM_MDIACTIVATE, active->hwnd());
        }
        if (plat::isIconic(active->hwnd())) plat::sendMessage(client, plat::WM_MDIRESTORE, active->hwnd());
    }
}

// ---- What the user does in a table window --------------------------------------------------------

void EditorUi::tableActivated(TableWindow& window) {
    if (m_showing) return;
    const int index = indexOf(window);
    if (index >= 0) m_project.activate(static_cast<std::size_t>(index));
}

void EditorUi::rowSelected(TableWindow& window, int row) {
    const int index = indexOf(window);
    if (index < 0) return;
    LanguageTable& table = m_project.tables()[static_cast<std::size_t>(index)];
    table.select(row >= 0 && static_cast<std::size_t>(row) < table.rows().size() ? row : -1);
    if (const RcEntry* selected = table.selectedRow()) table.setEditText(std::string(selected->text()));
    window.followedRow = table.selected();
    show();
}

void EditorUi::editTextChanged(TableWindow& window, const std::string& text) {
    const int index = indexOf(window);
    if (index >= 0) m_project.tables()[static_cast<std::size_t>(index)].setEditText(text);
}

void EditorUi::buttonPressed(TableWindow& window, int index) {
    UserCommand user(*this);
    const int table = indexOf(window);
    if (table < 0) return;
    // The buttons act on their own window's table, which is the active one once it was clicked.
    m_project.activate(static_cast<std::size_t>(table));
    const auto mode = static_cast<EditMode>(index);
    std::string result;
    try {
        result = m_project.editCommand(mode, {}, {});
    } catch (const RcError& e) {
        report(e.what());
    }
    show();
    if (mode == EditMode::Insert && !result.empty()) {
        if (TableWindow* active = activeWindow()) plat::setFocus(active->text());
    }
}

void EditorUi::closeRequested(TableWindow& window) {
    UserCommand user(*this);
    if (!askRemove()) return;
    // The question ran a loop of its own: find the window again, a client may have changed the tables.
    const int index = indexOf(window);
    if (index >= 0) removeTable(static_cast<std::size_t>(index));
    show();
}

bool EditorUi::askRemove() {
    return plat::messageBox(m_main.hwnd(), kRemoveQuestion, kApplicationTitle,
                            plat::MB_YESNO | plat::MB_DEFBUTTON2 | plat::MB_ICONSTOP) == plat::IDYES;
}

void EditorUi::removeTable(std::size_t index) {
    if (index < m_project.tables().size()) m_project.removeTable(index);
}

// ---- Menus ---------------------------------------------------------------------------------------

void EditorUi::menuOpening(plat::HMENU popup) {
    MenuFacts facts;
    facts.dirty = m_project.dirty();
    facts.tables = static_cast<int>(m_project.tables().size());
    facts.hasDefault = m_project.findTable("Default").has_value();
    facts.hasNoTrans = m_project.findTable("No Trans").has_value();
    facts.activeLanguage = m_project.currentLanguage();
    m_main.menu().update(popup, facts);
}

void EditorUi::command(unsigned id) {
    UserCommand user(*this);
    using namespace menu_id;
    switch (id) {
        case kNew: fileNew(); break;
        case kOpen: fileOpen(); break;
        case kSave: fileSave(); break;
        case kSaveAs: fileSaveAs(); break;
        case kCompile: break;  // nothing to compile: the RC file is the product
        case kPrinterSetup: plat::cdlg::printSetupDialog(m_main.hwnd()); break;
        case kPrint: filePrint(); break;
        // The close goes through the frame, so the close box and Exit are one road.
        case kExit: plat::sendMessage(m_main.hwnd(), plat::WM_CLOSE); break;
        case kLangDefault: newLanguage(LanguageKind::Default); break;
        case kLangNoTrans: newLanguage(LanguageKind::NoTrans); break;
        case kLangOther: newLanguage(LanguageKind::Named); break;
        case kProjectInfo: projectInfo(); break;
        case kRemove:
            if (!m_project.tables().empty() && askRemove() && m_project.activeIndex() >= 0) {
                removeTable(static_cast<std::size_t>(m_project.activeIndex()));
            }
            break;
        case kHelpUsing:
        case kHelpContents:
        case kHelpContext: help(); break;
        case kAbout: showAbout(m_main.hwnd()); break;
        default: break;
    }
    show();
}

void EditorUi::newLanguage(LanguageKind kind) {
    try {
        m_project.newLanguage(kind);
    } catch (const RcError& e) {
        report(e.what());
    }
}

void EditorUi::projectInfo() {
    if (editProjectInfo(m_main.hwnd(), m_project.versionFields())) m_project.markChanged();
}

void EditorUi::help() {
    std::string error;
    // Headless there is nobody to read it; on a display a failure to start the browser is said.
    if (!openHelp(helpFilePath(m_programFolder), error) && onDisplay()) report(error);
}

// ---- File commands -------------------------------------------------------------------------------

// The save prompt before the project is let go: Yes saves (Save As without a name) and only a save
// that happened lets the command go on; a cancelled or failed save keeps everything as it was.
bool EditorUi::settleUnsaved() {
    const SaveAnswer answer = savePrompt(m_project, m_main.hwnd());
    // A client's Terminate served while the question was up has ended the editor: nothing more to do.
    if (m_main.hwnd() == 0) return false;
    switch (answer) {
        case SaveAnswer::No: return true;
        case SaveAnswer::Cancel: return false;
        case SaveAnswer::Yes: return fileSave();
    }
    return false;
}

bool EditorUi::fileNew() {
    UserCommand user(*this);
    if (!settleUnsaved()) return false;
    m_project.clear();
    show();
    return true;
}

bool EditorUi::fileOpen() {
    UserCommand user(*this);
    if (!settleUnsaved()) return false;
    plat::cdlg::FileDialogOptions options;
    options.title = std::string(kOpenTitle);
    options.filter = std::string(kOpenFilter);
    options.defaultExtension = "RC";
    options.initialFolder = folderOf(m_project.fileName());
    options.fileName = m_project.fileName();
    const std::string chosen = plat::cdlg::getOpenFileName(options, m_main.hwnd());
    if (chosen.empty()) return false;
    try {
        m_project.open(nativeName(chosen));
    } catch (const RcError& e) {
        report(e.what());
        return false;
    }
    show();
    return true;
}

bool EditorUi::fileSave() {
    UserCommand user(*this);
    if (m_project.fileName().empty()) return fileSaveAs();
    try {
        m_project.save(m_project.fileName());
    } catch (const RcError& e) {
        report(e.what());
        return false;
    }
    return true;
}

bool EditorUi::fileSaveAs() {
    UserCommand user(*this);
    plat::cdlg::FileDialogOptions options;
    options.save = true;
    options.title = std::string(kSaveTitle);
    options.filter = std::string(kSaveFilter);
    options.defaultExtension = "RC";
    options.initialFolder = folderOf(m_project.fileName());
    options.fileName = m_project.fileName();
    const std::string chosen = plat::cdlg::getSaveFileName(options, m_main.hwnd());
    if (chosen.empty()) return false;
    const std::string path = nativeName(chosen);
    try {
        m_project.save(path);
    } catch (const RcError& e) {
        report(e.what());
        return false;
    }
    // The project takes the new name only once the file is there under it.
    m_project.setFileName(path);
    return true;
}

void EditorUi::filePrint() {
    UserCommand user(*this);
    try {
        m_project.print();
    } catch (const RcError& e) {
        report(e.what());
    }
}

bool EditorUi::fileExit() {
    UserCommand user(*this);
    const SaveAnswer answer = savePrompt(m_project, m_main.hwnd());
    if (m_main.hwnd() == 0) return false;  // ended meanwhile by a client's Terminate
    switch (answer) {
        case SaveAnswer::Cancel: return false;
        case SaveAnswer::No: break;
        case SaveAnswer::Yes:
            if (!fileSaveAs()) return false;
            break;
    }
    return true;
}

// The main window is closing: the file name goes and the command form with it.
void EditorUi::unload() {
    m_project.setFileName({});
    m_commandForm.reset();
}

// ---- The command form ----------------------------------------------------------------------------

void EditorUi::commandFormKey(CommandForm::Code code) {
    if (code == CommandForm::Code::Minimize) {
        m_state.windowState = 1;
        m_state.notify();
        return;
    }
    // Another program's request: nobody is asked, as for a client on the bus.
    servingClients([&] {
        CommandForm& form = *m_commandForm;
        const std::string path = form.row(0);
        const std::string language = form.row(1);
        const std::string number = form.row(2);
        const std::string text = form.row(3);
        try {
            if (path != m_project.fileName()) {
                if (m_project.dirty()) {
                    throw RcError(RcError::Kind::InvalidValue,
                                  "the open file " + m_project.fileName() + " has unsaved changes; not opening " + path);
                }
                m_project.open(path);
            }
            m_project.newLanguage(LanguageKind::Named, language);
            if (code == CommandForm::Code::AddOrUpdate) {
                const bool add = parseStringNumber(number).value_or(0) == 0;
                const std::string result = add ? m_project.editCommand(EditMode::Add, {}, text)
                                               : m_project.editCommand(EditMode::Update, number, text);
                form.setRow(2, result);
                form.setRow(1, m_project.currentLanguage());
            } else {
                m_project.editCommand(EditMode::Delete, number, {});
            }
            m_project.save(path);
        } catch (const RcError& e) {
            report(e.what());
        }
    });
}

// ---- Keyboard and messages -----------------------------------------------------------------------

bool EditorUi::preTranslate(plat::MSG& msg) {
    if (m_main.hwnd() == 0 || plat::menuModeOwner() != 0) return false;
    if (plat::translateMDISysAccel(m_main.client(), msg)) return true;
    TableWindow* window = activeWindow();
    if (window == nullptr || (msg.hwnd != window->panel() && !plat::isChild(window->panel(), msg.hwnd))) return false;
    // Alt+E opens the Edit menu; "Set D&efault" gives way (Tab reaches it).
    if (msg.message == plat::WM_SYSCHAR && std::tolower(static_cast<int>(msg.wParam)) == 'e') return false;
    // The editing box keeps Enter and Tab for the dialog keys; with Ctrl they type a line break and a TAB.
    if (msg.message == plat::WM_KEYDOWN && msg.hwnd == window->text() && plat::getKeyState(plat::VK_CONTROL) < 0) {
        if (msg.wParam == plat::VK_RETURN) {
            plat::sendMessage(window->text(), plat::WM_CHAR, '\r');
            return true;
        }
        if (msg.wParam == plat::VK_TAB) {
            plat::sendMessage(window->text(), plat::WM_CHAR, '\t');
            return true;
        }
    }
    return plat::isDialogMessage(window->panel(), msg);
}

void EditorUi::report(const std::string& cause) {
    if (m_clientDepth > 0 || m_main.hwnd() == 0) {
        std::fprintf(stderr, "tramlex: %s\n", cause.c_str());
        return;
    }
    plat::messageBox(m_main.hwnd(), cause, kApplicationTitle, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace tramlex
