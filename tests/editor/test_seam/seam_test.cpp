// The real tramlex program driven from outside through org.quillon.Tramlex.Test, as a user would drive
// it, on the private session bus this test runs on (dbus-run-session). QUILLON_TRAMLEX names the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/vkeys.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The bus name, object path and interface under which the editor serves clients; kSeam is the
// extra interface the tests use to drive input and inspect windows.
constexpr const char* kName = "org.quillon.Tramlex";
constexpr const char* kPath = "/org/quillon/Tramlex/RCInterface";
constexpr const char* kRc = "org.quillon.Tramlex.RCInterface";
constexpr const char* kSeam = "org.quillon.Tramlex.Test";
// Modifier mask that the seam's Key call takes for Alt, used below with the menu access keys and
// with F4.
constexpr unsigned kAlt = 4;

// Reads the whole file in binary, so CR LF pairs and UTF-8 bytes reach the comparisons unchanged;
// a file that does not exist gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One editor process and a client connection to it. The editor ends with the test: Terminate, else a
// signal.
class Editor {
public:
    // Opens the test's own session-bus connection before forking, then starts the program in the
    // child on the headless back end. The hooks flag decides whether QUILLON_TEST_HOOKS is set,
    // and the first test shows that this variable is what makes the seam interface exist. The
    // constructor returns only once the editor owns its bus name, so calls made right after it
    // find a server.
    Editor(bool hooks, const fs::path& file) {
        EXPECT_EQ(sd_bus_open_user(&m_bus), 0);
        const char* program = std::getenv("QUILLON_TRAMLEX");
        EXPECT_NE(program, nullptr) << "QUILLON_TRAMLEX names the program";
        // The child reaches _exit(127) only if execl fails; _exit keeps the child from running the
        // exit handlers it copied from the test process.
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setenv("QUILLON_BACKEND", "headless", 1);
            // Unset rather than left alone, so that a QUILLON_TEST_HOOKS inherited from the test's
            // environment cannot turn the seam on in the hookless case.
            if (hooks) ::setenv("QUILLON_TEST_HOOKS", "1", 1);
            else ::unsetenv("QUILLON_TEST_HOOKS");
            ::execl(program, program, file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        waitForName();
    }
    // Asks the editor to end through its own Terminate method; only if it has not been reaped
    // within ten seconds is it killed and then reaped. exited() sets m_pid to -1 when it reaps the
    // child, so an editor that has already ended, as in the exit test, is neither called nor
    // killed.
    ~Editor() {
        if (m_pid > 0) {
            // The result is not checked; the wait below decides whether the editor ended.
            sd_bus_call_method(m_bus, kName, kPath, kRc, "Terminate", nullptr, nullptr, "");
            if (!exited(std::chrono::seconds(10))) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
            }
        }
        // Flushes queued messages before the connection is closed and released.
        sd_bus_flush_close_unref(m_bus);
    }

    // A call's reply, or its error name and text.
    struct Reply {
        // Owns the reply message, which the destructor releases; Replies are handed out only
        // through unique_ptr, so each message is unreferenced once. On a failed call the message
        // stays null, error holds the D-Bus error name and text holds its message.
        sd_bus_message* message = nullptr;
        std::string error;
        std::string text;
        ~Reply() { sd_bus_message_unref(message); }
        // Reads the next string argument of the reply, and each call moves the read position on. A
        // failed read records a test failure and returns an empty string.
        std::string string() {
            const char* s = "";
            EXPECT_GE(sd_bus_message_read(message, "s", &s), 0);
            return s;
        }
    };
    // Calls a method on the editor's object and never fails on its own: a D-Bus error is copied
    // into the Reply, with the name "?" when the error carries none, so tests can assert on the
    // error they expect. The variadic arguments go straight to sd-bus and must match the
    // signature.
    template <typename... Args>
    std::unique_ptr<Reply> call(const char* iface, const char* method, const char* signature, Args... args) {
        auto reply = std::make_unique<Reply>();
        sd_bus_error error = SD_BUS_ERROR_NULL;
        if (sd_bus_call_method(m_bus, kName, kPath, iface, method, &error, &reply->message, signature, args...) < 0) {
            reply->error = error.name ? error.name : "?";
            reply->text = error.message ? error.message : "";
        }
        // Frees the error's strings only after they have been copied into the Reply.
        sd_bus_error_free(&error);
        return reply;
    }
    // A seam call that must succeed.
    template <typename... Args>
    std::unique_ptr<Reply> seam(const char* method, const char* signature, Args... args) {
        // The same as call on the seam interface, plus an expectation that no error came back,
        // naming the method and the editor's error text.
        auto reply = call(kSeam, method, signature, args...);
        EXPECT_EQ(reply->error, "") << method << ": " << reply->text;
        return reply;
    }

