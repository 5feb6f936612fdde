/*
 * Holds the project state and runs its file, table and language operations. Open decodes the bytes
 * and parses them with readRc before swapping in the lines, version values and tables; save and
 * print both render through rcText. Tables are addressed by index, with m_active naming the shown
 * one and activate keeping m_currentLanguage in step. Questions, language choice and printing go
 * through the stored callbacks; table and language operations set m_dirty, while open, clear and a
 * completed save reset it.
 */
#include "editor/model/rc_project.h"

#include <cstdlib>

#include "editor/model/atomic_file.h"
#include "editor/model/rc_error.h"
#include "editor/model/rc_reader.h"
#include "editor/model/rc_writer.h"
#include "editor/model/text_util.h"
#include "platform/sys/rc_text.h"
#include "platform/sys/script_text.h"

namespace tramlex {
namespace {

// The default printer sends the document to the file named by QUILLON_PRINT_FILE through
// AtomicFile; an unset or empty variable throws NoPrinter before any file is touched.
void printToConfiguredFile(std::string_view document) {
    const char* target = std::getenv("QUILLON_PRINT_FILE");
    if (target == nullptr || *target == '\0') {
        throw RcError(RcError::Kind::NoPrinter, "no print destination is configured (QUILLON_PRINT_FILE)");
    }
    AtomicFile file(target, document);
    file.commit();
}

// People's files come as UTF-8 or code page 1252; inside, everything is UTF-8.
std::string decodeFile(const std::string& bytes, const std::string& path) {
    plat::sys::RcText text = plat::sys::decodeRcText(bytes);
    if (!text.ok) throw RcError(RcError::Kind::BadInput, plat::sys::toValidUtf8(path) + ": " + text.error);
    return std::move(text.utf8);
}

}  // namespace

// The default chooser returns an empty name, which newLanguage takes as a cancel; the default
// question always answers No and messages are dropped.
RcProject::RcProject()
    : m_versionFields(initialVersionFields()),
      m_ask([](std::string_view) { return Answer::No; }),
      m_tell([](std::string_view) {}),
      m_choose([](const std::vector<std::string>&) { return std::string(); }),
      m_print(printToConfiguredFile) {}

void RcProject::loadLanguageList(const std::string& path) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        throw RcError(RcError::Kind::FileNotFound, "file not found: " + path);
    }
    std::string text = decodeFile(bytes, path);
    m_languageList.clear();
    std::string_view rest = text;
    while (!rest.empty()) {
        // Each CR and each LF ends a line, so a CR LF pair leaves an empty piece that the
        // emptiness check drops; NULs are trimmed along with blanks and TABs.
        std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = trim(rest.substr(0, end), std::string_view(" \t\0", 3));
        if (!line.empty()) m_languageList.emplace_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

void RcProject::discardTables() {
    m_tables.clear();
    m_active = -1;
}

std::size_t RcProject::addTable(std::string_view name) {
    m_tables.push_back(LanguageTable::named(name));
    // The new table becomes the active one before its index is returned.
    activate(m_tables.size() - 1);
    return m_tables.size() - 1;
}

void RcProject::activate(std::size_t index) {
    if (index >= m_tables.size()) return;
    m_active = static_cast<int>(index);
    m_currentLanguage = std::string(trim(m_tables[index].name()));
}

LanguageTable* RcProject::activeTable() {
    if (m_active < 0 || static_cast<std::size_t>(m_active) >= m_tables.size()) return nullptr;
    return &m_tables[static_cast<std::size_t>(m_active)];
}

void RcProject::clear() {
    m_includeLines.clear();
    m_defineLines.clear();
    m_commentLines.clear();
    discardTables();
    m_fileName.clear();
    m_dirty = false;
}

void RcProject::removeTable(std::size_t index) {
    if (index >= m_tables.size()) return;
    m_tables.erase(m_tables.begin() + static_cast<std::ptrdiff_t>(index));
    // Closing a window brings the most recent remaining one to the front.
    if (m_tables.empty()) {
        m_active = -1;
    } else if (m_active == static_cast<int>(index) || m_active >= static_cast<int>(m_tables.size())) {
        activate(m_tables.size() - 1);
    } else if (m_active > static_cast<int>(index)) {
        --m_active;
    }
    m_dirty = true;
}

void RcProject::open(const std::string& path) {
    std::string bytes;
    // Any read failure is taken as a new file: one empty Default table, the path kept as the file
    // name, version values untouched, and the project clean.
    if (!readWholeFile(path, bytes)) {
        m_includeLines.clear();
        m_defineLines.clear();
        m_commentLines.clear();
        discardTables();
        addTable("Default");
        m_fileName = path;
        m_dirty = false;
        return;
    }
    // UTF-8 as a whole, else Windows-1252; a UTF-16 file is refused and the open project stays.
    RcDocument doc = readRc(decodeFile(bytes, path));

    // Members change only after decoding and readRc have succeeded, so an RcError from either
    // leaves the old project whole.
    m_includeLines = std::move(doc.includeLines);
    m_defineLines = std::move(doc.defineLines);
    m_commentLines = std::move(doc.commentLines);
    for (std::size_t i = 0; i < m_versionFields.size(); ++i) {
        // Fields the file did not set keep their present values.
        if (doc.versionValues[i]) m_versionFields[i].value = std::move(*doc.versionValues[i]);
    }
    discardTables();
    m_tables = std::move(doc.tables);
    if (doc.shownTable >= 0) activate(static_cast<std::size_t>(doc.shownTable));
    m_fileName = path;
    // What is on disk now matches the project.
    m_dirty = false;
}

std::string RcProject::rcText(std::string_view path) const {
    checkRows(m_tables);
    RcContent content{m_includeLines, m_defineLines, m_commentLines, m_versionFields, m_tables};
    return tramlex::rcText(content, headerPathFor(path));
}

void RcProject::save(const std::string& path) {
    if (path == kPrinterName) {
        print();
        return;
    }
    std::string rc = rcText(path);
    std::string header = headerText(m_tables);
    // Both files are complete on disk before either replaces its old version.
    AtomicFile rcFile(path, rc);
    AtomicFile headerFile(headerPathFor(path), header);
    rcFile.commit();
    headerFile.commit();
    // Reached only when both commits returned, so a throw from either leaves dirty as it was.
    m_dirty = false;
}

void RcProject::print() {
    // A printout is not a save: the edits are still only in memory, so closing must still ask about them.
    m_print(rcText(kPrinterName));
}

std::optional<std::size_t> RcProject::findTable(std::string_view name) const { return findTableIn(m_tables, name); }

void RcProject::newLanguage(LanguageKind kind, std::string_view name) {
    if (kind != LanguageKind::Named) {
        // There is only ever one table of each fixed name; asking again shows the one that exists.
        std::string_view fixed = kind == LanguageKind::Default ? "Default" : "No Trans";
        if (auto found = findTable(fixed)) {
            activate(*found);
        } else {
            addTable(fixed);
        }
        // Showing an existing fixed table still sets dirty.
        m_dirty = true;
        return;
    }
    std::string chosen(name);
    // An empty name asks the chooser; an empty choice returns with nothing changed.
    if (chosen.empty()) chosen = m_choose(m_languageList);
    if (chosen.empty()) return;
    if (chosen.find_first_of("{}") != std::string::npos) {
        throw RcError(RcError::Kind::BadInput, "a language name cannot contain braces: " + std::string(plat::sys::utf8Prefix(chosen, 200)));
    }
    if (auto found = findTable(chosen)) {
        activate(*found);
        m_dirty = true;
        return;
    }
    std::optional<std::size_t> defaults = findTable("Default");
    std::size_t index = addTable(chosen);
    m_dirty = true;
    if (!defaults) return;
    // References are taken after addTable, whose push_back can reallocate m_tables and would leave
    // earlier ones dangling.
    const std::vector<RcEntry>& source = m_tables[*defaults].rows();
    std::vector<RcEntry>& target = m_tables[index].rows();
    target.reserve(target.size() + source.size());
    for (const RcEntry& row : source) {
        std::string_view text = row.text();
        // Rows starting with "#CTL" are copied as they are; others keep their number and get
        // "<TRNS>" in front, so "Hello" becomes "<TRNS>Hello".
        if (text.starts_with("#CTL")) {
            target.push_back(row);
        } else {
            std::string marked = "<TRNS>";
            marked.append(text);
            target.push_back(RcEntry::make(row.number(), marked));
        }
    }
}

}  // namespace tramlex
