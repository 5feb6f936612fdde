/*
 * Prints RC text as a monospaced listing on the print device. printRcText sizes a font from the
 * device resolution, measures how many characters fit across the printable area and how many lines
 * fit down it, and has printLines cut the text into output lines no wider than that. Those lines
 * are then split into pages of perPage lines each, all inside one document opened with startDoc
 * and closed with endDoc.
 */
#include "editor/windows/rc_printer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/model/rc_error.h"
#include "platform/gfx/font.h"

namespace tramlex {
namespace {

constexpr int kPointSize = 10;
constexpr std::size_t kTabWidth = 8;

// Columns count characters, not bytes: a UTF-8 continuation byte starts none.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The document's lines with TABs expanded, each cut into pieces of at most `columns` characters.
std::vector<std::string> printLines(std::string_view document, std::size_t columns) {
    std::vector<std::string> lines;
    // A text ending in a newline produces no empty last line, and an empty text produces no lines
    // at all.
    while (!document.empty()) {
        const std::size_t end = document.find('\n');
        std::string_view line = document.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string expanded;
        std::size_t column = 0;
        for (char c : line) {
            if (c == '\t') {
                // A TAB always pads at least one space and stops on the next multiple of
                // kTabWidth: at column 3 it adds 5 spaces and reaches column 8.
                do {
                    expanded += ' ';
                } while (++column % kTabWidth != 0);
            } else {
                if (startsCharacter(c)) ++column;
                expanded += c;
            }
        }
        std::string piece;
        std::size_t count = 0;
        for (char c : expanded) {
            // A cut happens only before a character's first byte, so a multi-byte character stays
            // in one piece; with 80 columns, a 200-character line gives pieces of 80, 80 and 40.
            if (startsCharacter(c) && count == columns) {
                lines.push_back(std::move(piece));
                piece.clear();
                count = 0;
            }
            if (startsCharacter(c)) ++count;
            piece += c;
        }
        // An empty line still yields one empty piece, so blank lines keep their place on the page.
        lines.push_back(std::move(piece));
        if (end == std::string_view::npos) break;
        document.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

void printRcText(std::string_view document, const plat::PrintSettings& settings) {
    plat::PrintDocument printer(settings);
    plat::LogFont description;
    description.faceName = "DejaVu Sans Mono";
    // At 300 dpi this is -(3000 / 72), which is -41 in integer arithmetic.
    description.height = -(kPointSize * settings.dpi / 72);
    plat::Font font(description);
    plat::Dc& dc = printer.dc();
    auto selected = dc.select(font);
    const plat::TextMetrics metrics = dc.getTextMetrics();
    const plat::Size area = printer.printableSize();
    const int lineHeight = std::max(1, metrics.height + metrics.externalLeading);
    const std::size_t columns = static_cast<std::size_t>(std::max(1, area.cx / std::max(1, metrics.aveCharWidth)));
    const std::size_t perPage = static_cast<std::size_t>(std::max(1, area.cy / lineHeight));

    if (printer.startDoc("Tramlex RC file") <= 0) {
        throw RcError(RcError::Kind::NoPrinter,
                      "nothing to print on: set a printer in Printer Setup, or QUILLON_PRINT_FILE or QUILLON_PRINT_COMMAND");
    }
    const std::vector<std::string> lines = printLines(document, columns);
    // The first == 0 test prints one blank page for an empty text. If the device refuses to start
    // a page, printing stops quietly, but the document is still closed by endDoc.
    for (std::size_t first = 0; first < lines.size() || first == 0; first += perPage) {
        if (printer.startPage() <= 0) break;
        const std::size_t last = std::min(lines.size(), first + perPage);
        for (std::size_t i = first; i < last; ++i) {
            dc.textOut(0, static_cast<int>(i - first) * lineHeight, lines[i]);
        }
        printer.endPage();
        if (last >= lines.size()) break;
    }
    if (printer.endDoc() <= 0) throw RcError(RcError::Kind::Io, "the printout could not be delivered (see standard error)");
}

}  // namespace tramlex
