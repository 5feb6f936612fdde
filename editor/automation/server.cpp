/*
 * Serves the editor's RCInterface on the user's session bus through sd-bus. start() connects,
 * publishes two interfaces on one object path (the editor's members, and Members plus Attach for
 * dispatch by name), and then takes the well-known name. Each method handler reads its arguments,
 * runs the call inside guarded so that exceptions become numbered bus errors, and replies with the
 * result followed by the by-reference values. Either run() drives the bus until the object is
 * terminated, or watch() starts a thread that only polls while dispatch() does all processing on
 * the owner's thread.
 */
#include "editor/automation/server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>

#include "editor/model/rc_error.h"
#include "platform/com/automation/bus_names.h"
#include "platform/sys/script_text.h"

namespace tramlex {
namespace {

// The automation error number a client sees for each kind of failure.
int errorNumber(RcError::Kind kind) {
    switch (kind) {
        case RcError::Kind::FileNotFound: return 53;   // file not found
        case RcError::Kind::Io: return 75;             // path/file access error
        case RcError::Kind::BadInput: return 321;      // invalid file format
        case RcError::Kind::Range: return 6;           // overflow: a string number beyond five digits
        case RcError::Kind::NoPrinter: return 482;     // printer error
        case RcError::Kind::InvalidValue: return 380;  // invalid property value
    }
    // Reached only for a value outside the enumerators. 440 is the generic number, also used for
    // any other exception in guarded.
    return 440;
}

// A relative file name means the caller's working folder, not the server's (which the bus chose when it
// started the editor). Where the caller's folder cannot be read, the name stays as given.
std::string resolveForCaller(sd_bus_message* m, const char* name) {
    std::string path = name;
    // Absolute names, empty names and the printer name pass through unchanged. For example, "a.rc"
    // from a caller whose working folder is /home/u becomes /home/u/a.rc.
    if (path.empty() || path.front() == '/' || path == RcProject::kPrinterName) return path;
    sd_bus_creds* creds = nullptr;
    pid_t pid = 0;
    if (sd_bus_query_sender_creds(m, SD_BUS_CREDS_PID, &creds) >= 0 && sd_bus_creds_get_pid(creds, &pid) >= 0) {
        std::error_code ec;
        // The caller's folder is read from /proc/<pid>/cwd. If that fails, the name stays
        // relative.
        std::filesystem::path cwd = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec);
        if (!ec) path = (cwd / path).string();
    }
    // creds is still null if the query failed, and unreferencing null does nothing in sd-bus.
    sd_bus_creds_unref(creds);
    return path;
}

// An error message may quote a path or a line of a file; the bus drops a reply whose text is not UTF-8,
// which would leave the caller waiting for its timeout.
int setError(sd_bus_error* error, int number, const char* message) {
    std::string text = plat::sys::toValidUtf8(message);
    // The bus error name carries the automation number through bus::errorName, and the text has
    // already been made valid UTF-8.
    return sd_bus_error_set(error, plat::com::bus::errorName(number).c_str(), text.c_str());
}

// Runs one call; an exception becomes the call's error instead of leaving the bus callback.
template <typename Fn>
int guarded(sd_bus_error* error, Fn&& fn) {
    try {
        // fn returns the sd-bus result: a reply's status or a negative errno.
        return fn();
    } catch (const RcError& e) {
        return setError(error, errorNumber(e.kind()), e.what());
    } catch (const std::bad_alloc&) {
        // Out of memory goes back as plain -ENOMEM, with no error text to build.
        return -ENOMEM;
    } catch (const std::exception& e) {
        // Any other exception gets number 440 with its what() text.
        return setError(error, 440, e.what());
    }
}

}  // namespace

// Passed to sd-bus as userdata for every handler. Its address must not change while the slots
// exist, which the unique_ptr in AutomationServer provides.
struct AutomationServer::Impl {
    RCInterface object;
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    // The two vtable registrations. The destructor unreferences both before the bus is closed.
    sd_bus_slot* automationSlot = nullptr;

    // The watching thread: it only polls the connection's descriptor, never touches the bus object.
    struct Watch {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable armed;
        bool pending = false;   // a wait was asked for and not yet started
        bool stopping = false;
        int fd = -1;
        short events = 0;
        // -1 means wait without limit, as poll takes it.
        int timeoutMs = -1;
        int stopFd = -1;        // an eventfd that ends a wait in progress
        // Runs on the watching thread after every wait that does not end in a stop. The thread
        // then sleeps until arm() asks for another wait.
        std::function<void()> ready;
    };
    Watch watch;

