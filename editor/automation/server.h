#pragma once
// Serves RCInterface on the D-Bus session bus: bus name org.quillon.Tramlex, object
// /org/quillon/Tramlex/RCInterface, interface org.quillon.Tramlex.RCInterface. By-reference parameters come
// back as out arguments after the function result; the object also answers the platform's automation
// interface (member list, attach), see platform/com/automation/bus_names.h. A failure to read or write a file, and a refused
// number or value, come back as an error of the call; a malformed call is answered with an error by the
// bus library and the server goes on serving.

#include <functional>
#include <memory>
#include <string>

#include "editor/automation/rc_interface.h"

typedef struct sd_bus sd_bus;

namespace tramlex {

class AutomationServer {
public:
    AutomationServer(RcProject& project, EditorWindow& window);
    ~AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // Connects to the session bus, publishes the object and takes the bus name. Returns a negative errno
    // (and fills error) on failure, for example when another server holds the name.
    int start(std::string& error);
    // Serves calls until a client calls Terminate. Returns 0, or a negative errno when the bus fails.
    // For a server without windows; the editor itself uses watch() and dispatch() in its message loop.
    int run();

    // Hands the waiting to a thread of the server's own: it waits on the bus connection (and its
    // timeout) and calls `ready` once there is something to do, then waits for the next dispatch().
    // `ready` runs on that thread; it should only wake the caller's loop.
    void watch(std::function<void()> ready);
    // On the caller's thread: handles every pending call, then lets the watching thread wait again.
    // Returns 1 while serving, 0 when the session bus went away, a negative errno when it failed.
    int dispatch();
    // The connection, for other interfaces on the same object (the test seam); null before start().
    sd_bus* bus() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Nobody answers questions for a server (or yet for the editor): the in-use question is answered No,
// messages go to standard error.
void answerWithoutPerson(RcProject& project);

}  // namespace tramlex
