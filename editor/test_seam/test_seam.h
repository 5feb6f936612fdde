#pragma once
// The editor's test seam: the interface org.quillon.Tramlex.Test on the editor's bus object, for
// black-box tests that drive the real program as a user would and look at what it shows. It exists
// only when the editor starts with QUILLON_TEST_HOOKS=1; then boxes and dialogs also show their
// windows and wait for input on the headless back end (the test is the person at the screen).
//
//   Windows() -> s                          the window tree as JSON (introspection.h)
//   Menu(u hwnd) -> s                       a menu bar as JSON
//   Mouse(u hwnd, s action, i x, i y)       "click" or "dblclick" at client pixels
//   Key(u vk, u shift)                      one key with 1 Shift, 2 Ctrl, 4 Alt held
//   Type(s text)                            text as key presses
//   Screenshot(u hwnd, s path) -> b         the window as a PNG file (an absolute path), true
//
// Every call answers once the editor waits for input again, in its main loop or a modal one: a click
// that opens a dialog answers when the dialog waits, a key that closes it when the loop around it
// waits, and Windows(), Menu() and Screenshot() see the windows after every change so far has shown
// (a client's edits show once its round of calls is over). Bad arguments are errors of the call
// (org.freedesktop.DBus.Error.InvalidArgs).

#include <functional>
#include <vector>

typedef struct sd_bus sd_bus;
typedef struct sd_bus_message sd_bus_message;
typedef struct sd_bus_slot sd_bus_slot;

namespace tramlex {

// Reads QUILLON_TEST_HOOKS; when it is "1", makes the windowing layer driven by the test. Call before
// the first window exists. Returns whether the hooks are on.
bool enableTestHooksIfAsked();
// Gives the test's part back when no seam can be published (no session bus): with nobody to drive the
// editor, boxes and dialogs take their unattended answers again instead of waiting for ever.
void disableTestHooks();

class TestSeam {
public:
    static constexpr const char* kInterface = "org.quillon.Tramlex.Test";

    // Publishes the interface on the editor's object of `bus` and waits for the message loop's idle
    // moments. Throws std::runtime_error when the bus refuses the object.
    explicit TestSeam(sd_bus* bus);
    // Answers the calls still waiting (the editor is ending; it will not wait again).
    ~TestSeam();
    TestSeam(const TestSeam&) = delete;
    TestSeam& operator=(const TestSeam&) = delete;

private:
    friend struct TestSeamCalls;
    bool answerWaiting();

    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_slot = nullptr;
    // Calls answered at the next idle moment, in the order they came.
    struct Waiting {
        sd_bus_message* call;
        std::function<int(sd_bus_message*)> answer;
    };
    std::vector<Waiting> m_waiting;
};

}  // namespace tramlex
