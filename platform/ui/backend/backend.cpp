#include "platform/ui/backend/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::ui {

std::unique_ptr<Backend> createBackend()
{
    const char* choice = std::getenv("QUILLON_BACKEND");
    const bool wantX11 = choice ? std::strcmp(choice, "x11") == 0 : (std::getenv("DISPLAY") && *std::getenv("DISPLAY"));
    if (choice && std::strcmp(choice, "x11") != 0 && std::strcmp(choice, "headless") != 0)
        std::fprintf(stderr, "QUILLON_BACKEND=%s is not known; using headless\n", choice);
    if (wantX11) {
        if (auto x11 = createX11Backend()) return x11;
        std::fprintf(stderr, "cannot open the X display; using the headless back end\n");
    }
    return createHeadlessBackend();
}

} // namespace plat::ui
