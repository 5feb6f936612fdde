// Feeds arbitrary bytes through the file decoder (UTF-8, else code page 1252) to the RC reader. The decoder
// must give well-formed UTF-8 or refuse UTF-16; the reader's refusals must be RcError; an accepted file must survive the
// writer, and its tables must read back from the written text unchanged when their names are plain.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/model/rc_error.h"
#include "editor/model/rc_reader.h"
#include "editor/model/rc_writer.h"
#include "editor/model/text_util.h"
#include "platform/sys/rc_text.h"

namespace {

bool plainName(std::string_view name) {
    if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tramlex;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plat::sys::RcText decoded = plat::sys::decodeRcText(bytes);
    if (!decoded.ok) return 0;
    const std::string& text8 = decoded.utf8;
    if (!plat::sys::isValidUtf8(text8)) std::abort();
    RcDocument doc;
    try {
        doc = readRc(text8);
    } catch (const RcError& e) {
        if (e.kind() != RcError::Kind::BadInput) std::abort();
        if (!plat::sys::isValidUtf8(e.what())) std::abort();  // messages travel on the bus
        return 0;
    }
    VersionFields fields = initialVersionFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (doc.versionValues[i]) fields[i].value = *doc.versionValues[i];
    }
    checkRows(doc.tables);
    std::string text = rcText({doc.includeLines, doc.defineLines, doc.commentLines, fields, doc.tables}, "f.H");
    std::string header = headerText(doc.tables);

    for (const LanguageTable& table : doc.tables) {
        if (!plainName(table.name())) return 0;
    }
    RcDocument again = readRc(text);
    if (again.tables.size() != doc.tables.size()) std::abort();
    for (std::size_t i = 0; i < doc.tables.size(); ++i) {
        if (again.tables[i].name() != toUpper(doc.tables[i].name())) std::abort();
        const auto& a = doc.tables[i].rows();
        const auto& b = again.tables[i].rows();
        if (a.size() != b.size()) std::abort();
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (a[k].row() != b[k].row()) std::abort();
        }
    }
    return 0;
}
