/*
 * Picks the display back end at startup and sets the shared clock mode to match it.
 * setDrivenByTest stores the flag that drivenByTest reports. The headless back end's interactive()
 * reads that flag, so a test must set it before createBackend for the clock choice to see it.
 */
#include "platform/ui/backend/backend.h"

#include "platform/sys/clock.h"
#include "platform/ui/driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::ui {

namespace {

bool g_driven = false;

// Headless runs on virtual time (deterministic renders and tests), a display on real time;
// QUILLON_CLOCK=real|virtual overrides either.
std::unique_ptr<Backend> withClock(std::unique_ptr<Backend> backend)
{
    const char* clock = std::getenv("QUILLON_CLOCK");
    bool virtualTime = !backend->interactive();
    if (clock && std::strcmp(clock, "real") == 0) virtualTime = false;
    // Any other value leaves the mode chosen from interactive().
    if (clock && std::strcmp(clock, "virtual") == 0) virtualTime = true;
    sys::Clock::instance().setMode(virtualTime ? sys::Clock::Mode::Virtual : sys::Clock::Mode::Real);
    return backend;
}

} // namespace

void setDrivenByTest(bool driven) { g_driven = driven; }
bool drivenByTest() { return g_driven; }

std::unique_ptr<Backend> createBackend()
{
    const char* choice = std::getenv("QUILLON_BACKEND");
    // An explicit choice wins over DISPLAY. Otherwise X11 is wanted only when DISPLAY is set and
    // non-empty.
    const bool wantX11 = choice ? std::strcmp(choice, "x11") == 0 : (std::getenv("DISPLAY") && *std::getenv("DISPLAY"));
    if (choice && std::strcmp(choice, "x11") != 0 && std::strcmp(choice, "headless") != 0)
        std::fprintf(stderr, "QUILLON_BACKEND=%s is not known; using headless\n", choice);
    if (wantX11) {
        // If the X display cannot be opened, this reports it and continues to the headless back
        // end below.
        if (auto x11 = createX11Backend()) return withClock(std::move(x11));
        std::fprintf(stderr, "cannot open the X display; using the headless back end\n");
    }
    return withClock(createHeadlessBackend());
}

} // namespace plat::ui