    EditorWindow& window;
    // The window's state as clients last heard of it; every change is announced, whoever made it, since
    // clients may cache properties that say they emit their changes.
    bool announcedVisible = false;
    // start() copies the window's current state into these, so only later changes are announced.
    std::int16_t announcedState = 0;

    Impl(RcProject& project, EditorWindow& w) : object(project, w), window(w) {}

    // Emits PropertiesChanged for Visible and WindowState only when they differ from what was last
    // announced; for example, a second setVisible(true) sends nothing. It returns the first failed
    // emit's error and skips the second emit after a failure.
    int announceWindow() {
        // Before start() connects there is no bus to announce on.
        if (bus == nullptr) return 0;
        const std::string path(kObjectPath);
        const std::string interface(kInterfaceName);
        int r = 0;
        if (window.visible != announcedVisible) {
            announcedVisible = window.visible;
            r = sd_bus_emit_properties_changed(bus, path.c_str(), interface.c_str(), "Visible", nullptr);
        }
        if (r >= 0 && window.windowState != announcedState) {
            announcedState = window.windowState;
            r = sd_bus_emit_properties_changed(bus, path.c_str(), interface.c_str(), "WindowState", nullptr);
        }
        return r;
    }

    void watchLoop() {
        for (;;) {
            pollfd fds[2] = {};
            int timeout = -1;
            {
                std::unique_lock lock(watch.mutex);
                // Sleeps until arm() asks for a wait or stopWatching() ends the thread. Clearing
                // pending means one arm gives exactly one poll.
                watch.armed.wait(lock, [&] { return watch.pending || watch.stopping; });
                if (watch.stopping) return;
                watch.pending = false;
                // The arguments are copied under the lock so that poll runs without holding it,
                // leaving arm() and stopWatching() free to proceed.
                fds[0] = {watch.fd, watch.events, 0};
                fds[1] = {watch.stopFd, POLLIN, 0};
                timeout = watch.timeoutMs;
            }
            // Waits on the bus descriptor and the stop eventfd together, so a write to stopFd ends
            // even an unlimited wait at once.
            int r = ::poll(fds, 2, timeout);
            if (r < 0 && errno == EINTR) {
                std::lock_guard lock(watch.mutex);
                watch.pending = true;  // wait again with the same arguments
                continue;
            }
            // Activity on stopFd means stop, even when the bus is ready too.
            if (fds[1].revents != 0) return;
            // Readable, writable, hung up, failed or timed out: the loop's dispatch finds out which.
            watch.ready();
        }
    }