    // Asks the seam for the window tree as JSON text, an array of window objects whose class,
    // text, hwnd, parent, rect and flags the tests read. A failed call yields an empty array, so
    // the searches built on it simply find nothing.
    json windows() {
        auto reply = seam("Windows", "");
        return reply->message ? json::parse(reply->string()) : json::array();
    }
    // The first window of a class (and caption), or null.
    json window(const std::string& cls, const std::string& text = {}) {
        // Class and caption are compared as JSON values against strings; an empty text matches any
        // caption.
        for (const json& w : windows())
            if (w["class"] == cls && (text.empty() || w["text"] == text)) return w;
        return nullptr;
    }
    // Returns the windows whose parent field equals the given handle, in the order the tree lists
    // them; the exit test relies on that order to tell the question box's text from its buttons.
    json childrenOf(std::uint32_t parent) {
        json out = json::array();
        for (const json& w : windows())
            if (w["parent"] == parent) out.push_back(w);
        return out;
    }
    // Clicks the middle of a window in the window's own coordinates. rect holds left, top, right
    // and bottom, so a rect of [100, 50, 300, 90] gives x = 100 and y = 20.
    void click(const json& w) {
        const json& r = w["rect"];
        const int x = (r[2].get<int>() - r[0].get<int>()) / 2;
        const int y = (r[3].get<int>() - r[1].get<int>()) / 2;
        seam("Mouse", "usii", w["hwnd"].get<std::uint32_t>(), "click", x, y);
    }
    // One key stroke through the seam, with an optional modifier mask such as kAlt.
    void key(unsigned vk, unsigned shift = 0) { seam("Key", "uu", vk, shift); }

    // Polls the kernel for the child's exit without blocking, until the deadline. Between polls it
    // waits up to 50 ms on the bus connection and processes whatever arrived. On success it keeps
    // the status for status() and clears m_pid, so the destructor neither terminates nor kills an
    // editor that is already gone.
    bool exited(std::chrono::seconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        // The editor ends on its own after the last window closes; ask the kernel, do not guess a time.
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_pid = -1;
                m_status = status;
                return true;
            }
            sd_bus_wait(m_bus, 50000);  // woken early by the name going away
            sd_bus_process(m_bus, nullptr);
        }
        return false;
    }
    // Raw waitpid status of the reaped editor, meaningful only after exited() has returned true;
    // read it with WIFEXITED and WEXITSTATUS.
    int status() const { return m_status; }

