// Shared pieces of the standard window classes.

#include "platform/ui/controls/control_common.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/window_dc.h"

#include <algorithm>
#include <cctype>

namespace plat::ui::controls {

// Built once on first call from a LogFont left at its defaults except the height; every caller
// gets the same instance.
const Font& defaultControlFont()
{
    static const Font font([] {
        LogFont lf;
        lf.height = -11; // 8 points at 96 dots per inch
        return lf;
    }());
    return font;
}

bool FontSlot::handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // wParam is read as a Font pointer; a null pointer or a null font clears the slot, so
    // current() falls back to the default font, and any other font is copied into the slot.
    if (msg == WM_SETFONT) {
        const auto* f = reinterpret_cast<const Font*>(wParam);
        custom = f && !f->isNull();
        font = custom ? *f : Font();
        // A nonzero lParam asks for a repaint of the whole client area.
        if (lParam) invalidateRect(hwnd, nullptr, true);
        result = 0;
        return true;
    }
    if (msg == WM_GETFONT) {
        // Answers the address of the slot's own copy, which stays valid only while the slot lives;
        // 0 while the default font is in use.
        result = custom ? reinterpret_cast<LRESULT>(&font) : 0;
        return true;
    }
    return false;
}

std::string classKey(HWND hwnd)
{
    std::string name = getClassName(hwnd);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void notifyParent(HWND hwnd, WORD code)
{
    const HWND parent = getParent(hwnd);
    if (!parent) return;
    // The low word carries the control id and the high word the notification code; a window
    // without a parent notifies no one.
    sendMessage(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(getDlgCtrlID(hwnd)), code), static_cast<LPARAM>(hwnd));
}

Brush controlColors(HWND hwnd, UINT msg, WindowDc& dc)
{
    // Edit and list-box colour messages get window colours; every other message gets button
    // colours.
    const bool windowLike = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    const COLORREF back = sysColor(windowLike ? COLOR_WINDOW : COLOR_BTNFACE);
    // The defaults go into dc before the parent is asked, so a parent that answers 0 still leaves
    // them in place.
    dc.dc().setTextColor(sysColor(windowLike ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    dc.dc().setBkColor(back);
    if (const HWND parent = getParent(hwnd)) {
        const LRESULT r = sendMessage(parent, msg, reinterpret_cast<WPARAM>(&dc), static_cast<LPARAM>(hwnd));
        // A nonzero answer is taken as a Brush pointer and copied.
        if (r) return *reinterpret_cast<const Brush*>(r);
    }
    return Brush(back);
}

char mnemonicOf(std::string_view text)
{
    // Stops before the last character, so a trailing '&' gives no mnemonic; for "A&&B&c" the "&&"
    // is skipped and 'c' is returned.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i + 1]);
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : 0;
    }
    return 0;
}

std::string withoutPrefixes(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For "Save && &Quit&", "&&" keeps one '&', "&Q" keeps 'Q' and the trailing '&' is
        // dropped, giving "Save & Quit".
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        out += text[i];
    }
    return out;
}

namespace {
// Continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

// For "aé" (bytes 61 C3 A9) and pos 3, the step back lands on A9, a continuation byte, then on C3,
// so it returns 1.
std::size_t prevBoundary(std::string_view text, std::size_t pos)
{
    pos = std::min(pos, text.size());
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && isContinuation(text[pos])) --pos;
    return pos;
}

std::size_t nextBoundary(std::string_view text, std::size_t pos)
{
    if (pos >= text.size()) return text.size();
    ++pos;
    while (pos < text.size() && isContinuation(text[pos])) ++pos;
    return pos;
}

// A pos inside a multi-byte sequence moves back to that sequence's lead byte; pos equal to the
// size is kept.
std::size_t clampToBoundary(std::string_view text, std::size_t pos)
{
    pos = std::min(pos, text.size());
    while (pos > 0 && pos < text.size() && isContinuation(text[pos])) --pos;
    return pos;
}

// U+00E9 encodes as 0xC0|3 = C3 and 0x80|0x29 = A9; surrogates and values of 0x110000 or more give
// an empty string.
std::string encodeUtf8(char32_t ch)
{
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        if (ch >= 0xD800 && ch < 0xE000) return {};
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x110000) {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

} // namespace plat::ui::controls
