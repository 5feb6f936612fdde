#pragma once
// The editor's one project: the language tables of an RC file with its includes, defines, comments and
// version fields, and the operations every window command and every automation call goes through.
//
// Questions and messages to the user go through callbacks, so a run without windows (the automation
// server, the tests) answers them without ever waiting on a person.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/language_table.h"
#include "editor/model/version_field.h"

namespace tramlex {

enum class LanguageKind { Default, NoTrans, Named };

// In the order of the table window's buttons (Add is button 0); Fetch serves automation.
enum class EditMode { Add, Delete, Insert, Update, SetDefault, Fetch };

enum class Answer { Yes, No };

class RcProject {
public:
    using AskFn = std::function<Answer(std::string_view question)>;
    using TellFn = std::function<void(std::string_view message)>;
    using ChooseFn = std::function<std::string(const std::vector<std::string>& languages)>;
    using PrintFn = std::function<void(std::string_view document)>;

    static constexpr std::string_view kReindexQuestion =
        "Can't Insert!  RC Value is in use.  Reindex RC values?\n"
        "(WARNING: Reindexing will affect all tables and your code.)";
    static constexpr std::string_view kNoDefaultMessage = "No matching resource under the Default Table";
    // The save target that prints instead of writing a file.
    static constexpr std::string_view kPrinterName = "LPT";

    RcProject();

    // Start-up: the language names, one per line of the file. Throws RcError(FileNotFound) when it is
    // missing, RcError(Io) when it cannot be read.
    void loadLanguageList(const std::string& path);
    const std::vector<std::string>& languageList() const { return m_languageList; }

    // Replaces every table by the file's. A missing file gives a project with one empty default table.
    // A file that cannot be read or holds a line that cannot be taken throws RcError and changes nothing.
    void open(const std::string& path);
    // Writes the RC file and its header atomically; kPrinterName prints instead. Throws RcError, in which
    // case nothing was replaced and dirty is unchanged.
    void save(const std::string& path);
    // Sends the RC text to the print destination. Leaves dirty alone: a printout saves nothing.
    void print();
    // A name with a brace is refused with RcError(BadInput): it could not be read back from the title.
    void newLanguage(LanguageKind kind, std::string_view name = {});
    std::optional<std::size_t> findTable(std::string_view name) const;
    // Failures of the operation itself (no table, no selection, a number nobody holds) give an empty
    // result. A number that does not fit five digits is refused with RcError(Range), changing nothing.
    std::string editCommand(EditMode mode, std::string_view numberText, std::string_view text);

    // New: every table discarded, no file name, and the include, define and comment lines of the last
    // file dropped too (they belong to that file, not to the next one saved). Version values stay, as
    // they do on Open. The project is clean.
    void clear();
    void removeTable(std::size_t index);

    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string name) { m_fileName = std::move(name); }
    bool dirty() const { return m_dirty; }
    // An edit made outside the operations above (the project information dialog's values).
    void markChanged() { m_dirty = true; }

    const std::vector<std::string>& includeLines() const { return m_includeLines; }
    const std::vector<std::string>& defineLines() const { return m_defineLines; }
    const std::vector<std::string>& commentLines() const { return m_commentLines; }
    VersionFields& versionFields() { return m_versionFields; }
    const VersionFields& versionFields() const { return m_versionFields; }

    std::vector<LanguageTable>& tables() { return m_tables; }
    const std::vector<LanguageTable>& tables() const { return m_tables; }
    LanguageTable* activeTable();
    int activeIndex() const { return m_active; }
    // Brings a table's window to the front and records its language as the current one.
    void activate(std::size_t index);
    // The language recorded when a table was last activated (kept when the tables are discarded).
    const std::string& currentLanguage() const { return m_currentLanguage; }

    // The full text Save would write for path (header name included); used by print and tests.
    std::string rcText(std::string_view path) const;

    void setAsk(AskFn fn) { m_ask = std::move(fn); }
    void setTell(TellFn fn) { m_tell = std::move(fn); }
    void setChooseLanguage(ChooseFn fn) { m_choose = std::move(fn); }
    // Where printed documents go. The default writes to the file named by QUILLON_PRINT_FILE and refuses
    // with RcError(NoPrinter) when none is configured.
    void setPrinter(PrintFn fn) { m_print = std::move(fn); }

private:
    std::size_t addTable(std::string_view name);
    void discardTables();
    std::string add(std::string_view text);
    std::string remove(std::string_view numberText);
    std::string insert(std::string_view numberText);
    std::string update(std::string_view numberText, std::string_view text);
    std::string setDefault();
    std::string fetch(std::string_view numberText);
    void reindexFrom(unsigned number);

    std::string m_fileName;
    bool m_dirty = false;
    std::vector<std::string> m_includeLines;
    std::vector<std::string> m_defineLines;
    std::vector<std::string> m_commentLines;
    VersionFields m_versionFields;
    std::vector<LanguageTable> m_tables;
    int m_active = -1;
    std::string m_currentLanguage;
    std::vector<std::string> m_languageList;

    AskFn m_ask;
    TellFn m_tell;
    ChooseFn m_choose;
    PrintFn m_print;
};

}  // namespace tramlex
