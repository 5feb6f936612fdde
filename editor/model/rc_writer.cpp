/*
 * Turns a project's tables and settings into the exact bytes of an RC file and its companion
 * header. checkRows has to pass before rcText runs, because rcText splits every row at its first
 * TAB. rcText writes a banner and fixed includes first. Then come the user's include, define,
 * version and comment lines, and then one STRINGTABLE block per table. headerText defines the IDS_
 * name that each of those blocks refers to.
 */
#include "editor/model/rc_writer.h"

#include "editor/model/escape_table.h"
#include "editor/model/rc_error.h"
#include "platform/sys/script_text.h"
#include "editor/model/text_util.h"

namespace tramlex {
namespace {

// Every line the writer emits ends in CR LF, whatever the platform.
constexpr std::string_view kEol = "\r\n";

void line(std::string& out, std::string_view text) {
    out.append(text);
    out.append(kEol);
}

// Writes a blank line, a row of 78 slashes, and the title framed by //.! lines; it heads the file
// and each table.
void banner(std::string& out, std::string_view title) {
    line(out, "");
    out.append(78, '/');
    line(out, ".!");
    line(out, "//.!");
    out.append("//.!");
    line(out, title);
    line(out, "//.!");
    line(out, "");
}

}  // namespace

std::string headerPathFor(std::string_view rcPath) {
    std::size_t slash = rcPath.find_last_of('/');
    std::size_t dot = rcPath.rfind('.');
    // This covers no dot at all, or a last dot inside a folder name. For "dir.v2/strings" the dot
    // is at 3 and the slash at 6, so the result is "dir.v2/strings.H".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::string(rcPath) + ".H";
    }
    // Keeps everything up to and including the dot, so "a/b.rc" gives "a/b.H".
    return std::string(rcPath.substr(0, dot + 1)) + "H";
}

void checkRows(const std::vector<LanguageTable>& tables) {
    for (const LanguageTable& table : tables) {
        const auto& rows = table.rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].hasTab()) continue;
            throw RcError(RcError::Kind::BadInput, "table " + table.title() + ", row " + std::to_string(i + 1) +
                                                       ": no TAB between number and text: " +
                                                       plat::sys::toValidUtf8(plat::sys::utf8Prefix(rows[i].row(), 200)));
        }
    }
}

std::string rcText(const RcContent& content, std::string_view headerPath) {
    // A rough size, so that the string is reserved once instead of growing row by row.
    std::size_t estimate = 4096;
    for (const LanguageTable& table : content.tables) {
        for (const RcEntry& row : table.rows()) estimate += row.row().size() + 2 * table.title().size() + 16;
    }
    std::string out;
    out.reserve(estimate);

    banner(out, "Quillon Software Generated RC file.");
    for (const std::string& include : content.includeLines) line(out, include);
    line(out, "#include \"WINNLS.H\"  //.!");
    out.append("#include \"");
    out.append(headerPath);
    line(out, "\"  //.!");
    line(out, "");
    for (const std::string& define : content.defineLines) line(out, define);
    line(out, "");
    // Fields with an empty value are left out. A label loses its spaces, so "Company Name" with
    // value X writes "CompanyName, X".
    for (const VersionField& field : content.versionFields) {
        if (field.value.empty()) continue;
        for (char c : field.label) {
            if (c != ' ') out.push_back(c);
        }
        out.append(", ");
        line(out, field.value);
    }
    line(out, "");
    for (const std::string& comment : content.commentLines) line(out, comment);
    line(out, "");

    std::string prefix;
    for (const LanguageTable& table : content.tables) {
        const std::string name = toUpper(table.name());
        banner(out, "STRING DATA");
        line(out, "STRINGTABLE");
        out.append("LANGUAGE CTRY_");
        out.append(name);
        line(out, ", 0");
        line(out, "BEGIN");
        // For a table named x, the row "12<TAB>Hi" becomes "<TAB>IDS_X + 12<TAB>"Hi"", with the
        // text after the TAB escaped by EscapeTable.
        prefix = "\tIDS_" + name + " + ";
        for (const RcEntry& row : table.rows()) {
            const std::string& text = row.row();
            std::size_t tab = text.find('\t');
            out.append(prefix);
            out.append(text, 0, tab);
            out.append("\t\"");
            EscapeTable::escapeInto(std::string_view(text).substr(tab + 1), out);
            out.push_back('"');
            out.append(kEol);
        }
        line(out, "END");
    }
    return out;
}

// Writes one #define per table, in table order, for the IDS_ name that the table's STRINGTABLE
// rows add their numbers to.
std::string headerText(const std::vector<LanguageTable>& tables) {
    std::string out;
    for (const LanguageTable& table : tables) {
        const std::string name = toUpper(table.name());
        out.append("#define IDS_");
        out.append(name);
        out.append(" CTRY_");
        out.append(name);
        line(out, "<<16 // Shift Left 16 bits");
    }
    return out;
}

}  // namespace tramlex
