// Runs a script of edits decoded from the input on one project and checks after every step that rows
// keep a five-digit number and a TAB, and that selection and active table stay in range; at the end the
// saved text must read back to the same tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/model/rc_error.h"
#include "editor/model/rc_project.h"
#include "editor/model/rc_reader.h"
#include "editor/model/text_util.h"

namespace {

using namespace tramlex;

// Script hands out input bytes one at a time, giving 0 once they run out.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Mostly small numbers, sometimes the edge of the five-digit field or beyond it.
    std::string number() {
        // Bytes below 200 give 0 to 23. Bytes 200 to 249 give 99990 to 100001; for example 200
        // gives 99998, and 100000 and 100001 have six digits. Bytes 250 to 252 give an empty
        // string, and 253 to 255 give "-1", "-2" and "-3".
        std::uint8_t b = byte();
        if (b < 200) return std::to_string(b % 24);
        if (b < 250) return std::to_string(99990 + b % 12);
        if (b < 253) return {};
        return "-" + std::to_string(b % 7);
    }
    std::string text() {
        static const char* texts[] = {"", "a", "#CTL,FORM:F,CTL:C,Top:1,Left:2,Width:3,Height:4", "<TRNS>x",
                                      "q\"uote", "tab\there", "back\\", "line\nbreak", "?", "\x7f\x01"};
        // One byte modulo 10 picks one of the ten fixed texts.
        return texts[byte() % 10];
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The active index must be -1 or a table index, and each selection must be -1 or a row index.
// Every row must have a tab and a number of exactly five ASCII digits.
void check(const RcProject& project) {
    const auto& tables = project.tables();
    if (project.activeIndex() < -1 || project.activeIndex() >= static_cast<int>(tables.size())) std::abort();
    for (const LanguageTable& table : tables) {
        if (table.selected() < -1 || table.selected() >= static_cast<int>(table.rows().size())) std::abort();
        for (const RcEntry& row : table.rows()) {
            std::string_view number = row.number();
            if (!row.hasTab() || number.size() != 5) std::abort();
            for (char c : number) {
                if (c < '0' || c > '9') std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script(data, size);
    RcProject project;
    bool answerYes = false;
    // Every question the project asks gets the current answerYes, which operation 11 flips.
    project.setAsk([&](std::string_view) { return answerYes ? Answer::Yes : Answer::No; });
    project.setChooseLanguage([&](const std::vector<std::string>&) { return std::string("Chosen"); });
    static const char* names[] = {"Default", "No Trans", "France", "GERMANY", "france", ""};

    // Stops at the end of the input or after 400 steps, whichever comes first.
    for (int steps = 0; !script.done() && steps < 400; ++steps) {
        try {
            // One byte modulo 12 picks the operation; the bytes that follow supply its arguments.
            switch (script.byte() % 12) {
                case 0: project.editCommand(EditMode::Add, script.number(), script.text()); break;
                case 1: project.editCommand(EditMode::Delete, script.number(), {}); break;
                case 2: project.editCommand(EditMode::Insert, script.number(), {}); break;
                case 3: project.editCommand(EditMode::Update, script.number(), script.text()); break;
                case 4: project.editCommand(EditMode::SetDefault, {}, {}); break;
                case 5: project.editCommand(EditMode::Fetch, script.number(), {}); break;
                case 6: {
                    std::uint8_t kind = script.byte() % 3;
                    // The kind runs from 0 to 2. The names include two that differ only in case
                    // and an empty one.
                    project.newLanguage(static_cast<LanguageKind>(kind), names[script.byte() % 6]);
                    break;
                }
                case 7:
                    if (LanguageTable* table = project.activeTable()) {
                        int count = static_cast<int>(table->rows().size());
                        // Picks from -1 to count-1; for example, count 3 with byte 5 gives 5 % 4 -
                        // 1 = 0.
                        table->select(count == 0 ? -1 : script.byte() % (count + 1) - 1);
                    }
                    break;
                case 8:
                    // The index is reduced modulo the table count, so it always names an existing
                    // table.
                    if (!project.tables().empty()) project.activate(script.byte() % project.tables().size());
                    break;
                case 9:
                    if (!project.tables().empty()) project.removeTable(script.byte() % project.tables().size());
                    break;
                case 10:
                    if (LanguageTable* table = project.activeTable()) table->setEditText(script.text());
                    break;
                case 11: answerYes = !answerYes; break;
            }
        } catch (const RcError& e) {
            // Only Range errors are allowed; any other kind aborts.
            if (e.kind() != RcError::Kind::Range) std::abort();
        }
        // The invariants are checked after every step, whether or not it threw.
        check(project);
    }

    // The saved text must read back to the same table count. Names are compared upper-cased, and
    // rows are compared one by one.
    RcDocument again = readRc(project.rcText("f.rc"));
    if (again.tables.size() != project.tables().size()) std::abort();
    for (std::size_t i = 0; i < again.tables.size(); ++i) {
        if (again.tables[i].name() != toUpper(project.tables()[i].name())) std::abort();
        const auto& a = project.tables()[i].rows();
        const auto& b = again.tables[i].rows();
        if (a.size() != b.size()) std::abort();
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (a[k].row() != b[k].row()) std::abort();
        }
    }
    return 0;
}
