// formhost: runs a form with its Lua code-behind, or a Lua script that builds forms itself.
//
//   formhost [--headless] [--design] [--run-for MS] [--screenshot FILE.png] [--registry FILE] FORM.frm
//   formhost [--headless] [--registry FILE] --script FILE.lua [ARGS…]
//
// With a display (and without --headless) the form runs in a window until it is closed; headless it
// runs for --run-for milliseconds of virtual time. With --design the form opens in the designer
// instead (a new form when the file does not exist), which runs until its window closes. Exit status: 0, the script's os.exit status, or 1
// after an error (printed with a Lua traceback) and 2 for bad usage.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/designer/designer_window.h"
#include "host/lua/binding.h"
#include "host/lua/lua_host.h"
#include "platform/gfx/image_png.h"
#include "platform/sys/clock.h"
#include "platform/ui/backend/backend.h"

namespace {

int usage(const char* why) {
    if (why) std::fprintf(stderr, "formhost: %s\n", why);
    std::fprintf(stderr,
                 "usage: formhost [--headless] [--design] [--run-for MS] [--screenshot FILE.png] [--registry FILE] FORM.frm\n"
                 "       formhost [--headless] [--registry FILE] --script FILE.lua [ARGS...]\n");
    return 2;
}

bool writePng(host::Form& form, const std::string& path) {
    plat::Surface s;
    if (!form.capture(s)) {
        std::fprintf(stderr, "formhost: the form has nothing to capture\n");
        return false;
    }
    const auto png = plat::encodePng(s);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "formhost: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The designer on a form file (a new form when there is none) until its window closes; headless it
// runs for --run-for milliseconds of virtual time. A form file the host refuses opens nothing. The
// screenshot is the designer's whole window: taken as it closes, or headless at the end of the run.
int runDesigner(host::LuaHost& lua, const std::string& path, bool headless, std::uint64_t runFor,
                const std::string& screenshot) {
    std::string why;
    host::designer::DesignerWindow* window = host::binding::openDesignerWindow(lua.state(), path, why);
    if (!window) {
        std::fprintf(stderr, "formhost: %s\n", why.c_str());
        return 1;
    }
    bool shot = false, shotFailed = false;
    auto takeShot = [&] {
        if (screenshot.empty() || shot) return;
        shot = true;
        std::string error;
        if (!window->screenshot(screenshot, error)) {
            std::fprintf(stderr, "formhost: cannot write %s: %s\n", screenshot.c_str(), error.c_str());
            shotFailed = true;
        }
    };
    if (headless) {
        lua.advance(runFor);
        if (!screenshot.empty()) {
            lua.pump();
            if (window->closed()) std::fprintf(stderr, "formhost: the designer was closed; no screenshot\n");
            else takeShot();
        }
        return shotFailed ? 1 : 0;
    }
    window->beforeClose = takeShot;
    plat::MSG msg;
    while (!window->closed() && plat::getMessage(msg) > 0) {
        plat::translateMessage(msg);
        plat::dispatchMessage(msg);
    }
    window->beforeClose = {};
    return shotFailed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false, design = false;
    long long runFor = 0;
    std::string screenshot, script, form;
    std::vector<std::string> scriptArgs, beforeScript;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "formhost: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--design") design = true;
        else if (a == "--run-for") {
            const std::string v = value("a number of milliseconds");
            char* end = nullptr;
            runFor = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || runFor < 0) return usage("--run-for takes a number of milliseconds");
        } else if (a == "--screenshot") screenshot = value("a file name");
        else if (a == "--registry") ::setenv("QUILLON_REGISTRY", value("a file name").c_str(), 1);
        else if (a == "--script") {
            beforeScript.assign(argv, argv + i + 1);
            script = value("a Lua file");
            for (++i; i < argc; ++i) scriptArgs.emplace_back(argv[i]);
        } else if (a == "--help" || a == "-h") {
            usage(nullptr);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return usage(("unknown option " + a).c_str());
        } else if (form.empty()) {
            form = a;
        } else {
            return usage("only one form file");
        }
    }
    if (script.empty() == form.empty()) return usage(script.empty() ? "a form file or --script is needed" : "a form file and --script together");

    const char* display = std::getenv("DISPLAY");
    const char* backend = std::getenv("QUILLON_BACKEND");
    if (headless || !display || !*display) ::setenv("QUILLON_BACKEND", "headless", 1);
    headless = headless || !display || !*display || (backend && std::strcmp(backend, "headless") == 0);
    // A display that cannot be reached means headless too (the windowing layer would fall back to it
    // anyway, and a window run without a display would wait for input forever).
    if (!headless && !plat::ui::createX11Backend()) {
        std::fprintf(stderr, "formhost: cannot reach the display %s; running headless\n", display);
        ::setenv("QUILLON_BACKEND", "headless", 1);
        headless = true;
    }
    // Headless runs on virtual time: timers and animations step exactly, nothing waits.
    if (headless) plat::sys::Clock::instance().setMode(plat::sys::Clock::Mode::Virtual);

    // The modules beside this host are registered before anything is created: a class registered by
    // another build (an older checkout, a copy in /tmp) would otherwise be loaded from there, and a
    // module built against another version of the platform library crashes the host.
    host::registerModules();

    int status = 0;
    {
        host::LuaHost lua({headless, design});
        if (!script.empty()) {
            status = lua.runScript(script, scriptArgs, beforeScript);
        } else if (design) {
            status = runDesigner(lua, form, headless, static_cast<std::uint64_t>(runFor), screenshot);
        } else {
            plat::com::RefPtr<host::Form> f;
            if (!lua.loadForm(form, f)) return 1;
            if (f->isClosed()) return 0;   // the code-behind closed it while loading
            f->show();
            bool shot = false, shotFailed = false;
            if (headless) {
                lua.advance(static_cast<std::uint64_t>(runFor));
            } else {
                // In a window the picture is taken as the form closes, showing what the user left.
                if (!screenshot.empty()) {
                    lua.setBeforeClose([&](host::Form& closing) {
                        if (&closing != f.get() || shot) return;
                        shot = true;
                        shotFailed = !writePng(closing, screenshot);
                    });
                }
                status = lua.runUntilClosed();
                lua.setBeforeClose({});
                if (shotFailed) status = 1;
            }
            if (lua.hasPendingError()) {
                std::fprintf(stderr, "formhost: %s\n", lua.takePendingError().c_str());
                status = 1;
            }
            if (status == 0 && !screenshot.empty() && !shot) {
                lua.pump();
                if (f->isClosed()) std::fprintf(stderr, "formhost: the form was closed; no screenshot\n");
                else if (!writePng(*f, screenshot)) status = 1;
            }
            f->close();
        }
    }
    return status;
}
