#pragma once
// What the property window offers for each kind of row: which editor a row gets from its type, the
// system colours a colour row lists, and the filter of the picture chooser. Plain data and functions,
// shared by the grid window and the tests.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/designer/designer.h"

namespace host::designer {

enum class EditorKind {
    None,      // greyed or read-only: nothing to edit
    Text,      // an edit field; Enter sets, Escape restores
    Choice,    // a drop-down of the row's choices (Booleans, enumerations)
    Color,     // a drop-down of the system colours and the colour chooser; hexadecimal may be typed
    Font,      // the font chooser
    Picture,   // the open dialog (BMP, ICO, WMF, PNG); Delete clears
    Pages,     // "(Custom)": the control's property pages
    About,     // "(About)": the control's about box
};

EditorKind editorFor(const PropertyRow& row);
// True for the kinds whose value cell carries a "..." button.
bool hasDialogButton(EditorKind kind);

struct SystemColor {
    std::string_view name;
    int index;                      // COLOR_*
    std::uint32_t oleColor() const { return 0x80000000u + static_cast<std::uint32_t>(index); }
};
std::span<const SystemColor> systemColors();
// "Button Face (&H8000000F&)": the drop-down's line for a system colour.
std::string systemColorLine(const SystemColor& c);
// The colour a drop-down line or typed text stands for: a system colour's line or name, or the
// grid's colour text ("&H00FF00FF&", decimal).
std::optional<std::uint32_t> colorFromLine(std::string_view line);

// The open dialog's filter for picture properties.
inline constexpr std::string_view kPictureFilter =
    "Pictures (*.bmp;*.ico;*.wmf;*.png)|*.bmp;*.ico;*.wmf;*.png|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
    "Metafiles (*.wmf)|*.wmf|PNG images (*.png)|*.png|All Files (*.*)|*.*||";

} // namespace host::designer
