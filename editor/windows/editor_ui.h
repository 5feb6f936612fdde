#pragma once
// The editor's user interface as a whole: the MDI frame with its menus, one table window per language
// table, the dialogs, the hidden command form, and the commands that tie them to the project.
//
// The project is the one truth. Every command changes the project and then show() makes the windows
// match it: a table window per table in table order, each list, selection and editing box, and the
// active window that of the active table. Changes made by automation clients show the same way: the
// bus is served between window messages and the editor calls show() after each round.
//
// Questions the project asks (reindexing on Insert, choosing a country, telling about a missing
// default text) reach the user only inside the user's own commands; asked inside a client's call
// (even one served while a dialog of the user is up) they take their unattended answers, so a client
// never waits for a person.

#include <memory>
#include <string>
#include <vector>

#include "editor/model/rc_project.h"
#include "editor/windows/command_form.h"
#include "editor/windows/editor_window.h"
#include "editor/windows/main_window.h"
#include "editor/windows/table_window.h"
#include "platform/types.h"

namespace tramlex {

inline constexpr std::string_view kRemoveQuestion = "Are you sure you want to permanently remove this language?";
inline constexpr std::string_view kOpenTitle = "Open File...";
inline constexpr std::string_view kOpenFilter = "RC File (*.RC)|*.RC|RC Project (*.RCP)|*.RCP|All (*.*)|*.*||";
inline constexpr std::string_view kSaveTitle = "Save File...";
inline constexpr std::string_view kSaveFilter = "RC Project (*.RCP)|*.RCP|RC File (*.RC)|*.RC|All (*.*)|*.*||";

class EditorUi final : private TableWindowOwner {
public:
    // Builds the windows (the main window hidden until the state shows it) and takes over the
    // project's questions. programFolder holds the help guide.
    EditorUi(RcProject& project, EditorWindow& state, std::string programFolder);
    ~EditorUi();
    EditorUi(const EditorUi&) = delete;
    EditorUi& operator=(const EditorUi&) = delete;

    MainWindow& mainWindow() { return m_main; }
    CommandForm* commandForm() { return m_commandForm.get(); }
    const std::vector<std::unique_ptr<TableWindow>>& tableWindows() const { return m_windows; }
    // The window of the active table, if any.
    TableWindow* activeWindow();

    // Makes the windows show the project.
    void show();
    // A round of client calls: questions take their unattended answers while `serve` runs, and the
    // windows show the result afterwards. Returns what serve returns.
    template <class Serve>
    auto servingClients(Serve&& serve) {
        ++m_clientDepth;
        struct Done {
            EditorUi& ui;
            ~Done() {
                --ui.m_clientDepth;
                ui.show();
            }
        } done{*this};
        return serve();
    }

    // The editor's keyboard, before a message from the main loop is dispatched: Ctrl+F4 and Ctrl+F6
    // among the table windows, the dialog keys of the active table window, Alt+E for the Edit menu.
    // True when the message was handled and must not be dispatched.
    bool preTranslate(plat::MSG& msg);

    // The menu commands (menu_bar.h ids), as the user chooses them.
    void command(unsigned id);
    // File commands; false when the user cancelled or the command failed (the cause was shown).
    bool fileNew();
    bool fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void filePrint();
    // Exit's question, asked when the main window is to close (Exit and the close box both close it):
    // the save prompt; Yes saves through Save As (whatever the file's name), and only a save that
    // happened lets the window close. True when it may close.
    bool fileExit();

private:
    struct UserCommand;

    void tableActivated(TableWindow& window) override;
    void rowSelected(TableWindow& window, int row) override;
    void editTextChanged(TableWindow& window, const std::string& text) override;
    void buttonPressed(TableWindow& window, int index) override;
    void closeRequested(TableWindow& window) override;

    int indexOf(const TableWindow& window) const;
    bool askingUser() const { return m_userDepth > 0 && m_clientDepth == 0; }
    bool settleUnsaved();
    bool askRemove();
    void removeTable(std::size_t index);
    void newLanguage(LanguageKind kind);
    void projectInfo();
    void help();
    void commandFormKey(CommandForm::Code code);
    void menuOpening(plat::HMENU popup);
    void unload();
    // Shows what went wrong in a box (stderr when nobody is asked).
    void report(const std::string& cause);

    RcProject& m_project;
    EditorWindow& m_state;
    std::string m_programFolder;
    MainWindow m_main;
    std::vector<std::unique_ptr<TableWindow>> m_windows;
    std::unique_ptr<CommandForm> m_commandForm;
    int m_userDepth = 0;
    int m_clientDepth = 0;
    bool m_showing = false;
};

}  // namespace tramlex
