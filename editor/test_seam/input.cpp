#include "editor/test_seam/input.h"

#include <stdexcept>
#include <string>

#include "platform/gfx/font_face.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

namespace tramlex::seam {

void mouse(plat::HWND hwnd, std::string_view action, int x, int y) {
    if (!plat::isWindow(hwnd)) throw std::invalid_argument("no window " + std::to_string(hwnd));
    const bool dbl = action == "dblclick";
    if (!dbl && action != "click") throw std::invalid_argument("the action is \"click\" or \"dblclick\", not \"" + std::string(action) + "\"");
    // Both clicks at one point, well inside the double-click time: the window's class decides whether
    // the second one is a double click, as it does for a user.
    plat::headless::click(hwnd, {x, y});
    if (dbl) plat::headless::click(hwnd, {x, y});
}

void key(unsigned vk, unsigned shift) {
    if (vk < 1 || vk > 254) throw std::invalid_argument("a virtual key is 1 to 254, not " + std::to_string(vk));
    if ((shift & ~(kShift | kCtrl | kAlt)) != 0)
        throw std::invalid_argument("the modifiers are 1 Shift, 2 Ctrl and 4 Alt, not " + std::to_string(shift));
    const plat::UINT modifiers[] = {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU};
    const unsigned bits[] = {kShift, kCtrl, kAlt};
    for (int i = 0; i < 3; ++i)
        if (shift & bits[i]) plat::headless::keyDown(modifiers[i]);
    plat::headless::keyPress(vk);
    for (int i = 2; i >= 0; --i)
        if (shift & bits[i]) plat::headless::keyUp(modifiers[i]);
}

void type(std::string_view utf8) { plat::headless::typeText(plat::decodeUtf8(utf8)); }

}  // namespace tramlex::seam
