#pragma once
// The colour and font choosers, as windows on the dialog manager. Both are answerable without a
// person through the modal answer handler (app.onDialog in scripts) by their named fields:
//
//   colour  "Basic" (choice of the sixteen basic colours), "Red", "Green", "Blue" (0 to 255)
//   font    "Font" (family name, typed or chosen), "Style" (Regular, Italic, Bold, Bold Italic),
//           "Size" (points), "Strikeout", "Underline" (checks)
//
// A value the chooser refuses (a channel outside 0 to 255, a size that is not a number from 1 to 2048,
// an empty family) shows its message box and the chooser stays open; a headless answer then ends as
// Cancel and nothing changes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace plat::cdlg {

// The sixteen basic colours the colour chooser offers, by name.
struct NamedColor {
    std::string_view name;
    COLORREF color;
};
std::span<const NamedColor> basicColors();

// Starts from `color` (a plain RGB value); the chosen RGB value, or nothing when cancelled.
std::optional<COLORREF> chooseColor(COLORREF color, HWND owner = 0);

struct FontChoice {
    std::string family = "DejaVu Sans";
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// Starts from `font`; the chosen font, or nothing when cancelled.
std::optional<FontChoice> chooseFont(const FontChoice& font, HWND owner = 0);

// The size field's text: a whole or decimal number of points from 1 to 2048 ("8.25"); nothing else.
std::optional<double> parsePointSize(std::string_view text);

} // namespace plat::cdlg
