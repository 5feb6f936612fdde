/*
 * Maps a classic system-colour index to a fixed COLORREF from a 31-entry table, giving 0 for any
 * index outside 0..30.
 */
#include "platform/ui/colors.h"

#include <array>

namespace plat::ui {

COLORREF systemColor(int index)
{
    // The classic scheme (0x00BBGGRR).
    static constexpr std::array<COLORREF, 31> table = {
        0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
        0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0xC0C0C0,
        0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xE1FFFF, 0x000000, 0x800000, 0xD08410, 0x808080, 0x800000,
        0xC0C0C0,
    };
    // Out-of-range indices on either side yield 0, which is black in this layout.
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : 0;
}

} // namespace plat::ui
