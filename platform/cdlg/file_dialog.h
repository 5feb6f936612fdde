#pragma once
// The open and save dialogs' logic, without a window: the filter, the folder, the lists a dialog shows
// (name, files, folders, types, drives) and what OK does with a typed name (must-exist and overwrite
// checks, default extension). The process's current folder is never changed: the dialog keeps its own.

#include <string>
#include <string_view>
#include <vector>

namespace plat::cdlg {

struct FileDialogOptions {
    bool save = false;
    std::string title;
    std::string filter;           // "Name|pattern;pattern|Name|pattern||"
    int filterIndex = 1;          // 1-based; out of range means the first
    std::string defaultExtension; // without the dot: "RC"
    std::string initialFolder;    // DOS or native; empty: the current folder
    std::string fileName;         // preset name, may carry a folder
    bool fileMustExist = true;    // open: the file must exist
    bool pathMustExist = true;    // the folder must exist
    bool overwritePrompt = true;  // save: ask before replacing a file
};

struct FileType {
    std::string name;
    std::vector<std::string> patterns;
};

// "Name|pattern;pattern|…||" → types; parsing stops at an empty name. A name without patterns gets "*.*".
std::vector<FileType> parseFilter(std::string_view filter);

class FileDialogModel {
public:
    explicit FileDialogModel(FileDialogOptions options);

    const FileDialogOptions& options() const { return m_options; }
    // The dialog's fields.
    const std::string& name() const { return m_name; }
    const std::string& folder() const { return m_folder; } // DOS path of the folder shown
    std::vector<std::string> files() const;                // names matching the current type
    std::vector<std::string> folders() const;              // "[..]", "[sub]", …
    std::vector<std::string> drives() const;               // "[-c-]", …
    std::vector<std::string> types() const;                // the filter's names
    int typeIndex() const { return m_type; }               // 0-based

    void setName(std::string name) { m_name = std::move(name); }
    bool setType(int index);
    // A folder item ("[sub]", "[..]", or a folder name) or a drive item ("[-d-]", "D:").
    bool openFolder(std::string_view item);

    enum class Outcome {
        Done,           // path() holds the chosen DOS path
        Stay,           // the dialog stays open: the name changed the folder or the pattern
        Error,          // message() says why; the dialog stays open
        AskOverwrite,   // message() asks; confirmOverwrite() finishes
    };
    // OK with the current name.
    Outcome accept();
    Outcome confirmOverwrite(bool replace);

    const std::string& path() const { return m_path; }
    const std::string& message() const { return m_message; }

private:
    std::vector<std::string> currentPatterns() const;
    bool changeFolder(const std::string& dosOrNative);

    FileDialogOptions m_options;
    std::vector<FileType> m_types;
    int m_type = 0;
    std::string m_customPattern; // a pattern typed into the name replaces the type's patterns
    std::string m_folder;
    std::string m_name;
    std::string m_path;
    std::string m_pending;
    std::string m_message;
};

} // namespace plat::cdlg
