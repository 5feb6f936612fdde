// The reader takes each line through these steps, in order:
//   1. a line with the generated marker "//.!" outside its quoted text is dropped (the writer makes it anew);
//   2. blanks, TABs and NULs are trimmed from both ends;
//   3. "//" lines are comments, except "//LANG=" + quoted name, which starts that language's table;
//      a "//" before the first quote cuts the rest of the line off;
//   4. empty lines are skipped; a NUL left inside the line is refused;
//   5. a line that starts with a version key and a comma sets that version field, whatever its value holds
//      ("StringTable Ltd", a web address with "//"), and is checked before the "//" cut; "IDS_" lines with quoted text are entries, whatever words their text contains;
//   6. lines without "Language": STRINGTABLE, BEGIN, END, BLOCK are skipped; #define and #include lines are
//      kept; a version key with a comma sets that version field; anything else is an entry;
//   7. lines with "Language": without "_" skipped; "_" before "Language" makes an entry; otherwise the
//      text after "_" (up to a comma) names the language whose table receives the following entries;
//      a name with a brace is refused, since the table's title "{NAME} Resources" could not hold it.
#include "editor/model/rc_reader.h"

#include "editor/model/escape_table.h"
#include "platform/sys/script_text.h"
#include "editor/model/rc_error.h"
#include "editor/model/text_util.h"
#include "editor/model/version_field.h"

namespace tramlex {
namespace {

constexpr std::string_view kMarker = "//.!";
constexpr std::string_view kTrimSet{" \t\0", 3};

const VersionFields& versionKeys() {
    static const VersionFields fields = initialVersionFields();
    return fields;
}

bool isGenerated(std::string_view line) {
    std::size_t marker = line.find(kMarker);
    if (marker == std::string_view::npos) return false;
    std::size_t first = line.find('"');
    std::size_t last = line.rfind('"');
    if (first == std::string_view::npos || first == last) return true;
    // Text between the quotes belongs to a string; only a marker outside it marks a generated line.
    if (marker < first) return true;
    return line.find(kMarker, last + 1) != std::string_view::npos;
}

class Reader {
public:
    RcDocument doc;

    void line(std::string_view raw, std::size_t lineNo) {
        if (isGenerated(raw)) return;
        std::string_view text = trim(raw, kTrimSet);
        if (text.empty()) return;
        if (text.find('\0') != std::string_view::npos) refuse(lineNo, text, "a NUL character inside the line");

        if (text.starts_with("//")) {
            if (findNoCase(text, "//LANG=") == std::string_view::npos) {
                doc.commentLines.emplace_back(text);
                return;
            }
            std::string_view value = text.size() > 7 ? trim(text.substr(7)) : std::string_view{};
            std::string_view name;
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                name = value.substr(1, value.size() - 2);
            }
            m_scratch.clear();
            m_scratch.append("LANGUAGE CTRY_");
            m_scratch.append(name);
            m_scratch.append(", 0");
            text = m_scratch;
        } else {
            // Before the "//" cut: a value may hold one (a web address).
            if (versionLine(text)) return;
            std::size_t slashes = text.find("//");
            if (slashes != std::string_view::npos) {
                std::size_t quote = text.find('"');
                if (quote == std::string_view::npos || slashes < quote) {
                    text = trim(text.substr(0, slashes), kTrimSet);
                    if (text.empty()) return;
                }
            }
        }

        if (startsWithNoCase(text, "IDS_") && text.find('"') != std::string_view::npos) {
            entry(text, lineNo);
            return;
        }

        std::size_t language = findNoCase(text, "Language");
        if (language == std::string_view::npos) {
            if (containsNoCase(text, "StringTable")) return;
            if (equalsNoCase(text, "END") || equalsNoCase(text, "BEGIN") || equalsNoCase(text, "BLOCK")) return;
            if (containsNoCase(text, "#DEFINE")) {
                doc.defineLines.emplace_back(text);
                return;
            }
            if (containsNoCase(text, "#INCLUDE")) {
                doc.includeLines.emplace_back(text);
                return;
            }
            const VersionFields& keys = versionKeys();
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (!containsNoCase(text, keys[i].key)) continue;
                std::size_t comma = text.find(',');
                if (comma != std::string_view::npos) {
                    std::string_view value = text.substr(comma + 1);
                    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
                    doc.versionValues[i] = std::string(value);
                }
                return;
            }
            entry(text, lineNo);
            return;
        }

