// RCInterface through a real session bus: the server runs on a thread with its own connection, the test
// is an ordinary sd-bus client.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <thread>

#include "editor/automation/server.h"
#include "editor/windows/event_loop.h"
#include "editor/windows/main_window.h"
#include "platform/com/automation/bus_names.h"
#include "platform/ui/window.h"

namespace tramlex {
namespace {

// Every call in this file addresses this one name, path and interface, so the server started in
// SetUp must own the name on the user session bus before any Client call can reach it.
constexpr const char* kName = "org.quillon.Tramlex";
constexpr const char* kPath = "/org/quillon/Tramlex/RCInterface";
constexpr const char* kIface = "org.quillon.Tramlex.RCInterface";

// One client connection; each call returns its reply or the error name and message.
class Client {
public:
    // Each Client opens its own connection to the user session bus, so two Client objects act as
    // two separate bus peers. A failed open is recorded as a test failure but does not stop the
    // test.
    Client() { EXPECT_GE(sd_bus_open_user(&m_bus), 0); }
    // Queued outgoing messages are flushed before the connection is closed and released.
    ~Client() { sd_bus_flush_close_unref(m_bus); }

    // The reply message is owned here and released in the destructor. Strings read out of it are
    // pointers into the message, so they stay valid only while the Reply lives.
    struct Reply {
        sd_bus_message* message = nullptr;
        std::string error;  // D-Bus error name, empty on success
        std::string text;   // error message
        ~Reply() { sd_bus_message_unref(message); }
    };

    // The arguments go straight into sd-bus's signature-driven varargs, so their C types must
    // match the signature letters. For example, "is" needs an int and then a const char*. The
    // malformed-call test relies on this to send signatures the server does not declare.
    template <typename... Args>
    std::unique_ptr<Reply> call(const char* method, const char* signature, Args... args) {
        auto reply = std::make_unique<Reply>();
        sd_bus_error error = SD_BUS_ERROR_NULL;
        int r = sd_bus_call_method(m_bus, kName, kPath, kIface, method, &error, &reply->message, signature, args...);
        // On failure sd-bus fills error with a name and message. The "?" stands in when a negative
        // result comes without a D-Bus error name.
        if (r < 0) {
            reply->error = error.name ? error.name : "?";
            reply->text = error.message ? error.message : "";
        }
        // The error is freed on both paths; its strings were already copied into the Reply.
        sd_bus_error_free(&error);
        return reply;
    }

    // (b, i, s) for Add and Update.
    std::tuple<bool, int, std::string> numberCall(const char* method, int number, const char* text) {
        // Add and Update take (number, text) and answer (flag, number, text). An error reply fails
        // the test but still returns the default tuple, so the caller's comparison fails visibly
        // instead of crashing.
        auto reply = call(method, "is", number, text);
        EXPECT_EQ(reply->error, "") << reply->text;
        // sd-bus reads a 'b' into an int, not a bool.
        int result = 0;
        std::int32_t out = 0;
        const char* value = "";
        if (reply->message) {
            EXPECT_GE(sd_bus_message_read(reply->message, "bis", &result, &out, &value), 0);
        }
        // value points into reply->message, and the returned tuple is built before reply is
        // destroyed, so the text is copied while the message is still alive.
        return {result != 0, out, value};
    }

    // Fetch takes a number and answers (text, number). The echoed number must equal the one asked
    // for, even when nothing is held.
    std::string fetch(int number) {
        auto reply = call("Fetch", "i", number);
        EXPECT_EQ(reply->error, "") << reply->text;
        const char* text = "";
        std::int32_t out = 0;
        if (reply->message) {
            EXPECT_GE(sd_bus_message_read(reply->message, "si", &text, &out), 0);
        }
        EXPECT_EQ(out, number);
        return text;
    }

    // (b, s) for OpenRC and SaveRC; returns the error name, empty on success.
    std::string fileCall(const char* method, const std::string& path) {
        auto reply = call(method, "s", path.c_str());
        // On an error reply there is no message to read, so the error name is returned at once.
        if (!reply->error.empty()) return reply->error;
        // result starts at 1, so a failed read leaves it true and EXPECT_FALSE catches it. On
        // success the reply's flag is false and its name echoes the path.
        int result = 1;
        const char* name = "";
        EXPECT_GE(sd_bus_message_read(reply->message, "bs", &result, &name), 0);
        EXPECT_FALSE(result);
        EXPECT_EQ(name, path);
        return {};
    }

