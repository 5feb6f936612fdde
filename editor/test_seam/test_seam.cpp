#include "editor/test_seam/test_seam.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "editor/automation/rc_interface.h"
#include "editor/test_seam/input.h"
#include "editor/test_seam/introspection.h"
#include "platform/sys/script_text.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/driver.h"
#include "platform/ui/window.h"

namespace tramlex {

bool enableTestHooksIfAsked() {
    const char* hooks = std::getenv("QUILLON_TEST_HOOKS");
    if (hooks == nullptr || std::strcmp(hooks, "1") != 0) return false;
    plat::ui::setDrivenByTest(true);
    return true;
}

namespace {

int invalidArgs(sd_bus_error* error, const std::string& why) {
    return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, plat::sys::toValidUtf8(why).c_str());
}

// Runs one call; a refused argument or a failure becomes the call's error.
template <typename Fn>
int guarded(sd_bus_error* error, Fn&& fn) {
    try {
        return fn();
    } catch (const std::invalid_argument& e) {
        return invalidArgs(error, e.what());
    } catch (const std::exception& e) {
        return sd_bus_error_set(error, SD_BUS_ERROR_FAILED, plat::sys::toValidUtf8(e.what()).c_str());
    }
}

}  // namespace

struct TestSeamCalls {
    static TestSeam& of(void* userdata) { return *static_cast<TestSeam*>(userdata); }

    // The input is queued now; the answer waits until the loop has handled it and waits again.
    static int answerWhenIdle(sd_bus_message* m, void* userdata) {
        of(userdata).m_waiting.push_back(sd_bus_message_ref(m));
        return 1;
    }

    static int windows(sd_bus_message* m, void*, sd_bus_error* error) {
        return guarded(error, [&] { return sd_bus_reply_method_return(m, "s", seam::windowsJson().c_str()); });
    }

    static int menu(sd_bus_message* m, void*, sd_bus_error* error) {
        std::uint32_t hwnd = 0;
        int r = sd_bus_message_read(m, "u", &hwnd);
        if (r < 0) return r;
        return guarded(error, [&] { return sd_bus_reply_method_return(m, "s", seam::menuJson(hwnd).c_str()); });
    }

    static int mouse(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::uint32_t hwnd = 0;
        const char* action = nullptr;
        std::int32_t x = 0;
        std::int32_t y = 0;
        int r = sd_bus_message_read(m, "usii", &hwnd, &action, &x, &y);
        if (r < 0) return r;
        return guarded(error, [&] {
            seam::mouse(hwnd, action, x, y);
            return answerWhenIdle(m, userdata);
        });
    }

    static int key(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::uint32_t vk = 0;
        std::uint32_t shift = 0;
        int r = sd_bus_message_read(m, "uu", &vk, &shift);
        if (r < 0) return r;
        return guarded(error, [&] {
            seam::key(vk, shift);
            return answerWhenIdle(m, userdata);
        });
    }

    static int type(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        const char* text = nullptr;
        int r = sd_bus_message_read(m, "s", &text);
        if (r < 0) return r;
        return guarded(error, [&] {
            seam::type(text);
            return answerWhenIdle(m, userdata);
        });
    }

    static int screenshot(sd_bus_message* m, void*, sd_bus_error* error) {
        std::uint32_t hwnd = 0;
        const char* path = nullptr;
        int r = sd_bus_message_read(m, "us", &hwnd, &path);
        if (r < 0) return r;
        // The editor's folder is not the caller's: a relative name would land somewhere unexpected.
        if (path[0] != '/') return invalidArgs(error, std::string("the screenshot path must be absolute: ") + path);
        if (!plat::isWindow(hwnd)) return invalidArgs(error, "no window " + std::to_string(hwnd));
        std::string why;
        if (!plat::headless::saveScreenshot(hwnd, path, &why))
            return sd_bus_error_set(error, SD_BUS_ERROR_FAILED, plat::sys::toValidUtf8("cannot write the screenshot: " + why).c_str());
        return sd_bus_reply_method_return(m, "b", 1);
    }

    static const sd_bus_vtable* vtable() {
        static const sd_bus_vtable table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD_WITH_NAMES("Windows", "", , "s", SD_BUS_PARAM(windows), windows, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Menu", "u", SD_BUS_PARAM(hwnd), "s", SD_BUS_PARAM(menu), menu,
                                     SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Mouse", "usii", SD_BUS_PARAM(hwnd) SD_BUS_PARAM(action) SD_BUS_PARAM(x) SD_BUS_PARAM(y),
                                     "", , mouse, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Key", "uu", SD_BUS_PARAM(vk) SD_BUS_PARAM(shift), "", , key,
                                     SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Type", "s", SD_BUS_PARAM(text), "", , type, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Screenshot", "us", SD_BUS_PARAM(hwnd) SD_BUS_PARAM(path), "b",
                                     SD_BUS_PARAM(written), screenshot, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END,
        };
        return table;
    }
};

TestSeam::TestSeam(sd_bus* bus) : m_bus(sd_bus_ref(bus)) {
    const std::string path(kObjectPath);
    int r = sd_bus_add_object_vtable(m_bus, &m_slot, path.c_str(), kInterface, TestSeamCalls::vtable(), this);
    if (r < 0) {
        sd_bus_unref(m_bus);
        throw std::runtime_error(std::string("cannot publish the test interface: ") + std::strerror(-r));
    }
    plat::ui::setIdleHandler([this] { return answerWaiting(); });
}

TestSeam::~TestSeam() {
    plat::ui::setIdleHandler({});
    answerWaiting();
    sd_bus_slot_unref(m_slot);
    sd_bus_unref(m_bus);
}

bool TestSeam::answerWaiting() {
    if (m_waiting.empty()) return false;
    std::vector<sd_bus_message*> calls;
    calls.swap(m_waiting);
    for (sd_bus_message* m : calls) {
        sd_bus_reply_method_return(m, "");
        sd_bus_message_unref(m);
    }
    // Out now: the loop is about to sleep, and the bus thread only listens for incoming calls.
    sd_bus_flush(m_bus);
    return false;
}

}  // namespace tramlex