        std::size_t underscore = text.find('_');
        if (underscore == std::string_view::npos) return;
        if (underscore < language) {
            entry(text, lineNo);
            return;
        }
        std::string_view name = text.substr(underscore + 1);
        std::size_t comma = name.find(',');
        if (comma != std::string_view::npos) name = trim(name.substr(0, comma));
        // The name is read back from between the braces of the table's title, so it cannot hold one.
        if (name.find_first_of("{}") != std::string_view::npos) {
            refuse(lineNo, text, "a language name cannot contain braces");
        }
        std::optional<std::size_t> found = findTableIn(doc.tables, name);
        if (found) {
            m_current = static_cast<int>(*found);
        } else {
            doc.tables.push_back(LanguageTable::named(name));
            m_current = static_cast<int>(doc.tables.size() - 1);
            doc.shownTable = m_current;
        }
    }

private:
    int m_current = -1;
    std::string m_scratch;

    // The writer keys a version line by its label without blanks, which is the reader's key.
    bool versionLine(std::string_view text) {
        const VersionFields& keys = versionKeys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (!startsWithNoCase(text, keys[i].key)) continue;
            std::string_view rest = text.substr(keys[i].key.size());
            rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
            if (!rest.starts_with(',')) continue;
            rest.remove_prefix(1);
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            doc.versionValues[i] = std::string(rest);
            return true;
        }
        return false;
    }

    [[noreturn]] static void refuse(std::size_t lineNo, std::string_view text, std::string_view why) {
        std::string message = "line " + std::to_string(lineNo) + ": " + std::string(why) + ": ";
        // Messages travel on the bus, which takes only whole UTF-8 characters.
        message.append(plat::sys::toValidUtf8(plat::sys::utf8Prefix(text, 200)));
        throw RcError(RcError::Kind::BadInput, message);
    }

    void entry(std::string_view text, std::size_t lineNo) {
        std::size_t first = text.find('"');
        std::size_t last = text.rfind('"');
        if (first == std::string_view::npos || last == first) {
            refuse(lineNo, text, "an entry line needs its text between two quotes");
        }
        // The separator before the number is looked for ahead of the text only: a "+" or a comma inside
        // the string is part of the string.
        std::string_view head = text.substr(0, first);
        std::optional<unsigned> number;
        std::size_t sep;
        if ((sep = head.find('+')) != std::string_view::npos) {
            number = parseStringNumber(trim(head.substr(sep + 1)));
        } else if ((sep = head.find(',')) != std::string_view::npos ||
                   (sep = head.find(' ')) != std::string_view::npos ||
                   (sep = head.find('\t')) != std::string_view::npos) {
            m_scratch.clear();
            m_scratch.push_back('0');
            m_scratch.append(trim(head.substr(sep)));
            number = parseStringNumber(m_scratch);
        } else {
            number = parseStringNumber(trim(head));
        }
        if (!number) refuse(lineNo, text, "string number outside 0 to 99999");

        if (m_current < 0) {
            doc.tables.push_back(LanguageTable::named("Default"));
            m_current = static_cast<int>(doc.tables.size() - 1);
            doc.shownTable = m_current;
        }
        std::string row = formatStringNumber(*number);
        row.push_back('\t');
        EscapeTable::unescapeInto(text.substr(first + 1, last - first - 1), row);
        doc.tables[static_cast<std::size_t>(m_current)].rows().emplace_back(std::move(row));
    }
};

}  // namespace

std::optional<std::size_t> findTableIn(const std::vector<LanguageTable>& tables, std::string_view name) {
    std::string braced;
    braced.reserve(name.size() + 2);
    braced.push_back('{');
    braced.append(name);
    braced.push_back('}');
    for (std::size_t i = tables.size(); i-- > 0;) {
        if (containsNoCase(tables[i].title(), braced)) return i;
    }
    return std::nullopt;
}

RcDocument readRc(std::string_view bytes) {
    Reader reader;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // A line ends at CR LF, LF or a lone CR.
        std::size_t end = bytes.find_first_of("\r\n", pos);
        std::size_t next;
        if (end == std::string_view::npos) {
            end = bytes.size();
            next = end;
        } else {
            next = end + 1;
            if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
        }
        reader.line(bytes.substr(pos, end - pos), ++lineNo);
        pos = next;
    }
    return std::move(reader.doc);
}

}  // namespace tramlex