    // The raw connection is exposed for property calls, introspection and signal matches that the
    // helpers do not cover.
    sd_bus* bus() { return m_bus; }

private:
    sd_bus* m_bus = nullptr;
};

// The server runs on its own thread over m_project and m_window, which the fixture owns. After
// terminate() has joined that thread, a test can inspect them directly.
class AutomationBus : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the process id, so parallel test processes do not share files.
        // TearDown removes it.
        m_dir = std::filesystem::temp_directory_path() / ("tramlex-bus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        // The promise lets SetUp block until the server thread has either started serving or
        // failed. The thread touches ready only for its single set_value.
        std::promise<std::string> ready;
        std::future<std::string> started = ready.get_future();
        m_server = std::thread([this, &ready] {
            // The server is built on the thread that dispatches it, so its bus connection lives
            // and is served there. run() blocks until Terminate, and its result is kept for the
            // test.
            AutomationServer server(m_project, m_window);
            std::string error;
            if (server.start(error) < 0) {
                ready.set_value(error.empty() ? "start failed" : error);
                return;
            }
            ready.set_value({});
            m_runResult = server.run();
        });
        // SetUp waits here for the thread's report. A non-empty string means start failed, and the
        // thread has already returned without serving.
        std::string error = started.get();
        ASSERT_EQ(error, "");
    }

    void TearDown() override {
        // Unless terminate() already stopped the server, a Terminate from a fresh client ends
        // run() so that join can return.
        if (!m_terminated) {
            Client client;
            client.call("Terminate", "");
        }
        m_server.join();
        std::filesystem::remove_all(m_dir);
    }

    // Terminate goes through the test's own client, and the join makes m_runResult and the window
    // state final. An empty thread then replaces m_server, so TearDown's join still has something
    // joinable.
    void terminate(Client& client) {
        auto reply = client.call("Terminate", "");
        EXPECT_EQ(reply->error, "");
        m_server.join();
        m_server = std::thread([] {});
        m_terminated = true;
    }

    // This returns a path inside the per-process scratch folder.
    std::string file(const std::string& name) const { return (m_dir / name).string(); }

