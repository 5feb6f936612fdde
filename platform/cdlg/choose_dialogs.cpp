/*
 * Runs modal colour and font pickers on the platform's dialog layer. Each picker builds a
 * DialogTemplate and runs dialogBox with a lambda that captures the caller's state by reference.
 * It returns that state only when the dialog ends with IDOK, and nullopt otherwise. The colour
 * picker keeps its colour and sample brush in a ColorRun, whose filling flag mutes the
 * notifications raised when the fields are set from code. The font picker checks the name and size
 * on OK and keeps the dialog open with a message when either is bad.
 */
#include "platform/cdlg/choose_dialogs.h"
#include "platform/cdlg/template_parts.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gfx/brush.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace plat::cdlg {

namespace {

using parts::addButtons;
using parts::kChoice;
using parts::kText;
using parts::label;

// Values put red in the low byte, as colorFromFields packs them, so Red is 0x0000FF and Navy
// 0x800000.
constexpr NamedColor kBasic[] = {
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000}, {"Purple", 0x800080}, {"Teal", 0x808000}, {"Grey", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF}, {"Lime", 0x00FF00}, {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000}, {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

void addString(HWND dlg, int id, std::string_view s)
{
    // Copied so the combo box gets a null-terminated string, which a string_view need not point
    // to.
    const std::string text(s);
    sendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A whole number from 0 to 255, blanks around it allowed.
std::optional<int> channel(const std::string& text)
{
    bool ok = false;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    int v = 0;
    std::size_t i = first;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        ok = true;
        // Returns as soon as v passes 255, so a long run of digits cannot overflow v.
        if (v > 255) return std::nullopt;
    }
    // Input with no digit, or with anything but blanks after the digits, is refused: "12 3" and
    // "-1" fail, and " 7 " gives 7.
    if (!ok || text.find_first_not_of(' ', i) != std::string::npos) return std::nullopt;
    return v;
}

// ---- Colour ------------------------------------------------------------------------------------

enum ColorIds { kBasicList = 300, kRed, kGreen, kBlue, kSample };

DialogTemplate colorTemplate()
{
    DialogTemplate t;
    t.caption = "Color";
    t.style |= DS_CENTER;
    t.cx = 200;
    t.cy = 100;
    t.items = {
        label("&Basic colors:", 6, 8, 54),
        {"COMBOBOX", "", kBasicList, "Basic", kChoice, 62, 6, 76, 120},
        label("&Red:", 6, 28, 54),
        {"EDIT", "", kRed, "Red", kText, 62, 26, 30, 12},
        label("&Green:", 6, 44, 54),
        {"EDIT", "", kGreen, "Green", kText, 62, 42, 30, 12},
        label("Bl&ue:", 6, 60, 54),
        {"EDIT", "", kBlue, "Blue", kText, 62, 58, 30, 12},
        {"STATIC", "", kSample, "", SS_LEFT | WS_BORDER, 100, 26, 38, 44},
    };
    addButtons(t, 144, 6);
    return t;
}

struct ColorRun {
    COLORREF color;
    // The brush handed out for WM_CTLCOLORSTATIC lives here for the whole dialog.
    Brush sample;
    // True while showColor writes the fields, so their change notifications don't feed back into
    // run.color.
    bool filling = false;
};

std::optional<COLORREF> colorFromFields(HWND dlg)
{
    const auto r = channel(getDlgItemText(dlg, kRed));
    const auto g = channel(getDlgItemText(dlg, kGreen));
    const auto b = channel(getDlgItemText(dlg, kBlue));
    if (!r || !g || !b) return std::nullopt;
    // Red goes in bits 0-7, green in 8-15 and blue in 16-23.
    return static_cast<COLORREF>(*r | (*g << 8) | (*b << 16));
}

void showColor(HWND dlg, ColorRun& run)
{
    // Setting the fields and the list selection can raise notifications that the procedure would
    // take for user edits; filling makes it ignore them.
    run.filling = true;
    setDlgItemInt(dlg, kRed, static_cast<int>(run.color & 0xFF));
    setDlgItemInt(dlg, kGreen, static_cast<int>((run.color >> 8) & 0xFF));
    setDlgItemInt(dlg, kBlue, static_cast<int>((run.color >> 16) & 0xFF));
    int basic = -1;
    // basic stays -1 when the colour matches none of the named ones.
    for (std::size_t i = 0; i < std::size(kBasic); ++i)
        if (kBasic[i].color == run.color) basic = static_cast<int>(i);
    sendDlgItemMessage(dlg, kBasicList, CB_SETCURSEL, static_cast<WPARAM>(basic));
    run.filling = false;
}

void showSample(HWND dlg, ColorRun& run)
{
    // A new brush replaces the old one, and the invalidation repaints the sample with it.
    run.sample = Brush(run.color);
    invalidateRect(getDlgItem(dlg, kSample), nullptr, true);
}

// ---- Font --------------------------------------------------------------------------------------

enum FontIds { kFamily = 320, kStyle, kSize, kStrike, kUnder };
constexpr std::array<std::string_view, 4> kStyles = {"Regular", "Italic", "Bold", "Bold Italic"};

DialogTemplate fontTemplate()
{
    DialogTemplate t;
    t.caption = "Font";
    t.style |= DS_CENTER;
    t.cx = 240;
    t.cy = 96;
    t.items = {
        label("&Font:", 6, 8, 50),
        {"COMBOBOX", "", kFamily, "Font", CBS_DROPDOWN | CBS_SORT | WS_TABSTOP | CBS_AUTOHSCROLL, 58, 6, 118, 120},
        label("Font st&yle:", 6, 26, 50),
        {"COMBOBOX", "", kStyle, "Style", kChoice, 58, 24, 80, 70},
        label("&Size:", 6, 44, 50),
        {"EDIT", "", kSize, "Size", kText, 58, 42, 40, 12},
        {"BUTTON", "Stri&keout", kStrike, "Strikeout", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 62, 70, 10},
        {"BUTTON", "&Underline", kUnder, "Underline", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 76, 70, 10},
    };
    addButtons(t, 184, 6);
    return t;
}

std::string pointText(double points)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", points);
    // %.2f always writes a point, so the trimming stops there: 12 gives "12.00" then "12", 10.5
    // gives "10.5", and 10 keeps its zero.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace

std::span<const NamedColor> basicColors() { return kBasic; }

std::optional<double> parsePointSize(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text.size() > 16) return std::nullopt;
    double whole = 0, scale = 0;
    bool digits = false;
    for (char c : text) {
        // Only the first point starts the fraction; a second one reaches the digit test and fails.
        if (c == '.' && scale == 0) {
            scale = 1;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        // Fraction digits add at falling weights: "10.5" gives 10 plus 5 × 0.1 = 10.5.
        if (scale == 0) whole = whole * 10 + (c - '0');
        else whole += (c - '0') * (scale /= 10);
    }
    // A lone "." has no digit and fails, and "0.5" is below 1 and fails.
    if (!digits || whole < 1 || whole > 2048) return std::nullopt;
    return whole;
}

std::optional<COLORREF> chooseColor(COLORREF color, HWND owner)
{
    // The colour's high byte is dropped, and the sample brush starts with that colour, so the
    // sample is right before any change.
    ColorRun run{color & 0xFFFFFF, Brush(color & 0xFFFFFF)};
    DLGPROC proc = [&run](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        switch (msg) {
        case WM_INITDIALOG:
            for (const auto& c : kBasic) addString(dlg, kBasicList, c.name);
            showColor(dlg, run);
            return TRUE;
        case WM_CTLCOLORSTATIC:
            // Only the sample control gets run.sample, so it shows the current colour; other
            // statics keep the default.
            if (static_cast<HWND>(lParam) == getDlgItem(dlg, kSample)) return reinterpret_cast<LRESULT>(&run.sample);
            return FALSE;
        case WM_COMMAND: break;
        default: return FALSE;
        }
        const int id = LOWORD(static_cast<DWORD>(wParam));
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            const auto chosen = colorFromFields(dlg);
            // Bad fields keep the dialog open after the message.
            if (!chosen) {
                messageBox(dlg, "Red, Green and Blue take whole numbers from 0 to 255.", "Color", MB_OK | MB_ICONEXCLAMATION);
                return TRUE;
            }
            run.color = *chosen;
            endDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
        } else if (id == kBasicList && code == CBN_SELCHANGE && !run.filling) {
            const auto i = sendDlgItemMessage(dlg, kBasicList, CB_GETCURSEL);
            // Guards against no selection (-1) and against an index past the table.
            if (i >= 0 && i < static_cast<LRESULT>(std::size(kBasic))) {
                run.color = kBasic[i].color;
                showColor(dlg, run);
                showSample(dlg, run);
            }
        } else if ((id == kRed || id == kGreen || id == kBlue) && code == EN_CHANGE && !run.filling) {
            // While the fields don't form a valid colour, the sample keeps the last valid one.
            if (const auto c = colorFromFields(dlg)) {
                run.color = *c;
                showSample(dlg, run);
            }
        } else {
            return FALSE;
        }
        return TRUE;
    };
    if (dialogBox(colorTemplate(), owner, proc) != IDOK) return std::nullopt;
    return run.color;
}

std::optional<FontChoice> chooseFont(const FontChoice& font, HWND owner)
{
    FontChoice chosen = font;
    DLGPROC proc = [&chosen](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            std::vector<std::string> families;
            // Names are gathered first and added to the list after the enumeration ends.
            enumFontFamilies([&](const LogFont& lf, const TextMetrics&, int) {
                families.push_back(lf.faceName);
                return 1;
            });
            for (const auto& f : families) addString(dlg, kFamily, f);
            // Set as text, so a family the enumeration didn't list still shows in the editable
            // combo.
            setDlgItemText(dlg, kFamily, chosen.family);
            for (auto s : kStyles) addString(dlg, kStyle, s);
            // The index is bold × 2 + italic, which matches kStyles: bold italic gives 3.
            sendDlgItemMessage(dlg, kStyle, CB_SETCURSEL, static_cast<WPARAM>((chosen.bold ? 2 : 0) + (chosen.italic ? 1 : 0)));
            setDlgItemText(dlg, kSize, pointText(chosen.points));
            checkDlgButton(dlg, kStrike, static_cast<UINT>(chosen.strikeout ? BST_CHECKED : BST_UNCHECKED));
            checkDlgButton(dlg, kUnder, static_cast<UINT>(chosen.underline ? BST_CHECKED : BST_UNCHECKED));
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDCANCEL) {
            endDialog(dlg, IDCANCEL);
            return TRUE;
        }
        if (id != IDOK) return FALSE;
        std::string family = getDlgItemText(dlg, kFamily);
        while (!family.empty() && family.back() == ' ') family.pop_back();
        while (!family.empty() && family.front() == ' ') family.erase(family.begin());
        const auto points = parsePointSize(getDlgItemText(dlg, kSize));
        // The family is checked before the size, so an empty name is reported first.
        if (family.empty()) {
            messageBox(dlg, "Choose a font name.", "Font", MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        if (!points) {
            messageBox(dlg, "Size must be a number from 1 to 2048.", "Font", MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        const auto style = sendDlgItemMessage(dlg, kStyle, CB_GETCURSEL);
        chosen.family = family;
        chosen.points = *points;
        // With no style selected, the incoming bold and italic stay as they were.
        if (style >= 0) {
            chosen.bold = style >= 2;
            chosen.italic = style == 1 || style == 3;
        }
        chosen.strikeout = isDlgButtonChecked(dlg, kStrike) == static_cast<UINT>(BST_CHECKED);
        chosen.underline = isDlgButtonChecked(dlg, kUnder) == static_cast<UINT>(BST_CHECKED);
        endDialog(dlg, IDOK);
        return TRUE;
    };
    // chosen is written only on a valid OK; otherwise nullopt is returned.
    if (dialogBox(fontTemplate(), owner, proc) != IDOK) return std::nullopt;
    return chosen;
}

} // namespace plat::cdlg