private:
    // Polls the bus daemon's NameHasOwner for up to 30 seconds, about every 20 ms. If the child
    // has been reaped during the loop, the program exited before taking its name, and the test
    // fails at once instead of waiting out the deadline.
    void waitForName() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            int has = 0;
            sd_bus_message* reply = nullptr;
            if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", nullptr, &reply, "s", kName) >= 0) {
                // has stays 0 when the call or the read fails, so the loop simply tries again.
                sd_bus_message_read(reply, "b", &has);
                sd_bus_message_unref(reply);
            }
            if (has) return;
            int status = 0;
            // An ASSERT inside a void helper returns from waitForName only, not from the test; the
            // test goes on and fails at its next expectation.
            ASSERT_NE(::waitpid(m_pid, &status, WNOHANG), m_pid) << "the editor ended at start-up";
            sd_bus_wait(m_bus, 20000);
        }
        FAIL() << "the editor never took its bus name";
    }

    // The test's own connection to the session bus, opened in the constructor and closed in the
    // destructor.
    sd_bus* m_bus = nullptr;
    // The editor's process id; -1 once it has been reaped.
    pid_t m_pid = -1;
    int m_status = 0;
};

// Gives each test a fresh scratch folder named after the test process id; TearDown removes it
// together with everything the editor wrote there.
class Seam : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tramlex-seam-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

// Without the hooks variable the seam interface must not exist at all: calling it gives
// UnknownMethod, and introspecting the object lists the RC interface but not the seam.
TEST_F(Seam, AbsentWithoutTheHooks) {
    Editor editor(false, m_dir / "app.rc");
    EXPECT_EQ(editor.call(kSeam, "Windows", "")->error, "org.freedesktop.DBus.Error.UnknownMethod");
    auto introspected = editor.call("org.freedesktop.DBus.Introspectable", "Introspect", "");
    ASSERT_EQ(introspected->error, "");
    const std::string xml = introspected->string();
    EXPECT_NE(xml.find(kRc), std::string::npos);
    EXPECT_EQ(xml.find(kSeam), std::string::npos);
}

TEST_F(Seam, TheMainWindowItsPictureAndRefusedArguments) {
    Editor editor(true, m_dir / "app.rc");
    // The main window is found by its class alone. The expectations then pin its caption, the
    // absence of a parent, that it is visible and active, and its starting state of 0.
    const json main = editor.window("TramlexMainWindow");
    ASSERT_FALSE(main.is_null());
    EXPECT_EQ(main["text"], "Quillon Resource Designer");
    EXPECT_EQ(main["parent"], 0);
    EXPECT_EQ(main["visible"], true);
    EXPECT_EQ(main["active"], true);
    EXPECT_EQ(main["state"], 0);
    const std::uint32_t hwnd = main["hwnd"];

    // A client's change of the window state shows in the tree at once.
    auto set = editor.call("org.freedesktop.DBus.Properties", "Set", "ssv", kRc, "WindowState", "n", 2);
    // WindowState was set through the standard Properties interface, as a variant of D-Bus type n
    // (16-bit signed) holding 2.
    EXPECT_EQ(set->error, "") << set->text;
    EXPECT_EQ(editor.window("TramlexMainWindow")["state"], 2);

    const fs::path png = m_dir / "main.png";
    // Screenshot takes a window handle and an absolute path, and replies with a boolean that tells
    // whether the file was written.
    auto shot = editor.seam("Screenshot", "us", hwnd, png.c_str());
    int written = 0;
    ASSERT_GE(sd_bus_message_read(shot->message, "b", &written), 0);
    EXPECT_TRUE(written);
    const std::string bytes = readFile(png);
    // The first 24 bytes cover the PNG signature and the IHDR width and height read below.
    ASSERT_GT(bytes.size(), 24u);
    // The fixed eight-byte signature every PNG file starts with.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Reads four bytes at an offset as a big-endian number, the byte order PNG uses; the casts to
    // unsigned char stop bytes from 0x80 upward from sign-extending.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    const json rect = editor.window("TramlexMainWindow")["rect"];
    // The IHDR width sits at byte 16 and the height at byte 20: eight signature bytes come first,
    // then the chunk's 4-byte length and 4-byte type. The picture must match the window's rect
    // exactly, so a rect of [0, 0, 640, 480] needs 640 by 480.
    EXPECT_EQ(be32(16), rect[2].get<int>() - rect[0].get<int>());
    EXPECT_EQ(be32(20), rect[3].get<int>() - rect[1].get<int>());

    const std::string invalid = "org.freedesktop.DBus.Error.InvalidArgs";
    // Each refused argument gives InvalidArgs: the handle 0x7FFF0001, an action other than click
    // (the other tests also use dblclick), key 0, key 65 with mask 9, a relative screenshot path,
    // and a screenshot of that same handle.
    EXPECT_EQ(editor.call(kSeam, "Mouse", "usii", 0x7FFF0001u, "click", 1, 1)->error, invalid);
    EXPECT_EQ(editor.call(kSeam, "Mouse", "usii", hwnd, "press", 1, 1)->error, invalid);
    EXPECT_EQ(editor.call(kSeam, "Key", "uu", 0u, 0u)->error, invalid);
    EXPECT_EQ(editor.call(kSeam, "Key", "uu", 65u, 9u)->error, invalid);
    EXPECT_EQ(editor.call(kSeam, "Screenshot", "us", hwnd, "relative.png")->error, invalid);
    EXPECT_EQ(editor.call(kSeam, "Screenshot", "us", 0x7FFF0001u, png.c_str())->error, invalid);
    // A well-formed absolute path whose folder does not exist is not an argument error but a
    // failed write, so it gives Failed.
    EXPECT_EQ(editor.call(kSeam, "Screenshot", "us", hwnd, (m_dir / "missing" / "x.png").c_str())->error,
              "org.freedesktop.DBus.Error.Failed");
    // Both windows() calls go through seam(), which expects no error, so this line checks that the
    // editor still answers after the refused calls; the size comparison itself only carries the
    // message.
    EXPECT_EQ(editor.windows().size(), editor.windows().size()) << "still serving";
}

