/*
 * Hands out the standard cursors from one table of sixteen shared Cursor objects, built on the
 * first lookup and kept for the whole process. It also builds image cursors that the caller owns.
 * loadCursor serves only the system set.
 */
#include "platform/ui/cursor.h"

#include <array>

namespace plat {

namespace {
// The ids are in the same order as the cursor table below; an id's position here picks its cursor.
constexpr std::array<std::uintptr_t, 16> kStandard = {
    IDC_ARROW, IDC_IBEAM,  IDC_WAIT,   IDC_CROSS,   IDC_UPARROW, IDC_SIZE, IDC_ICON, IDC_SIZENWSE,
    IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,      IDC_HAND, IDC_APPSTARTING, IDC_HELP,
};
} // namespace

HCURSOR loadStandardCursor(std::uintptr_t idc)
{
    // One shared object per shape, so HCURSOR values compare equal across calls.
    static const std::array<Cursor, 16> cursors = [] {
        return std::array<Cursor, 16>{Cursor(kStandard[0]),  Cursor(kStandard[1]),  Cursor(kStandard[2]),
                                      Cursor(kStandard[3]),  Cursor(kStandard[4]),  Cursor(kStandard[5]),
                                      Cursor(kStandard[6]),  Cursor(kStandard[7]),  Cursor(kStandard[8]),
                                      Cursor(kStandard[9]),  Cursor(kStandard[10]), Cursor(kStandard[11]),
                                      Cursor(kStandard[12]), Cursor(kStandard[13]), Cursor(kStandard[14]),
                                      Cursor(kStandard[15])};
    }();
    // Unknown ids, including 0, give nullptr.
    for (std::size_t i = 0; i < kStandard.size(); ++i)
        if (kStandard[i] == idc) return &cursors[i];
    return nullptr;
}

HCURSOR loadCursor(const void* module, std::uintptr_t idc)
{
    if (module) return nullptr; // module cursors come from the resource area
    return loadStandardCursor(idc);
}

std::unique_ptr<Cursor> createCursor(Surface image, Point hotSpot)
{
    // A null image, or a hot spot outside the image's bounds, gives nullptr.
    if (image.isNull() || !image.bounds().contains(hotSpot)) return nullptr;
    return std::make_unique<Cursor>(std::move(image), hotSpot);
}

} // namespace plat
