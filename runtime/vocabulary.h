#pragma once
// The visual vocabulary shared by the controls' member tables: the enumerations of bevel style,
// inner bevel style, border style, font style, wallpaper mode and appearance, the list controls'
// divider style, scroll bars and case, under every name the
// type libraries give them, with their values and help strings, and the default face colours.
//
// A control's member table points a property at one of these:
//   Member::property("BevelStyle", 3, Type::Short, prop<…>(), "Bevel style", &rt::vocab::kZbBevelStyle)
// and lists the same pointers in its ClassInfo::enums.

#include "platform/com/typeinfo.h"

#include "runtime/frame3d.h"

namespace rt::vocab {

using plat::com::EnumInfo;
using plat::com::EnumValue;

// ---- the newer controls' names ------------------------------------------------------------------

inline constexpr EnumValue kZbBevelStyleValues[] = {
    {"zbLoweredBevelStyle", 0, "Lowered"},
    {"zbRaisedBevelStyle", 1, "Raised"},
    {"zbChisledBevelStyle", 2, "Chiseled"},
    {"zbShadowedRightBevelStyle", 3, "Shadowed right"},
    {"zbShadowedLeftBevelStyle", 4, "Shadowed left"},
};
inline constexpr EnumInfo kZbBevelStyle{"ZbBevelStyleConstants", kZbBevelStyleValues};

inline constexpr EnumValue kZbBevelStyleInnerValues[] = {
    {"zbLoweredInner", 0, "Lowered"},
    {"zbRaisedInner", 1, "Raised"},
};
inline constexpr EnumInfo kZbBevelStyleInner{"ZbBevelStyleInnerConstants", kZbBevelStyleInnerValues};

inline constexpr EnumValue kZbBorderStyleValues[] = {
    {"zbNoneBorder", 0, "No Border"},
    {"zbSingleLineBorder", 1, "Single Line"},
    {"zbRoundedCornersBorder", 2, "Single Line with Rounded Corners"},
};
inline constexpr EnumInfo kZbBorderStyle{"ZbBorderStyleConstants", kZbBorderStyleValues};

inline constexpr EnumValue kZbFontStyleValues[] = {
    {"zbNoneFont", 0, "None"},
    {"zbRaisedFont", 1, "Raised"},
    {"zbRaisedShadingFont", 2, "Raised with more shading"},
    {"zbLoweredFont", 3, "Lowered"},
    {"zbLoweredShadingFont", 4, "Lowered with more shading"},
};
inline constexpr EnumInfo kZbFontStyle{"ZbFontStyleConstants", kZbFontStyleValues};

inline constexpr EnumValue kZbWallpaperValues[] = {
    {"zbStrBltWallPaper", 0, "StrBlt"},
    {"zbBitbltWallPaper", 1, "BitBlt"},
    {"kvReplicateWallPaper", 2, "Replicate"},
};
inline constexpr EnumInfo kZbWallpaper{"ZbWallpaperConstants", kZbWallpaperValues};

inline constexpr EnumValue kZb3DValues[] = {
    {"zbFlat", 0, "Flat"},
    {"zb3D", 1, "3D"},
};
inline constexpr EnumInfo kZb3D{"Zb3DConstants", kZb3DValues};

// ---- the older controls' names ------------------------------------------------------------------

inline constexpr EnumValue kFontStyleValues[] = {
    {"kvFontStyleNone", 0, "None"},
    {"kvFontStyleRaised", 1, "Raised"},
    {"kvFontStyleRaisedShading", 2, "Raised with more shading"},
    {"kvFontStyleLowered", 3, "Lowered"},
    {"kvFontStyleLoweredShading", 4, "Lowered with more shading"},
};
inline constexpr EnumInfo kFontStyle{"FontStyleConstants", kFontStyleValues};

inline constexpr EnumValue kWallpaperValues[] = {
    {"kvWallPaperStrBlt", 0, "StrBlt"},
    {"kvWallPaperBitblt", 1, "BitBlt"},
    {"kvWallPaperReplicate", 2, "Replicate"},
};
inline constexpr EnumInfo kWallpaper{"WallpaperConstants", kWallpaperValues};

// The dial's names.
inline constexpr EnumValue kEnumWallpaperValues[] = {
    {"kvWallpaperStretchBlt", 0, "StretchBlt"},
    {"kvWallpaperBitBlt", 1, "BitBlt"},
    {"kvWallpaperReplicate", 2, "Replicate"},
};
inline constexpr EnumInfo kEnumWallpaper{"enumWallpaper", kEnumWallpaperValues};

inline constexpr EnumValue kBorderStyleValues[] = {
    {"kvBorderStyleNone", 0, "No Border"},
    {"kvBorderSingleLine", 1, "Single Line"},
    {"kvBorderRoundedCorners", 2, "Single Line with Rounded Corners"},
};
inline constexpr EnumInfo kBorderStyle{"BorderStyleConstants", kBorderStyleValues};

// The dial's names.
inline constexpr EnumValue kEnumBorderStyleValues[] = {
    {"kvNoBorder", 0, "No Border"},
    {"kvSingleline", 1, "Single Line"},
    {"kvSingleRoundedCorners", 2, "Single Line with Rounded Corners"},
};
inline constexpr EnumInfo kEnumBorderStyle{"enumBorderStyle", kEnumBorderStyleValues};

inline constexpr EnumValue kBevelStyleInnerValues[] = {
    {"kvBevelStyleInnerLowered", 0, "Lowered"},
    {"kvBevelStyleInnerRaised", 1, "Raised"},
    {"kvBevelStyleInnerChisled", 2, "Chiseled"},
};
inline constexpr EnumInfo kBevelStyleInner{"BevelStyleInnerConstants", kBevelStyleInnerValues};
// The file list's form of the same enumeration: lowered and raised only.
inline constexpr EnumInfo kBevelStyleInnerTwo{"BevelStyleInnerConstants", std::span(kBevelStyleInnerValues).first(2)};

inline constexpr EnumValue kExtBevelStyleValues[] = {
    {"kvExtBevelLowered", 0, "Lowered"},
    {"kvExtBevelRaised", 1, "Raised"},
    {"kvExtBevelChisled", 2, "Chiseled"},
    {"kvExtBevelShadowedRight", 3, "Shadowed Right"},
    {"kvExtBevelShadowedLeft", 4, "Shadowed Left"},
};
inline constexpr EnumInfo kExtBevelStyle{"ExtBevelStyleConstants", kExtBevelStyleValues};

// The animation player's names.
inline constexpr EnumValue kBevelStyleValues[] = {
    {"kvBevelStyleLowered", 0, "Lowered"},
    {"kvBevelStyleRaised", 1, "Raised"},
    {"kvBevelStyleChisled", 2, "Chiseled"},
    {"kvBevelStyleShadowedRight", 3, "Shadowed right"},
    {"kvBevelStyleShadowedLeft", 4, "Shadowed left"},
};
inline constexpr EnumInfo kBevelStyle{"BevelStyleConstants", kBevelStyleValues};

// The list controls' names (directory, file and drive lists).
inline constexpr EnumValue kDividerStyleValues[] = {
    {"kvDividerStyleNone", 0, "None"},
    {"kvDividerStyleSingleBorderColor", 1, "Single (BorderColor)"},
    {"kvDividerStyleSingleShadowColor", 2, "Single (ShadowColor)"},
    {"kvDividerStyleLowered", 3, "Lowered"},
    {"kvDividerStyleRaised", 4, "Raised"},
};
inline constexpr EnumInfo kDividerStyle{"DividerStyleConstants", kDividerStyleValues};

inline constexpr EnumValue kScrollBarsValues[] = {
    {"kvScrollBarsNone", 0, "None"},
    {"kvScrollBarsVert", 1, "Vertical"},
    {"kvScrollBarsHoriz", 2, "Horizontal"},
    {"kvScrollBarsboth", 3, "Both"},
};
inline constexpr EnumInfo kScrollBars{"ScrollBarsConstants", kScrollBarsValues};

inline constexpr EnumValue kCaseValues[] = {
    {"kvCaseMixedCase", 0, "Mixed case"},
    {"kvCaseLowerCase", 1, "Lower case"},
    {"kvCaseUpperCase", 2, "Upper case"},
};
inline constexpr EnumInfo kCase{"CaseConstants", kCaseValues};

// ---- default colours of the face properties --------------------------------------------------------

struct DefaultColors {
    plat::OLE_COLOR fill = kDefaultFillColor;
    plat::OLE_COLOR text = kDefaultTextColor;
    plat::OLE_COLOR light = kDefaultLightColor;
    plat::OLE_COLOR shadow = kDefaultShadowColor;
    plat::OLE_COLOR border = kDefaultBorderColor;
};
inline constexpr DefaultColors kDefaultColors{};

} // namespace rt::vocab