// A menu item by its caption in a Menu() answer.
json menuItem(const json& items, const std::string& text) {
    // The first item with the caption wins; items without a text field compare as an empty
    // caption.
    for (const json& item : items)
        if (item.value("text", "") == text) return item;
    // A missing caption is recorded as a failure, but the test continues with an empty object.
    ADD_FAILURE() << "no item " << text << " in " << items.dump();
    return json::object();
}

TEST_F(Seam, TableWindowsAndMenusFollowTheBusEdits) {
    Editor editor(true, m_dir / "app.rc");
    // The two Adds become rows 00001 and 00002; the list below shows the second one's TAB as an
    // escape.
    ASSERT_EQ(editor.call(kRc, "Add", "is", 0, "Hello")->error, "");
    ASSERT_EQ(editor.call(kRc, "Add", "is", 0, "Tab\there")->error, "");
    const json table = editor.window("TramlexTableWindow", "{Default} Resources");
    ASSERT_FALSE(table.is_null()) << editor.windows().dump();
    EXPECT_EQ(table["active"], true);
    json list;
    // The last ListBox in the tree that has any items is taken as the table's list.
    for (const json& w : editor.windows())
        if (w["class"] == "ListBox" && !w["items"].empty()) list = w;
    ASSERT_FALSE(list.is_null());
    // The list shows control characters as escapes.
    EXPECT_EQ(list["items"], json({"00001\tHello", "00002\tTab\\there"}));

    // A new language made by a client: its window, its copied rows, and the menus that follow it.
    auto set = editor.call("org.freedesktop.DBus.Properties", "Set", "ssv", kRc, "Language", "s", "France");
    // Language was set through Properties to a name that had no table, so the editor makes a new
    // table and window for it and activates that window.
    ASSERT_EQ(set->error, "") << set->text;
    const json france = editor.window("TramlexTableWindow", "{France} Resources");
    ASSERT_FALSE(france.is_null());
    EXPECT_EQ(france["active"], true);
    EXPECT_EQ(editor.window("TramlexTableWindow", "{Default} Resources")["active"], false);

    // Menu takes the main window's handle and answers with the menu bar as JSON: items with text
    // and enabled, and popups with their own items.
    const std::uint32_t main = editor.window("TramlexMainWindow")["hwnd"];
    auto menu = editor.seam("Menu", "u", main);
    const json bar = json::parse(menu->string());
    const json file = menuItem(bar, "&File")["items"];
    EXPECT_EQ(menuItem(file, "&Save...")["enabled"], true) << "the project has unsaved edits";
    const json edit = menuItem(bar, "&Edit")["items"];
    EXPECT_EQ(menuItem(edit, "&Remove France")["enabled"], true);
    const json languages = menuItem(edit, "&New Lang.")["items"];
    EXPECT_EQ(menuItem(languages, "&Default...")["enabled"], false) << "one default table at most";
    EXPECT_EQ(menuItem(languages, "&No Translate")["enabled"], true);
}

