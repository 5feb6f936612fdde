#pragma once
// The process's print settings: where printed documents go and on what paper, at what resolution.
// The printer set-up dialog edits them; the print device reads them when a document starts.

#include <string>

namespace plat {

// The platform's paper and orientation numbers, as stored device modes carry them.
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_A4 = 9;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

} // namespace plat

namespace plat::sys {

struct PrintSettings {
    std::string outputFile;               // empty: the configured print destination
    short paper = DMPAPER_A4;             // DMPAPER_A4 or DMPAPER_LETTER
    short orientation = DMORIENT_PORTRAIT;
    int dpi = 600;                        // 150, 300 or 600
    bool operator==(const PrintSettings&) const = default;
};

// Valid when paper, orientation and resolution are among the offered values.
bool isValid(const PrintSettings& settings);

// The settings start from $QUILLON_PRINT_FILE (output file), the paper of $QUILLON_PAPER ("a4",
// "letter") or else of /etc/papersize, and the defaults above.
PrintSettings printSettings();
// False, changing nothing, for settings that are not valid.
bool setPrintSettings(const PrintSettings& settings);

} // namespace plat::sys
