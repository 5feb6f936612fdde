#pragma once
// Printing the RC text on the print device: monospaced lines (DejaVu Sans Mono, 10 points), TABs
// expanded to every eighth column, long lines wrapped, as many pages as it takes, one document. The
// device sends the PDF where the print settings say (the printer set-up dialog, QUILLON_PRINT_FILE,
// QUILLON_PRINT_COMMAND or the default printer).

#include <string_view>

#include "platform/gfx/print_document.h"

namespace tramlex {

// Throws RcError(NoPrinter) when nothing can print, RcError(Io) when the document could not be
// delivered.
void printRcText(std::string_view document, const plat::PrintSettings& settings = plat::processPrintSettings());

}  // namespace tramlex