TEST_F(Seam, TheAboutBoxThroughTheMenuKeys) {
    Editor editor(true, m_dir / "app.rc");
    editor.key('H', kAlt);  // the Help menu opens; the call returns with it open
    editor.key('A');        // About: returns once the box waits
    // "#32770" is the dialog class the editor's dialogs carry, the same name the Windows API uses.
    const json about = editor.window("#32770", "About Tramlex");
    ASSERT_FALSE(about.is_null()) << editor.windows().dump();
    bool versionShown = false;
    // Any child whose text is the version line counts; if none does, the dump below lists the
    // children.
    for (const json& item : editor.childrenOf(about["hwnd"])) versionShown |= item["text"] == "Tramlex Version 1.00.00.00";
    EXPECT_TRUE(versionShown) << editor.childrenOf(about["hwnd"]).dump();
    // Enter closes the box, so it is gone from the tree afterwards.
    editor.key(plat::VK_RETURN);
    EXPECT_TRUE(editor.window("#32770", "About Tramlex").is_null());
}

// A row edited by hand: select it in the list, retype the editing box, press Update.
TEST_F(Seam, ARowEditedInTheTableWindowReachesTheClients) {
    Editor editor(true, m_dir / "app.rc");
    ASSERT_EQ(editor.call(kRc, "Add", "is", 0, "Hello")->error, "");
    ASSERT_EQ(editor.call(kRc, "Add", "is", 0, "World")->error, "");
    const std::uint32_t table = editor.window("TramlexTableWindow", "{Default} Resources")["hwnd"];
    // Each one is the last window in the tree that matches: the table's list, an editing box that
    // holds text, and the Update button.
    json list, box, update;
    for (const json& w : editor.windows()) {
        if (w["class"] == "ListBox" && !w["items"].empty()) list = w;
        // The EDIT with non-empty text is taken as the editing box; after the two Adds it shows
        // the last added row.
        if (w["class"] == "EDIT" && !w["text"].get<std::string>().empty()) box = w;
        if (w["class"] == "BUTTON" && w["text"] == "&Update") update = w;
    }
    ASSERT_FALSE(list.is_null() || box.is_null() || update.is_null()) << editor.windows().dump();
    EXPECT_EQ(box["text"], "World") << "the editing box shows the selected row";

    // The point (10, 4) lies in the first row, near the list's top-left corner, so this selects
    // row 00001.
    editor.seam("Mouse", "usii", list["hwnd"].get<std::uint32_t>(), "click", 10, 4);
    EXPECT_EQ(editor.window("EDIT", "Hello").is_null(), false) << "selecting the first row fills the box";
    editor.click(box);
    // Home and End with these modifier masks mark the box's whole text, so the typed text replaces
    // it, as the Fetch below shows.
    editor.key(plat::VK_HOME, 2);
    editor.key(plat::VK_END, 2 | 1);
    // Type sends UTF-8 text; \xc3\xa9 is é.
    editor.seam("Type", "s", "Hola, caf\xc3\xa9");
    editor.click(update);

    // Fetching row 1 through the RC interface shows that the hand edit reached the project, not
    // only the window.
    auto fetched = editor.call(kRc, "Fetch", "i", 1);
    ASSERT_EQ(fetched->error, "");
    EXPECT_EQ(fetched->string(), "Hola, caf\xc3\xa9");
    for (const json& w : editor.windows())
        if (w["hwnd"] == list["hwnd"]) {
            EXPECT_EQ(w["items"], json({"00001\tHola, caf\xc3\xa9", "00002\tWorld"}));
        }
    // The same handle means the table window was updated in place, not made anew.
    EXPECT_EQ(editor.window("TramlexTableWindow", "{Default} Resources")["hwnd"], table);
}