    RcProject m_project;
    EditorWindow m_window;
    std::thread m_server;
    int m_runResult = -1;
    bool m_terminated = false;
    std::filesystem::path m_dir;
};

// The introspection XML is searched as plain text, and every member in kRCInterfaceMembers must be
// present with its signature.
TEST_F(AutomationBus, IntrospectionShowsEveryMemberWithItsSignature) {
    Client client;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ASSERT_GE(sd_bus_call_method(client.bus(), kName, kPath, "org.freedesktop.DBus.Introspectable", "Introspect",
                                 &error, &reply, ""),
              0);
    const char* xml = nullptr;
    ASSERT_GE(sd_bus_message_read(reply, "s", &xml), 0);
    std::string text = xml;
    sd_bus_message_unref(reply);
    for (const RCInterfaceMember& member : kRCInterfaceMembers) {
        std::string name(member.name);
        // A property must be declared readwrite, with its type taken from member.in.
        if (member.kind == MemberKind::Property) {
            EXPECT_NE(text.find("<property name=\"" + name + "\" type=\"" + std::string(member.in) +
                                "\" access=\"readwrite\">"),
                      std::string::npos)
                << name;
            continue;
        }
        // The args between a method's opening tag and its "</method>" are collected one type
        // letter each, split by direction, and compared as whole signatures. Only the first
        // character of each type is read.
        std::size_t begin = text.find("<method name=\"" + name + "\">");
        ASSERT_NE(begin, std::string::npos) << name;
        std::size_t end = text.find("</method>", begin);
        std::string in, out;
        for (std::size_t pos = text.find("<arg ", begin); pos < end; pos = text.find("<arg ", pos + 1)) {
            std::size_t type = text.find("type=\"", pos) + 6;
            char code = text[type];
            // An arg counts as "in" when direction="in" appears before that arg's closing "/>". An
            // arg with no direction attribute is counted as out.
            bool isIn = text.find("direction=\"in\"", pos) < text.find("/>", pos);
            (isIn ? in : out).push_back(code);
        }
        EXPECT_EQ(in, member.in) << name;
        EXPECT_EQ(out, member.out) << name;
    }
}

TEST_F(AutomationBus, EditsFollowTheProjectRulesAndClientsShareOneProject) {
    Client client;
    const std::string rc = file("shared.rc");
    EXPECT_EQ(client.fileCall("OpenRC", rc), "");
    // Add ignores the number it is given: 0 yields 1, and 55 yields 2, the next number after the
    // last row.
    EXPECT_EQ(client.numberCall("Add", 0, "Hello"), std::make_tuple(true, 1, std::string("Hello")));
    EXPECT_EQ(client.numberCall("Add", 55, "World"), std::make_tuple(true, 2, std::string("World")));
    EXPECT_EQ(client.numberCall("Update", 2, "Welt"), std::make_tuple(true, 2, std::string("Welt")));
    // Updating a number nobody holds creates it, and the reply echoes 7.
    EXPECT_EQ(client.numberCall("Update", 7, "seven"), std::make_tuple(true, 7, std::string("seven")));
    EXPECT_EQ(client.fetch(404), "");

    {
        // Deleting a number nobody holds still answers true, with number 0.
        auto reply = client.call("Delete", "i", 404);
        int result = 0;
        std::int32_t number = -1;
        ASSERT_GE(sd_bus_message_read(reply->message, "bi", &result, &number), 0);
        EXPECT_TRUE(result);
        EXPECT_EQ(number, 0);
    }

    // A second client sees the same project, and opening the same name again keeps the edits.
    Client other;
    // Opening the path the server already has open succeeds from a second connection, and the
    // edits remain.
    EXPECT_EQ(other.fileCall("OpenRC", rc), "");
    EXPECT_EQ(other.fetch(2), "Welt");
    // A Delete made through the other connection is seen at once by the first.
    other.call("Delete", "i", 2);
    EXPECT_EQ(client.fetch(2), "");

    EXPECT_EQ(client.fileCall("SaveRC", rc), "");
    std::ifstream in(rc, std::ios::binary);
    // The whole saved file is read. Each row is a tab, the five-digit zero-padded number, a tab,
    // the quoted text and CRLF.
    std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("\tIDS_DEFAULT + 00007\t\"seven\"\r\n"), std::string::npos);

    // Another name discards the tables.
    EXPECT_EQ(client.fileCall("OpenRC", file("other.rc")), "");
    // This open succeeds only because SaveRC just cleared the unsaved edits, and the new file
    // starts with no rows.
    EXPECT_EQ(client.fetch(1), "");
    EXPECT_EQ(client.fileCall("OpenRC", rc), "");
    // Reopening the saved file brings back 7, which SaveRC wrote, while 2 stays deleted.
    EXPECT_EQ(client.fetch(7), "seven");
}

