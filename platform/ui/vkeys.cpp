/*
 * Maps virtual-key codes to the characters a US keyboard layout produces, and back.
 * usLayoutCharacter covers letters (Shift, Caps Lock and Control codes), the digit row, the
 * numeric keypad, a few control keys and the punctuation table. usLayoutKeyFor inverts the same
 * tables and reports which key gives a character and whether Shift is needed. A result of 0 or
 * false means there is no character or no key.
 */
#include "platform/ui/vkeys.h"

#include <string_view>

namespace plat {

namespace {

struct Punct {
    UINT vk;
    char plain;
    char shifted;
};

// Each row gives a key's unshifted and shifted character; space gives ' ' either way, and the
// reverse lookup tests the plain character first, so ' ' maps to VK_SPACE without Shift.
constexpr Punct kPunct[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},   {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},
};

// Indexed by digit: index 0 is ')' for the 0 key, index 1 is '!' for the 1 key.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

} // namespace

char32_t usLayoutCharacter(UINT vk, bool shift, bool capsLock, bool control)
{
    if (vk >= 'A' && vk <= 'Z') {
        // Control with a letter gives the control code 1..26 whatever Shift says; Ctrl+C gives 3.
        if (control) return static_cast<char32_t>(vk - 'A' + 1); // Ctrl+A = 1 …
        // Upper case when exactly one of Shift and Caps Lock is on, so Shift with Caps Lock gives
        // lower case.
        const bool upper = shift != capsLock;
        return static_cast<char32_t>(upper ? vk : vk + ('a' - 'A'));
    }
    // Control with any key other than a letter produces no character.
    if (control) return 0;
    if (vk >= '0' && vk <= '9') return static_cast<char32_t>(shift ? kShiftedDigits[vk - '0'] : vk);
    // Keypad digits ignore Shift.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char32_t>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: break;
    }
    for (const Punct& p : kPunct)
        if (p.vk == vk) return static_cast<char32_t>(shift ? p.shifted : p.plain);
    return 0;
}

bool usLayoutKeyFor(char32_t ch, UINT& vk, bool& shift)
{
    // 'c' becomes 'C' (0x43), which is the letter's virtual-key code; lower case needs no Shift.
    if (ch >= 'a' && ch <= 'z') { vk = static_cast<UINT>(ch - 'a' + 'A'); shift = false; return true; }
    if (ch >= 'A' && ch <= 'Z') { vk = static_cast<UINT>(ch); shift = true; return true; }
    if (ch >= '0' && ch <= '9') { vk = static_cast<UINT>(ch); shift = false; return true; }
    // The cast to char drops the high bits, so the ch < 128 test keeps U+0121 from matching '!'
    // (0x21); a real '!' gives the 1 key with Shift.
    if (auto pos = kShiftedDigits.find(static_cast<char>(ch)); ch < 128 && pos != std::string_view::npos) {
        vk = static_cast<UINT>('0' + pos);
        shift = true;
        return true;
    }
    switch (ch) {
    case 8: vk = VK_BACK; shift = false; return true;
    case 9: vk = VK_TAB; shift = false; return true;
    case 13: vk = VK_RETURN; shift = false; return true;
    case 27: vk = VK_ESCAPE; shift = false; return true;
    default: break;
    }
    for (const Punct& p : kPunct) {
        if (static_cast<char32_t>(p.plain) == ch) { vk = p.vk; shift = false; return true; }
        if (static_cast<char32_t>(p.shifted) == ch) { vk = p.vk; shift = true; return true; }
    }
    return false;
}

} // namespace plat