    // Computes what to wait for (on the bus's own thread) and lets the watching thread wait.
    int arm() {
        // The events are recomputed before every wait, because sd-bus asks for POLLOUT only while
        // it has output queued.
        int fd = sd_bus_get_fd(bus);
        if (fd < 0) return fd;
        int events = sd_bus_get_events(bus);
        if (events < 0) return events;
        std::uint64_t until = 0;
        int r = sd_bus_get_timeout(bus, &until);
        if (r < 0) return r;
        int timeoutMs = -1;
        // UINT64_MAX means no deadline. Otherwise until is an absolute CLOCK_MONOTONIC time in
        // microseconds.
        if (until != UINT64_MAX) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                        static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
            // Rounds up to whole milliseconds and caps at 1,000,000 so the int cannot overflow.
            // For example, 1500 µs left gives 2 ms, and a deadline already passed gives 0.
            timeoutMs = until <= nowUs ? 0 : static_cast<int>(std::min<std::uint64_t>((until - nowUs + 999) / 1000, 1000000));
        }
        {
            std::lock_guard lock(watch.mutex);
            watch.fd = fd;
            watch.events = static_cast<short>(events);
            watch.timeoutMs = timeoutMs;
            watch.pending = true;
        }
        // If the thread is not yet waiting, the predicate still sees pending when it gets there,
        // so this notify is not lost.
        watch.armed.notify_one();
        return 0;
    }

    void stopWatching() {
        // Nothing to stop if watch() never started a thread or the thread was already joined.
        if (!watch.thread.joinable()) return;
        {
            std::lock_guard lock(watch.mutex);
            watch.stopping = true;
        }
        const std::uint64_t one = 1;
        // The eventfd write wakes a poll in progress, and the notify wakes a thread still waiting
        // for arm(). The write's result is ignored because stopping is already set.
        [[maybe_unused]] ssize_t n = ::write(watch.stopFd, &one, sizeof one);
        watch.armed.notify_one();
        // stopFd is closed only after join, so the thread never polls a closed descriptor.
        watch.thread.join();
        ::close(watch.stopFd);
        watch.stopFd = -1;
    }

    // userdata is the Impl given to sd_bus_add_object_vtable, and every handler reaches the one
    // RCInterface through it.
    static RCInterface& of(void* userdata) { return static_cast<Impl*>(userdata)->object; }

    static int openRC(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        const char* name = nullptr;
        int r = sd_bus_message_read(m, "s", &name);
        // A malformed argument fails here, before guarded, with the sd-bus error itself.
        if (r < 0) return r;
        return guarded(error, [&] {
            // The call sees the resolved path, but the reply echoes the name exactly as the client
            // sent it.
            std::string filename = resolveForCaller(m, name);
            int result = of(userdata).openRC(filename);
            return sd_bus_reply_method_return(m, "bs", result, name);
        });
    }

    static int terminate(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        return guarded(error, [&] {
            of(userdata).terminate();
            // run() checks closed() only after this handler returns, and it flushes before
            // leaving, so the client still gets this reply.
            return sd_bus_reply_method_return(m, "");
        });
    }

    static int update(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::int32_t number = 0;
        const char* value = nullptr;
        int r = sd_bus_message_read(m, "is", &number, &value);
        if (r < 0) return r;
        return guarded(error, [&] {
            // Copied because update takes the value by reference. The reply sends it back, and
            // update leaves it as it was.
            std::string text = value;
            int result = of(userdata).update(number, text);
            // number now holds the string number editCommand reported, or 0 when there is none.
            return sd_bus_reply_method_return(m, "bis", result, number, text.c_str());
        });
    }

    static int remove(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::int32_t number = 0;
        int r = sd_bus_message_read(m, "i", &number);
        if (r < 0) return r;
        return guarded(error, [&] {
            int result = of(userdata).remove(number);
            // Replies with the result and the number, which remove has set to 0.
            return sd_bus_reply_method_return(m, "bi", result, number);
        });
    }

    static int add(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::int32_t number = 0;
        const char* value = nullptr;
        int r = sd_bus_message_read(m, "is", &number, &value);
        if (r < 0) return r;
        return guarded(error, [&] {
            std::string text = value;
            // add ignores the number sent in, and the reply carries the new string number.
            int result = of(userdata).add(number, text);
            return sd_bus_reply_method_return(m, "bis", result, number, text.c_str());
        });
    }

    static int saveRC(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        const char* name = nullptr;
        int r = sd_bus_message_read(m, "s", &name);
        if (r < 0) return r;
        return guarded(error, [&] {
            std::string filename = resolveForCaller(m, name);
            int result = of(userdata).saveRC(filename);
            // As with OpenRC, the reply echoes the client's name, not the resolved path.
            return sd_bus_reply_method_return(m, "bs", result, name);
        });
    }

    static int fetch(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        std::int32_t number = 0;
        int r = sd_bus_message_read(m, "i", &number);
        if (r < 0) return r;
        return guarded(error, [&] {
            std::string text = of(userdata).fetch(number);
            // The text comes first and the number, unchanged, second, as the si signature says.
            return sd_bus_reply_method_return(m, "si", text.c_str(), number);
        });
    }

    static int getVisible(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                          sd_bus_error*) {
        // sd-bus reads a 'b' argument as int, hence the cast.
        return sd_bus_message_append(reply, "b", static_cast<int>(of(userdata).visible()));
    }
    static int setVisible(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata, sd_bus_error*) {
        int visible = 0;
        int r = sd_bus_message_read(value, "b", &visible);
        if (r < 0) return r;
        of(userdata).setVisible(visible != 0);
        // Announced through the stored copies, so setting the value the window already has emits
        // nothing.
        return static_cast<Impl*>(userdata)->announceWindow();
    }

    static int getLanguage(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                           sd_bus_error*) {
        return sd_bus_message_append(reply, "s", of(userdata).language().c_str());
    }
    static int setLanguage(sd_bus* bus, const char* path, const char* interface, const char* property,
                           sd_bus_message* value, void* userdata, sd_bus_error* error) {
        const char* name = nullptr;
        int r = sd_bus_message_read(value, "s", &name);
        if (r < 0) return r;
        // Language has no announced copy, so every successful set emits a change, even for the
        // same name.
        r = guarded(error, [&] {
            of(userdata).setLanguage(name);
            return 0;
        });
        if (r < 0) return r;
        // Reached only after a successful set. A thrown error was already stored in error and
        // returned above.
        return sd_bus_emit_properties_changed(bus, path, interface, property, nullptr);
    }

    static int getWindowState(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                              void* userdata, sd_bus_error*) {
        // 'n' is a signed 16-bit integer, matching windowState's std::int16_t.
        return sd_bus_message_append(reply, "n", of(userdata).windowState());
    }
    static int setWindowState(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata, sd_bus_error* error) {
        std::int16_t state = 0;
        int r = sd_bus_message_read(value, "n", &state);
        if (r < 0) return r;
        r = guarded(error, [&] {
            // A state outside 0..2 throws and becomes error 380 with nothing changed, so nothing
            // is announced.
            of(userdata).setWindowState(state);
            return 0;
        });
        if (r < 0) return r;
        return static_cast<Impl*>(userdata)->announceWindow();
    }

    // Members() -> a(sisss): the class's member table, so a client can dispatch by name and DISPID.
    static int members(sd_bus_message* m, void*, sd_bus_error*) {
        sd_bus_message* reply = nullptr;
        // Built step by step because the array length follows the table. Each step runs only while
        // r is non-negative.
        int r = sd_bus_message_new_method_return(m, &reply);
        if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(sisss)");
        for (const RCInterfaceMember& member : kRCInterfaceMembers) {
            if (r < 0) break;
            // A string_view need not end in a null, so each field is copied to a std::string for
            // its c_str.
            r = sd_bus_message_append(reply, "(sisss)", std::string(member.name).c_str(), member.dispid,
                                      member.kind == MemberKind::Property ? "property" : "method",
                                      std::string(member.in).c_str(), std::string(member.out).c_str());
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        // A null bus sends the reply on the connection the call came in on.
        if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
        // Unreferenced on every path, including after a failed step.
        sd_bus_message_unref(reply);
        return r;
    }

    static int attach(sd_bus_message* m, void* userdata, sd_bus_error* error) {
        return guarded(error, [&] {
            of(userdata).attach();
            // Attach shows the window, so the change is announced before the empty reply. A failed
            // emit fails the call instead.
            int r = static_cast<Impl*>(userdata)->announceWindow();
            if (r < 0) return r;
            return sd_bus_reply_method_return(m, "");
        });
    }

    static const sd_bus_vtable* automationVtable() {
        // A second interface on the same object path, which answers Members and Attach.
        static const sd_bus_vtable table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Members", "", "a(sisss)", members, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD("Attach", "", "", attach, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END,
        };
        return table;
    }

    // The bus-side table of the members; names and signatures must agree with kRCInterfaceMembers, which
    // the tests check through introspection.
    static const sd_bus_vtable* vtable() {
        // The three properties emit changes, so clients may cache them. announceWindow and
        // setLanguage send those changes.
        static const sd_bus_vtable table[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_WRITABLE_PROPERTY("Visible", "b", getVisible, setVisible, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
            SD_BUS_WRITABLE_PROPERTY("Language", "s", getLanguage, setLanguage, 0,
                                     SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
            SD_BUS_WRITABLE_PROPERTY("WindowState", "n", getWindowState, setWindowState, 0,
                                     SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
            SD_BUS_METHOD_WITH_NAMES("OpenRC", "s", SD_BUS_PARAM(Filename), "bs", SD_BUS_PARAM(result)
                                     SD_BUS_PARAM(Filename), openRC, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD("Terminate", "", "", terminate, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Update", "is", SD_BUS_PARAM(RCNum) SD_BUS_PARAM(RCValue), "bis",
                                     SD_BUS_PARAM(result) SD_BUS_PARAM(RCNum) SD_BUS_PARAM(RCValue), update,
                                     SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Delete", "i", SD_BUS_PARAM(RCNum), "bi", SD_BUS_PARAM(result)
                                     SD_BUS_PARAM(RCNum), remove, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Add", "is", SD_BUS_PARAM(RCNum) SD_BUS_PARAM(RCValue), "bis",
                                     SD_BUS_PARAM(result) SD_BUS_PARAM(RCNum) SD_BUS_PARAM(RCValue), add,
                                     SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("SaveRC", "s", SD_BUS_PARAM(Filename), "bs", SD_BUS_PARAM(result)
                                     SD_BUS_PARAM(Filename), saveRC, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD_WITH_NAMES("Fetch", "i", SD_BUS_PARAM(RCNum), "si", SD_BUS_PARAM(result)
                                     SD_BUS_PARAM(RCNum), fetch, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END,
        };
        return table;
    }
};

// The Impl lives on the heap, so the address registered as userdata does not change when the
// server object is moved.
AutomationServer::AutomationServer(RcProject& project, EditorWindow& window)
    : m_impl(std::make_unique<Impl>(project, window)) {}

AutomationServer::~AutomationServer() {
    // The watching thread is stopped first, so ready is not called during teardown.
    m_impl->stopWatching();
    // Unhooked before the bus goes, so a later window change announces nothing on a closed
    // connection.
    m_impl->window.changedByUser = nullptr;
    if (m_impl->slot != nullptr) sd_bus_slot_unref(m_impl->slot);
    if (m_impl->automationSlot != nullptr) sd_bus_slot_unref(m_impl->automationSlot);
    // Flushes queued replies and signals before the connection is closed.
    if (m_impl->bus != nullptr) sd_bus_flush_close_unref(m_impl->bus);
}

int AutomationServer::start(std::string& error) {
    int r = sd_bus_open_user(&m_impl->bus);
    if (r < 0) {
        // sd-bus returns negative errno values, so -r gives the text.
        error = std::string("cannot connect to the session bus: ") + std::strerror(-r);
        return r;
    }
    const std::string path(kObjectPath);
    const std::string interface(kInterfaceName);
    r = sd_bus_add_object_vtable(m_impl->bus, &m_impl->slot, path.c_str(), interface.c_str(), Impl::vtable(),
                                 m_impl.get());
    if (r < 0) {
        error = std::string("cannot publish the object: ") + std::strerror(-r);
        return r;
    }
    r = sd_bus_add_object_vtable(m_impl->bus, &m_impl->automationSlot, path.c_str(),
                                 std::string(plat::com::bus::kAutomationInterface).c_str(), Impl::automationVtable(),
                                 m_impl.get());
    if (r < 0) {
        error = std::string("cannot publish the object: ") + std::strerror(-r);
        return r;
    }
    // The name is requested last, so a client that finds the name already sees both interfaces.
    r = sd_bus_request_name(m_impl->bus, std::string(kBusName).c_str(), 0);
    if (r < 0) {
        error = std::string("cannot take the bus name ") + std::string(kBusName) + ": " + std::strerror(-r);
        return r;
    }
    m_impl->announcedVisible = m_impl->window.visible;
    m_impl->announcedState = m_impl->window.windowState;
    // Changes the user makes in the window are announced too, keeping clients' cached properties
    // right.
    m_impl->window.changedByUser = [impl = m_impl.get()] { impl->announceWindow(); };
    return 0;
}

int AutomationServer::run() {
    for (;;) {
        // A positive result means work was done, so the loop processes until nothing is pending
        // before it waits.
        int r = sd_bus_process(m_impl->bus, nullptr);
        // The session ending takes the editor with it.
        if (r == -ECONNRESET || r == -ENOTCONN) return 0;
        if (r < 0) return r;
        // Checked after each processed message, so Terminate ends the loop once its reply is
        // queued.
        if (m_impl->object.closed()) break;
        if (r > 0) continue;
        r = sd_bus_wait(m_impl->bus, UINT64_MAX);
        // An interrupted wait just loops again.
        if (r < 0 && r != -EINTR) return r;
    }
    // Sends the queued Terminate reply before returning.
    sd_bus_flush(m_impl->bus);
    return 0;
}

void AutomationServer::watch(std::function<void()> ready) {
    m_impl->stopWatching();
    // No thread runs at this point, so the flags are reset without the lock.
    m_impl->watch.stopping = false;
    m_impl->watch.pending = false;
    m_impl->watch.ready = std::move(ready);
    m_impl->watch.stopFd = ::eventfd(0, EFD_CLOEXEC);
    // The thread sleeps until the first dispatch() arms it, so nothing is polled before that.
    m_impl->watch.thread = std::thread([impl = m_impl.get()] { impl->watchLoop(); });
}

int AutomationServer::dispatch() {
    for (;;) {
        // Messages sd-bus has already read into its buffer do not make the descriptor readable
        // again, so they are drained before the next wait.
        int r = sd_bus_process(m_impl->bus, nullptr);
        if (r == -ECONNRESET || r == -ENOTCONN) return 0;
        if (r < 0) return r;
        if (r == 0) break;
    }
    int r = m_impl->arm();
    if (r == -ECONNRESET || r == -ENOTCONN) return 0;
    // 1 means keep watching, and 0 means the connection ended, which counts as a normal end.
    return r < 0 ? r : 1;
}

sd_bus* AutomationServer::bus() const { return m_impl->bus; }

void answerWithoutPerson(RcProject& project) {
    // Every question the project would put to a person is answered No, and every message it would
    // show goes to stderr.
    project.setAsk([](std::string_view) { return Answer::No; });
    project.setTell([](std::string_view message) {
        std::fprintf(stderr, "tramlex: %.*s\n", static_cast<int>(message.size()), message.data());
    });
}

}  // namespace tramlex
