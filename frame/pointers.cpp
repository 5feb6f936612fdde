/*
 * Maps a mouse pointer value to the standard cursor id it shows, using a fixed 16-entry table
 * indexed by the value. Values 0 and 99, negatives and anything above 15 yield 0.
 */
#include "frame/pointers.h"

#include "platform/ui/cursor.h"

#include <array>

namespace frame {

std::uintptr_t standardCursorId(int pointer)
{
    static constexpr std::array<std::uintptr_t, 16> kCursors{
        0,                    // 0: the control leaves the cursor alone
        plat::IDC_ARROW,      // 1
        plat::IDC_CROSS,      // 2
        plat::IDC_IBEAM,      // 3
        plat::IDC_ARROW,      // 4: the icon pointer is shown as the arrow
        plat::IDC_SIZEALL,    // 5
        plat::IDC_SIZENESW,   // 6
        plat::IDC_SIZENS,     // 7
        plat::IDC_SIZENWSE,   // 8
        plat::IDC_SIZEWE,     // 9
        plat::IDC_UPARROW,    // 10
        plat::IDC_WAIT,       // 11
        plat::IDC_NO,         // 12
        plat::IDC_APPSTARTING, // 13
        plat::IDC_HELP,       // 14
        plat::IDC_SIZEALL,    // 15
    };
    // The range check guards the table index; the table holds one entry for each value from 0
    // through kPointerLast.
    return pointer >= 0 && pointer <= kPointerLast ? kCursors[static_cast<std::size_t>(pointer)] : 0;
}

} // namespace frame
