#pragma once
// Serves RCInterface on the D-Bus session bus: bus name org.quillon.Tramlex, object
// /org/quillon/Tramlex/RCInterface, interface org.quillon.Tramlex.RCInterface. By-reference parameters come
// back as out arguments after the function result; the object also answers the platform's automation
// interface (member list, attach), see platform/com/automation/bus_names.h. A failure to read or write a file, and a refused
// number or value, come back as an error of the call; a malformed call is answered with an error by the
// bus library and the server goes on serving.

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
    int run();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// tramlex --automation: the server with a project whose questions are answered without a person.
int runAutomationServer(RcProject& project);

}  // namespace tramlex
