#pragma once
// The system colours the windowing layer draws its chrome with (classic scheme indices).

#include "platform/types.h"

namespace plat::ui {

enum SystemColorIndex : int {
    kColorScrollbar = 0,
    kColorActiveCaption = 2,
    kColorInactiveCaption = 3,
    kColorWindow = 5,
    kColorWindowFrame = 6,
    kColorWindowText = 8,
    kColorCaptionText = 9,
    kColorActiveBorder = 10,
    kColorInactiveBorder = 11,
    kColorBtnFace = 15,
    kColorBtnShadow = 16,
    kColorGrayText = 17,
    kColorBtnText = 18,
    kColorInactiveCaptionText = 19,
    kColorBtnHighlight = 20,
    kColor3dDkShadow = 21,
    kColor3dLight = 22,
};

COLORREF systemColor(int index);

} // namespace plat::ui
