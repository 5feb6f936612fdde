// A stand-in deliverable that carries the panel code: two modules are built from this file, so a test
// can see that each keeps a design-rectangle table of its own.

#include "panel/design_rects.h"

extern "C" __attribute__((visibility("default"))) void rectsPut(plat::HWND window, int kind)
{
    panel::moduleDesignRects().put(window, kind, plat::Rect{0, 0, 10, 10});
}

extern "C" __attribute__((visibility("default"))) unsigned rectsSize()
{
    return static_cast<unsigned>(panel::moduleDesignRects().size());
}
