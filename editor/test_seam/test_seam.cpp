#include "editor/test_seam/test_seam.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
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

void disableTestHooks() { plat::ui::setDrivenByTest(false); }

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

// Gives an answer at an idle moment; a refused argument or a failure becomes the call's error, so the
// caller never waits for a reply that will not come.
template <typename Fn>
int guardedReply(sd_bus_message* call, Fn&& fn) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = guarded(&error, fn);
    if (r < 0 && sd_bus_error_is_set(&error)) r = sd_bus_reply_method_error(call, &error);
    sd_bus_error_free(&error);
    return r;
}

}  // namespace

struct TestSeamCalls {
    static TestSeam& of(void* userdata) { return *static_cast<TestSeam*>(userdata); }

    // Answered at the next idle moment: by then the editor has handled the input and shown the result of
    // every change (a client's edits show once its round of calls is over), so the answer sees what a
    // user would.
    static int whenIdle(sd_bus_message* m, void* userdata, std::function<int(sd_bus_message*)> answer) {
        of(userdata).m_waiting.push_back({sd_bus_message_ref(m), std::move(answer)});
        return 1;
    }
    static int done(sd_bus_message* m) { return sd_bus_reply_method_return(m, ""); }

    static int windows(sd_bus_message* m, void* userdata, sd_bus_error*) {
        return whenIdle(m, userdata, [](sd_bus_message* call) {
            return sd_bus_reply_method_return(call, "s", seam::windowsJson().c_str());
        });
    }

    static int menu(sd_bus_message* m, void* userdata, sd_bus_error*) {
        std::uint32_t hwnd = 0;
        int r = sd_bus_message_read(m, "u", &hwnd);
        if (r < 0) return r;
        return whenIdle(m, userdata, [hwnd](sd_bus_message* call) {
            return sd_bus_reply_method_return(call, "s", seam::menuJson(hwnd).c_str());
        });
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
            return whenIdle(m, userdata, done);
        });
    }

    static int key(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::uint32_t vk = 0;
        std::uint32_t shift = 0;
        int r = sd_bus_message_read(m, "uu", &vk, &shift);
        if (r < 0) return r;
        return guarded(error, [&] {
            seam::key(vk, shift);
            return whenIdle(m, userdata, done);
        });
    }

    static int type(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        const char* text = nullptr;
        int r = sd_bus_message_read(m, "s", &text);
        if (r < 0) return r;
        return guarded(error, [&] {
            seam::type(text);
            return whenIdle(m, userdata, done);
        });
    }

    static int screenshot(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::uint32_t hwnd = 0;
        const char* name = nullptr;
        int r = sd_bus_message_read(m, "us", &hwnd, &name);
        if (r < 0) return r;
        std::string path = name;
        // The editor's folder is not the caller's: a relative name would land somewhere unexpected.
        if (path.empty() || path.front() != '/') return invalidArgs(error, "the screenshot path must be absolute: " + path);
        return whenIdle(m, userdata, [hwnd, path](sd_bus_message* call) {
            sd_bus_error failure = SD_BUS_ERROR_NULL;
            std::string why;
            int result = 0;
            if (!plat::isWindow(hwnd)) {
                result = invalidArgs(&failure, "no window " + std::to_string(hwnd));
            } else if (!plat::headless::saveScreenshot(hwnd, path, &why)) {
                result = sd_bus_error_set(&failure, SD_BUS_ERROR_FAILED,
                                          plat::sys::toValidUtf8("cannot write the screenshot: " + why).c_str());
            }
            const int sent = result < 0 ? sd_bus_reply_method_error(call, &failure) : sd_bus_reply_method_return(call, "b", 1);
            sd_bus_error_free(&failure);
            return sent;
        });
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
    // The editor is ending and will not wait again: what is still waiting is answered as it is now.
    answerWaiting();
    sd_bus_slot_unref(m_slot);
    sd_bus_unref(m_bus);
}

bool TestSeam::answerWaiting() {
    if (m_waiting.empty()) return false;
    std::vector<Waiting> calls;
    calls.swap(m_waiting);
    for (Waiting& w : calls) {
        guardedReply(w.call, [&] { return w.answer(w.call); });
        sd_bus_message_unref(w.call);
    }
    // Out now: the loop is about to sleep, and the bus thread only listens for incoming calls.
    sd_bus_flush(m_bus);
    // A menu asked to update itself may have posted messages: look at the queue again.
    return true;
}

}  // namespace tramlex
