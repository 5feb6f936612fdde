#pragma once
// Text output flags and the small text helpers that do not need a device context. The numbers are
// the platform's: controls combine them arithmetically and stored forms carry them.

#include "platform/gfx/constants.h"
#include "platform/gfx/font.h"
#include "platform/types.h"

namespace plat {

// Formats for Dc::drawText.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;    // bits 8-15 then give the tab interval in characters
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

// Options for Dc::extTextOut.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Text alignment values (TA_*) and background modes live with the other context constants in
// constants.h. Horizontal and vertical alignment are fields, not single bits: TA_CENTER is TA_RIGHT
// plus another bit, TA_BASELINE is TA_BOTTOM plus another bit.
constexpr UINT TA_HORIZONTAL_MASK = TA_CENTER;
constexpr UINT TA_VERTICAL_MASK = TA_BASELINE;

// LOWORD: the system font's average character width by the platform's rule (width of the 52 Latin
// letters / 26, rounded half up); HIWORD: its cell height. Dialog templates are measured in these.
LONG getDialogBaseUnits();

} // namespace plat