TEST_F(AutomationBus, FailuresAndMalformedCallsAreErrorsAndServingGoesOn) {
    Client client;
    EXPECT_EQ(client.fileCall("OpenRC", file("ok.rc")), "");
    // This Add leaves an unsaved edit, which makes the next OpenRC of another file fail.
    client.numberCall("Add", 0, "kept");

    {
        // The scope closes the stream, so the bytes are on disk before OpenRC reads them.
        std::ofstream(file("bad.rc")) << "IDS_X + 1 \"unterminated\n";
    }
    // Another file while edits are unsaved is refused, and the edits stay.
    EXPECT_EQ(client.fileCall("OpenRC", file("bad.rc")), "org.quillon.Automation.Error.E380");
    EXPECT_EQ(client.fetch(1), "kept");
    // Once the edits are saved, the same file is read and its unterminated quote is reported under
    // a different error name.
    EXPECT_EQ(client.fileCall("SaveRC", file("ok.rc")), "");
    EXPECT_EQ(client.fileCall("OpenRC", file("bad.rc")), "org.quillon.Automation.Error.E321");
    // A refused code page 1252 line quoted in the message still reaches the client (as UTF-8).
    {
        // The byte 0xE9 is not valid UTF-8. D-Bus strings must be UTF-8, so the error message
        // quoting this line has to be converted before the reply can be sent.
        std::ofstream(file("bad1252.rc"), std::ios::binary) << "IDS_X + 1 \"caf\xe9\n";
    }
    EXPECT_EQ(client.fileCall("OpenRC", file("bad1252.rc")), "org.quillon.Automation.Error.E321");
    // A failed save leaves the project as it was.
    EXPECT_EQ(client.fileCall("SaveRC", file("missing/folder.rc")), "org.quillon.Automation.Error.E75");
    EXPECT_EQ(client.fetch(1), "kept");

    // A file that is not UTF-8 is Windows-1252 and arrives converted; UTF-16 is refused.
    {
        // The bytes 0xE9 and 0x80 are expected back in their UTF-8 forms, é and €.
        std::ofstream(file("latin1.rc"), std::ios::binary) << "IDS_X + 1 \"caf\xe9 \x80\"\r\n";
        // The length is given explicitly because the bytes contain NULs, which would end a
        // C-string literal. FF FE is the UTF-16 little-endian byte order mark.
        std::ofstream(file("utf16.rc"), std::ios::binary) << std::string("\xff\xfeI\0D\0", 6);
    }
    EXPECT_EQ(client.fileCall("OpenRC", file("latin1.rc")), "");
    EXPECT_EQ(client.fetch(1), "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(client.fileCall("OpenRC", file("utf16.rc")), "org.quillon.Automation.Error.E321");
    // The refused UTF-16 open leaves the Windows-1252 project in place, and reopening ok.rc
    // restores "kept" from disk.
    EXPECT_EQ(client.fileCall("OpenRC", file("ok.rc")), "");
    EXPECT_EQ(client.fetch(1), "kept");

    // 99999 is the largest five-digit number. An Add after it would need 100000 and fails, as does
    // an Update of 100000 given directly.
    client.numberCall("Update", 99999, "last");
    EXPECT_EQ(client.call("Add", "is", 0, "overflow")->error, "org.quillon.Automation.Error.E6");
    EXPECT_EQ(client.call("Update", "is", 100000, "x")->error, "org.quillon.Automation.Error.E6");

    // A wrong argument type, a missing argument and an unknown method are answered with the
    // standard D-Bus error names.
    EXPECT_EQ(client.call("Fetch", "s", "one")->error, "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(client.call("Add", "i", 0)->error, "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(client.call("Fetch", "")->error, "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(client.call("Nothing", "")->error, "org.freedesktop.DBus.Error.UnknownMethod");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // A WindowState of 3 fails with a server error name.
    EXPECT_LT(sd_bus_set_property(client.bus(), kName, kPath, kIface, "WindowState", &error, "n", int16_t{3}), 0);
    EXPECT_STREQ(error.name, "org.quillon.Automation.Error.E380");
    sd_bus_error_free(&error);
    // A Visible given as a string is refused. The error is freed after each failed call, because
    // sd-bus requires an unset sd_bus_error before it is reused.
    EXPECT_LT(sd_bus_set_property(client.bus(), kName, kPath, kIface, "Visible", &error, "s", "yes"), 0);
    sd_bus_error_free(&error);
    // None of the failures above changed the project.
    EXPECT_EQ(client.fetch(1), "kept");
}

TEST_F(AutomationBus, PropertiesAndTerminate) {
    Client client;
    EXPECT_EQ(client.fileCall("OpenRC", file("p.rc")), "");
    client.numberCall("Add", 0, "Hello");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // sd-bus takes a 'b' vararg as an int.
    EXPECT_GE(sd_bus_set_property(client.bus(), kName, kPath, kIface, "Visible", &error, "b", 1), 0);
    EXPECT_GE(sd_bus_set_property(client.bus(), kName, kPath, kIface, "WindowState", &error, "n", int16_t{1}), 0);
    EXPECT_GE(sd_bus_set_property(client.bus(), kName, kPath, kIface, "Language", &error, "s", "Germany"), 0);

    sd_bus_message* reply = nullptr;
    ASSERT_GE(sd_bus_get_property(client.bus(), kName, kPath, kIface, "Language", &error, &reply, "s"), 0);
    const char* language = nullptr;
    ASSERT_GE(sd_bus_message_read(reply, "s", &language), 0);
    EXPECT_STREQ(language, "Germany");
    sd_bus_message_unref(reply);
    int visible = 0;
    ASSERT_GE(sd_bus_get_property_trivial(client.bus(), kName, kPath, kIface, "Visible", &error, 'b', &visible), 0);
    EXPECT_TRUE(visible);
    // Setting a new Language adds a table copied from the default one and makes it active, so row
    // 1 now reads with the <TRNS> mark. That is the second of the two tables checked below.
    EXPECT_EQ(client.fetch(1), "<TRNS>Hello");

    // Once the server thread has been joined, the fixture's project and window show Terminate's
    // effects.
    terminate(client);
    EXPECT_EQ(m_runResult, 0);
    EXPECT_TRUE(m_window.closed);
    EXPECT_EQ(m_window.windowState, 1);
    // Terminate clears the file name but keeps the tables.
    EXPECT_EQ(m_project.fileName(), "");
    EXPECT_EQ(m_project.tables().size(), 2u);  // unsaved edits are dropped with the process, not here
}

// The editor as it runs: the server, the main window and the message loop on one thread, a client on
// another. Every state a client sets is seen on the real window, between two calls.
TEST(EditorOnTheBus, ClientsDriveTheRealWindowAndTerminateEndsTheLoop) {
    // The project, window, loop and server all live on this thread. Only the client runs
    // elsewhere.
    RcProject project;
    EditorWindow state;
    MainWindow window(state);
    const plat::HWND hwnd = window.hwnd();
    EventLoop loop;
    AutomationServer server(project, state);
    std::string error;
    ASSERT_GE(server.start(error), 0) << error;
    // The watch wakes the loop whenever the server's connection has work. The test expects the
    // first dispatch to report exactly one processed item.
    server.watch([&loop] { loop.wake(); });
    ASSERT_EQ(server.dispatch(), 1);

    struct Seen {
        bool visible, iconic, zoomed;
        bool operator==(const Seen&) const = default;
    };
    // seen starts with the window's state before any client call, and only changes are appended to
    // it.
    std::vector<Seen> seen{{plat::isWindowVisible(hwnd), plat::isIconic(hwnd), plat::isZoomed(hwnd)}};
    std::vector<std::int16_t> readBack;
    // Looked at right after the window followed each change, on the loop's thread.
    state.changed = [&, follow = state.changed] {
        follow();
        if (!plat::isWindow(hwnd)) return;
        Seen now{plat::isWindowVisible(hwnd), plat::isIconic(hwnd), plat::isZoomed(hwnd)};
        if (!(now == seen.back())) seen.push_back(now);
    };

    // The client needs its own thread because its calls block for replies, and those replies come
    // only from the loop dispatching on this thread.
    std::thread client([&readBack] {
        Client c;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const std::string automation(plat::com::bus::kAutomationInterface);
        // Attach is called on the automation interface, and its reply is not kept. It accounts for
        // the first change in seen, the window becoming visible.
        EXPECT_GE(sd_bus_call_method(c.bus(), kName, kPath, automation.c_str(), "Attach", &error, nullptr, ""), 0);
        // Each set is followed by a get on the same connection, so every state is applied before
        // the next one is sent and each shows up separately in seen.
        for (std::int16_t s : {1, 2, 0}) {
            EXPECT_GE(sd_bus_set_property(c.bus(), kName, kPath, kIface, "WindowState", &error, "n", s), 0);
            std::int16_t back = -1;
            EXPECT_GE(sd_bus_get_property_trivial(c.bus(), kName, kPath, kIface, "WindowState", &error, 'n', &back),
                      0);
            readBack.push_back(back);
        }
        EXPECT_GE(sd_bus_set_property(c.bus(), kName, kPath, kIface, "Visible", &error, "b", 0), 0);
        EXPECT_EQ(c.call("Terminate", "")->error, "");
        sd_bus_error_free(&error);
    });
    // The loop's callback dispatches the server. The test expects the loop to end with code 0
    // after Terminate.
    const int code = loop.run([&] { return server.dispatch() > 0; });
    client.join();

    EXPECT_EQ(code, 0);
    EXPECT_FALSE(plat::isWindow(hwnd));
    EXPECT_TRUE(state.closed);
    // The window starts hidden. Attach shows it, states 1, 2 and 0 make it iconic, zoomed and then
    // plain, and Visible false hides it again.
    const std::vector<Seen> expected{{false, false, false}, {true, false, false}, {true, true, false},
                                     {true, false, true},   {true, false, false}, {false, false, false}};
    EXPECT_EQ(seen, expected);
    // Each get returned the state that had just been set.
    EXPECT_EQ(readBack, (std::vector<std::int16_t>{1, 2, 0}));
}

// A change the user makes through the frame is announced like a client's, so clients that cache the
// properties (they say they emit their changes) do not keep a stale value.
TEST(EditorOnTheBus, TheUsersWindowChangesAreAnnounced) {
    RcProject project;
    EditorWindow state;
    MainWindow window(state);
    AutomationServer server(project, state);
    std::string error;
    ASSERT_GE(server.start(error), 0) << error;

    Client client;
    std::vector<std::string> announced;
    // The lambda has no captures, so it converts to an sd-bus handler, and userdata carries the
    // vector. It reads the PropertiesChanged body as the interface name followed by an a{sv},
    // keeping only the names and skipping the values.
    auto onChange = [](sd_bus_message* m, void* userdata, sd_bus_error*) -> int {
        const char* interface = nullptr;
        if (sd_bus_message_read(m, "s", &interface) < 0) return 0;
        if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return 0;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* name = nullptr;
            sd_bus_message_read(m, "s", &name);
            static_cast<std::vector<std::string>*>(userdata)->push_back(name);
            sd_bus_message_skip(m, "v");
            sd_bus_message_exit_container(m);
        }
        return 0;
    };
    // The match is installed before Attach, so the first announcement cannot be missed.
    ASSERT_GE(sd_bus_match_signal(client.bus(), nullptr, kName, kPath, "org.freedesktop.DBus.Properties",
                                  "PropertiesChanged", onChange, &announced),
              0);
    // Another client's Attach shows the window and says so.
    const std::string automation(plat::com::bus::kAutomationInterface);
    // Attach blocks until this thread's server answers, so it runs on another thread.
    std::thread attach([&] {
        Client other;
        sd_bus_error e = SD_BUS_ERROR_NULL;
        EXPECT_GE(sd_bus_call_method(other.bus(), kName, kPath, automation.c_str(), "Attach", &e, nullptr, ""), 0);
        sd_bus_error_free(&e);
    });
    EventLoop loop;
    server.watch([&loop] { loop.wake(); });
    ASSERT_EQ(server.dispatch(), 1);
    // Dispatching continues until Attach has made the state visible.
    loop.run([&] { return server.dispatch() > 0 && !state.visible; });
    attach.join();
    EXPECT_TRUE(plat::isWindowVisible(window.hwnd()));
    // Maximizing through the frame's system command is what a user does. The shared state follows
    // before sendMessage returns.
    plat::sendMessage(window.hwnd(), plat::WM_SYSCOMMAND, plat::SC_MAXIMIZE);
    EXPECT_EQ(state.windowState, 2);
    // This dispatch sends the announcement of the user's change.
    ASSERT_GE(server.dispatch(), 0);
    // The client's queue is processed, waiting up to 5,000,000 µs (5 s) in each of at most 20
    // rounds, until two announcements have arrived.
    for (int round = 0; announced.size() < 2 && round < 20; ++round) {
        int r = 0;
        while ((r = sd_bus_process(client.bus(), nullptr)) > 0) {
        }
        ASSERT_GE(r, 0);
        if (announced.size() < 2) {
            ASSERT_GE(sd_bus_wait(client.bus(), 5'000'000), 0);
        }
    }
    // Visible comes from Attach and WindowState from the maximize, in that order.
    EXPECT_EQ(announced, (std::vector<std::string>{"Visible", "WindowState"}));
}

}  // namespace
}  // namespace tramlex
