#pragma once
// The designer's main window: a menu bar (File, Edit, Format, View), the toolbox docked on the left,
// the form being designed in the middle pane and the property window's pane on the right. It holds
// one document at a time (a form file, or an untitled new form), asks before unsaved changes are let
// go, saves, runs a copy of the form in a second formhost, and opens the form's code-behind in the
// user's editor.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <sys/types.h>

#include "host/designer/design_surface.h"
#include "host/designer/designer.h"
#include "host/designer/property_window.h"
#include "host/designer/toolbox_window.h"

namespace host::designer {

class DesignerWindow {
public:
    static constexpr const char* kTitle = "Form Designer";

    struct Options {
        bool headless = true;      // Run starts the copy headless too
        std::string program;       // the formhost that Run starts; this program when empty
    };
    explicit DesignerWindow(Options options);
    ~DesignerWindow();
    DesignerWindow(const DesignerWindow&) = delete;
    DesignerWindow& operator=(const DesignerWindow&) = delete;

    // Opens a form file for design; a path that does not exist starts a new form that saves there.
    // A file the host refuses opens nothing: the current document stays and `error` (file and line)
    // says why. No unsaved-changes question here: callers ask first (see the File commands).
    bool open(const std::string& path, std::string& error);
    // A new untitled form (Form1).
    void newForm();
    // Saves under the document's path (Save As when it has none). False when nothing was saved
    // (cancelled, or the save failed and was reported); the document is unchanged then.
    bool save();
    bool saveAs(const std::string& path);
    // Asks for a name (the save dialog), then saves there; false when cancelled or failed.
    bool saveAsDialog();
    // The question before unsaved changes are let go: true to go ahead (saved, or discarded), false
    // to keep everything as it is.
    bool confirmDiscard();
    // Unsaved changes: the form would save differently from when it was opened or last saved.
    bool modified() const;

    // A menu command by its label without "&", shortcut or "..." ("Save", "Align Lefts", "View Code");
    // false when there is none. Runs it as the menu does.
    bool command(std::string_view name);
    void command(int id);
    // After a step made past the window (a script working its designer): the surface, the handles,
    // the property window and the title show the new state, as after the window's own commands.
    void refresh();
    // The whole window (menu bar, toolbox, form, property window) as a PNG, written atomically;
    // false and `error` when it cannot be.
    bool screenshot(const std::string& path, std::string& error);
    // Called as the window closes (Exit, the close box), while everything still shows.
    std::function<void()> beforeClose;

    plat::HWND hwnd() const { return m_hwnd; }
    plat::HWND pane() const { return m_pane; }
    plat::HWND propertyPane() const { return m_propertyPane; }
    ToolboxWindow& toolbox() const { return *m_toolbox; }
    DesignSurface* surface() const { return m_surface.get(); }
    // The property window docked in the right-hand pane; null while no form is open.
    PropertyWindow* properties() const { return m_properties.get(); }
    const std::shared_ptr<Designer>& designer() const { return m_designer; }
    const std::string& path() const { return m_path; }
    bool closed() const { return m_hwnd == 0; }
    // The Run copy's process (0 when none) and waiting for it: its exit status, -1 when none.
    pid_t runProcess() const { return m_runPid; }
    int waitRun();

    // The default event's handler in the code-behind for a control: adds `function Name_Event(…) end`
    // when the form's .lua has none. Returns the function's name, empty when the control has no
    // events; throws when the code-behind cannot be written.
    std::string addDefaultHandler(const std::string& control);

private:
    static plat::LRESULT proc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    static plat::LRESULT paneProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);
    void buildMenu();
    void layoutChildren();
    void attach(plat::com::RefPtr<Form> form, const std::string& path);
    void detach();
    void updateTitle();
    void updateMenu();
    // The property window follows the selection (its primary) and re-reads values after any step.
    void followSelection();
    void accelerator(plat::UINT vk, bool ctrl, bool shift);
    void edit(const std::function<void(Layout&)>& step);
    void run();
    void viewCode();
    void gridDialog();
    void tabOrderDialog();
    void exit();
    void error(const std::string& text);
    void reap();
    std::string formText() const;
    void removeRunFiles();

    Options m_options;
    plat::HWND m_hwnd = 0;
    plat::HWND m_pane = 0;
    plat::HWND m_propertyPane = 0;
    std::unique_ptr<ToolboxWindow> m_toolbox;
    std::shared_ptr<Designer> m_designer;
    std::unique_ptr<DesignSurface> m_surface;
    std::unique_ptr<PropertyWindow> m_properties;
    std::string m_path;
    std::string m_savedText;   // the form as it was opened or last saved, as the file holds it
    bool m_showToolbox = true, m_showProperties = true;
    pid_t m_runPid = 0;
    std::string m_runFolder;                 // made for a run, removed after it
    std::vector<std::string> m_runFiles;     // the run's copy of the form, its .frx and .lua
};

} // namespace host::designer