// Edit > New Lang. > Other Lang... by the menu keys (Alt+E opens Edit, not the "Set D&efault" button),
// then a double click on the first country of Select Country.
TEST_F(Seam, ADoubleClickInSelectCountryMakesTheLanguage) {
    Editor editor(true, m_dir / "app.rc");
    ASSERT_EQ(editor.call(kRc, "Add", "is", 0, "Hello")->error, "");
    // Alt+E opens Edit, then N and O walk to New Lang. and Other Lang... by their access keys.
    editor.key('E', kAlt);
    editor.key('N');
    editor.key('O');
    const json dialog = editor.window("#32770", "Select Country");
    ASSERT_FALSE(dialog.is_null()) << editor.windows().dump();
    json list;
    for (const json& item : editor.childrenOf(dialog["hwnd"]))
        if (item.contains("items")) list = item;
    ASSERT_FALSE(list.is_null());
    ASSERT_FALSE(list["items"].empty());
    const std::string first = list["items"][0];
    // A double click on the first row both picks the country and closes the dialog; no OK press is
    // needed.
    editor.seam("Mouse", "usii", list["hwnd"].get<std::uint32_t>(), "dblclick", 10, 4);
    EXPECT_TRUE(editor.window("#32770", "Select Country").is_null());
    // The new table's caption is the chosen name in braces, followed by " Resources".
    const json table = editor.window("TramlexTableWindow", "{" + first + "} Resources");
    ASSERT_FALSE(table.is_null()) << editor.windows().dump();
    EXPECT_EQ(table["active"], true);
    auto fetched = editor.call(kRc, "Fetch", "i", 1);
    ASSERT_EQ(fetched->error, "");
    // The new language copies the existing rows, with <TRNS> in front of each text.
    EXPECT_EQ(fetched->string(), "<TRNS>Hello");
}

