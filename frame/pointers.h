#pragma once
// Mouse pointer values 0-15 and 99, the standard cursor each one shows, and the pointer enumerations
// under the names the type libraries give them (same values and help strings).

#include "platform/com/typeinfo.h"

#include <cstdint>

namespace frame {

inline constexpr std::int16_t kPointerDefault = 0;
inline constexpr std::int16_t kPointerLast = 15;
inline constexpr std::int16_t kPointerCustom = 99;

constexpr bool isValidPointer(int value)
{
    return (value >= kPointerDefault && value <= kPointerLast) || value == kPointerCustom;
}

// The IDC_ id of a standard pointer (1-15); 0 for 0 (the control sets no cursor), 99 and invalid values.
std::uintptr_t standardCursorId(int pointer);

using plat::com::EnumInfo;
using plat::com::EnumValue;

// The flowchart and the 2-D slider.
inline constexpr EnumValue kZbMousePointerValues[] = {
    {"zbDefaultMousePointer", 0, "Default"},
    {"zbArrowMousePointer", 1, "Arrow mouse pointer."},
    {"zbCrossMousePointer", 2, "Cross mouse pointer."},
    {"zbIBeamMousePointer", 3, "I-Beam mouse pointer."},
    {"zbIconMousePointer", 4, "Icon mouse pointer."},
    {"zbhSizeMousePointer", 5, "Size mouse pointer."},
    {"zbSizeNESWMousePointer", 6, "Size NE SW mouse pointer."},
    {"zbSizeNSMousePointer", 7, "Size N S mouse pointer."},
    {"zbSizeNWSEMousePointer", 8, "Size NW SE mouse pointer."},
    {"zbSizeEWMousePointer", 9, "Size W E mouse pointer."},
    {"zbUpArrowMousePointer", 10, "Up arrow mouse pointer."},
    {"zbHourglassMousePointer", 11, "Hourglass mouse pointer."},
    {"zbNoDropMousePointer", 12, "No drop mouse pointer."},
    {"zbArrowHourglassMousePointer", 13, "Arrow and Hourglass mouse pointer"},
    {"zbArrowQuestionMousePointer", 14, "Arrow and Question mark mouse pointer"},
    {"zbSizeAllMousePointer", 15, "Size all mouse pointer"},
    {"zbCustomMousePointer", 99, "Custom mouse pointer icon specified by the MouseIcon property"},
};
inline constexpr EnumInfo kZbMousePointer{"ZbMousePointerConstants", kZbMousePointerValues};

// Every other control.
inline constexpr EnumValue kKvMousePointerValues[] = {
    {"kvDefault", 0, "Default"},
    {"kvArrow", 1, "Arrow mouse pointer."},
    {"kvCross", 2, "Cross mouse pointer."},
    {"kvIBeam", 3, "I-Beam mouse pointer."},
    {"kvIcon", 4, "Icon mouse pointer."},
    {"kvSize", 5, "Size mouse pointer."},
    {"kvSizeNESW", 6, "Size NE SW mouse pointer."},
    {"kvSizeNS", 7, "Size N S mouse pointer."},
    {"kvSizeNWSE", 8, "Size NW SE mouse pointer."},
    {"kvSizeEW", 9, "Size W E mouse pointer."},
    {"kvUpArrow", 10, "Up arrow mouse pointer."},
    {"kvHourglass", 11, "Hourglass mouse pointer."},
    {"kvNoDrop", 12, "No drop mouse pointer."},
    {"kvArrowHourglass", 13, "Arrow and Hourglass mouse pointer"},
    {"kvArrowQuestion", 14, "Arrow and Question mark mouse pointer"},
    {"kvSizeAll", 15, "Size all mouse pointer"},
    {"kvCustom", 99, "Custom mouse pointer icon specified by the MouseIcon property"},
};
inline constexpr EnumInfo kMousePointer{"MousePointerConstants", kKvMousePointerValues};
// The dial's name for the same enumeration.
inline constexpr EnumInfo kEnumMousePointer{"enumMousePointer", kKvMousePointerValues};

} // namespace frame
