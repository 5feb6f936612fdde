/*
 * Maps a property row to the editor the grid gives it, and builds the system-colour list a colour
 * row offers. editorFor decides by the row's state first, then by its choices, then by its type.
 * colorFromLine reads a drop-down line or a colour's name before falling back to the grid's colour
 * text, so a line made by systemColorLine reads back as its own colour.
 */
#include "host/designer/property_editors.h"

#include "platform/com/typeinfo.h"
#include "platform/gfx/constants.h"

namespace host::designer {

using plat::com::Type;

// The order of tests matters. A greyed or read-only row gets no editor even when it has choices,
// and a row with choices gets a drop-down whatever its type. Pages and About are never returned
// here; the grid gives those kinds to the rows it adds itself.
EditorKind editorFor(const PropertyRow& row) {
    if (row.greyed || row.readOnly) return EditorKind::None;
    if (!row.choices.empty()) return EditorKind::Choice;
    switch (row.type) {
    case Type::Color: return EditorKind::Color;
    case Type::Font: return EditorKind::Font;
    case Type::Picture: return EditorKind::Picture;
    // Objects, unknown types and variants have no editor of their own; every other type is typed
    // as text.
    case Type::Dispatch:
    case Type::Unknown:
    case Type::Variant: return EditorKind::None;
    default: return EditorKind::Text;
    }
}

bool hasDialogButton(EditorKind kind) {
    return kind == EditorKind::Font || kind == EditorKind::Picture || kind == EditorKind::Pages || kind == EditorKind::About;
}

namespace {

// Names and COLOR_* indices in drop-down order; oleColor turns each index into the value the
// property stores.
constexpr SystemColor kSystem[] = {
    {"Scroll Bars", plat::COLOR_SCROLLBAR},
    {"Desktop", plat::COLOR_BACKGROUND},
    {"Active Title Bar", plat::COLOR_ACTIVECAPTION},
    {"Inactive Title Bar", plat::COLOR_INACTIVECAPTION},
    {"Menu Bar", plat::COLOR_MENU},
    {"Window Background", plat::COLOR_WINDOW},
    {"Window Frame", plat::COLOR_WINDOWFRAME},
    {"Menu Text", plat::COLOR_MENUTEXT},
    {"Window Text", plat::COLOR_WINDOWTEXT},
    {"Active Title Bar Text", plat::COLOR_CAPTIONTEXT},
    {"Active Border", plat::COLOR_ACTIVEBORDER},
    {"Inactive Border", plat::COLOR_INACTIVEBORDER},
    {"Application Workspace", plat::COLOR_APPWORKSPACE},
    {"Highlight", plat::COLOR_HIGHLIGHT},
    {"Highlight Text", plat::COLOR_HIGHLIGHTTEXT},
    {"Button Face", plat::COLOR_BTNFACE},
    {"Button Shadow", plat::COLOR_BTNSHADOW},
    {"Disabled Text", plat::COLOR_GRAYTEXT},
    {"Button Text", plat::COLOR_BTNTEXT},
    {"Inactive Title Bar Text", plat::COLOR_INACTIVECAPTIONTEXT},
    {"Button Highlight", plat::COLOR_BTNHIGHLIGHT},
    {"Button Dark Shadow", plat::COLOR_3DDKSHADOW},
    {"Button Light Shadow", plat::COLOR_3DLIGHT},
    {"ToolTip Text", plat::COLOR_INFOTEXT},
    {"ToolTip", plat::COLOR_INFOBK},
};

} // namespace

std::span<const SystemColor> systemColors() { return kSystem; }

std::string systemColorLine(const SystemColor& c) { return std::string(c.name) + " (" + colorText(c.oleColor()) + ")"; }

// A system colour matches either its full drop-down line exactly or its bare name in any case, so
// "button face" is accepted too. Text that matches no entry goes to parseColorText, whose empty
// result means the text is not a colour.
std::optional<std::uint32_t> colorFromLine(std::string_view line) {
    for (const auto& c : kSystem)
        if (line == systemColorLine(c) || plat::com::equalsIgnoreCase(line, c.name)) return c.oleColor();
    return parseColorText(line);
}

} // namespace host::designer