// The question about unsaved edits is a real window: its text and buttons are windows, keys and clicks
// answer it, and each input call returns once the editor waits again (in a modal loop or the main one).
TEST_F(Seam, ExitAsksSavesThroughSaveAsAndWritesTheWritersBytes) {
    const fs::path rc = m_dir / "app.rc";
    Editor editor(true, rc);
    // The text holds quotes, so the saved file must show them escaped.
    ASSERT_EQ(editor.call(kRc, "Add", "is", 0, "Hello \"world\"")->error, "");
    // What the writer makes of this project, through the bus, in another folder.
    fs::create_directories(m_dir / "bus");
    // SaveRC through the bus writes the reference file in a separate folder; the file names the
    // header written beside it.
    ASSERT_EQ(editor.call(kRc, "SaveRC", "s", (m_dir / "bus" / "saved.rc").c_str())->error, "");
    // The SaveRC left nothing unsaved, so Update of row 1 with the same text makes the project
    // dirty again; without it, Exit would not ask.
    ASSERT_EQ(editor.call(kRc, "Update", "is", 1, "Hello \"world\"")->error, "") << "dirty again";

    // Alt+F4 (VK_F1 + 3) asks the main window to exit; with unsaved edits, the call returns while
    // the question box waits.
    editor.key(plat::VK_F1 + 3, kAlt);
    const json box = editor.window("#32770", "Tramlex");
    ASSERT_FALSE(box.is_null()) << editor.windows().dump();
    const json items = editor.childrenOf(box["hwnd"]);
    // The box has exactly four children in tree order: the message text, then Yes, No and Cancel.
    ASSERT_EQ(items.size(), 4u) << items.dump();
    EXPECT_EQ(items[0]["class"], "STATIC");
    EXPECT_EQ(items[0]["text"], "File has Changed.  Save Now!");
    EXPECT_EQ(items[1]["text"], "&Yes");
    EXPECT_EQ(items[1]["focus"], true);
    EXPECT_EQ(items[2]["text"], "&No");
    EXPECT_EQ(items[3]["text"], "Cancel");
    // The main window is disabled while the box is up.
    EXPECT_EQ(editor.window("TramlexMainWindow")["enabled"], false);

    // Cancel keeps the editor and the edits.
    editor.click(items[3]);
    // click() aimed at the middle of the Cancel button; the box must be gone and the main window
    // enabled again.
    EXPECT_TRUE(editor.window("#32770", "Tramlex").is_null());
    EXPECT_EQ(editor.window("TramlexMainWindow")["enabled"], true);

    // The bus is served while the box waits: a client's question is answered meanwhile.
    editor.key(plat::VK_F1 + 3, kAlt);
    ASSERT_FALSE(editor.window("#32770", "Tramlex").is_null());
    // This Fetch is answered while the question box is still waiting.
    auto fetched = editor.call(kRc, "Fetch", "i", 1);
    ASSERT_EQ(fetched->error, "");
    EXPECT_EQ(fetched->string(), "Hello \"world\"");

    // Yes (the default button) goes through Save As even though the project has a name; the name field
    // has the focus with the preset name selected, so typing replaces it.
    editor.key(plat::VK_RETURN);
    // Enter pressed Yes, the focused default button, which leads to the Save File... dialog.
    const json saveAs = editor.window("#32770", "Save File...");
    ASSERT_FALSE(saveAs.is_null()) << editor.windows().dump();
    json name;
    // The child that has the focus is the name field.
    for (const json& item : editor.childrenOf(saveAs["hwnd"]))
        if (item["focus"] == true) name = item;
    ASSERT_FALSE(name.is_null());
    EXPECT_EQ(name["class"], "EDIT");
    const fs::path saved = m_dir / "saved.rc";
    // Typing replaces the preset name because that name is selected; the full path decides where
    // the file goes.
    editor.seam("Type", "s", saved.c_str());
    editor.key(plat::VK_RETURN);
    // Enter saves; the editor then ends on its own after its last window closes, and exited()
    // reaps it and keeps its status.
    ASSERT_TRUE(editor.exited(std::chrono::seconds(20))) << editor.windows().dump();
    EXPECT_TRUE(WIFEXITED(editor.status()) && WEXITSTATUS(editor.status()) == 0);
    // The project's first name, app.rc, was never written: the file exists only under the typed
    // name.
    EXPECT_FALSE(fs::exists(rc)) << "saved under the typed name only";

    std::string expected = readFile(m_dir / "bus" / "saved.rc");
    // The two files differ only in the header each names beside itself.
    const std::string busHeader = (m_dir / "bus" / "saved.H").string();
    // The bus copy names its header by the full path beside it. Putting the path beside the typed
    // file in its place gives the bytes that the exit save must produce.
    const std::size_t at = expected.find(busHeader);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, busHeader.size(), (m_dir / "saved.H").string());
    EXPECT_EQ(readFile(saved), expected);
    // The written row line: a TAB, the symbol plus the number, a TAB, the quoted text with its
    // quotes escaped by backslashes, and CR LF.
    EXPECT_NE(expected.find("\tIDS_DEFAULT + 00001\t\"Hello \\\"world\\\"\"\r\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_dir / "saved.H"));
}

}  // namespace
