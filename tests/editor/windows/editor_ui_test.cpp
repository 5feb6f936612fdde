// The editor's windows driven in process on the headless back end: the table windows showing the
// project, the menus, the buttons, the dialogs with their texts, the file commands and their mends,
// the command form and the keyboard.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/automation/rc_interface.h"
#include "editor/windows/dialogs.h"
#include "editor/windows/editor_ui.h"
#include "editor/windows/help.h"
#include "editor/windows/rc_printer.h"
#include "editor/model/rc_error.h"
#include "editor/windows/save_prompt.h"
#include "platform/sys/print_settings.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal_answer.h"
#include "platform/ui/window.h"
#include "tests/editor/model/temp_dir.h"

namespace tramlex {
namespace {

using plat::ModalAnswer;
using plat::ModalRequest;

// What a person answers, in order; every request is kept to look at.
class Person {
public:
    using Reply = std::function<std::optional<ModalAnswer>(const ModalRequest&)>;
    // Installs itself as the platform's modal handler and keeps the one it replaces. Every modal
    // request is first recorded in seen, then answered by the oldest queued reply. With no reply
    // queued, the handler answers nullopt, the same result the tests return when they have driven
    // a dialog themselves or cancelled it.
    Person() {
        m_previous = plat::setModalHandler([this](const ModalRequest& request) -> std::optional<ModalAnswer> {
            seen.push_back(request);
            if (m_replies.empty()) return std::nullopt;
            Reply reply = std::move(m_replies.front());
            m_replies.pop_front();
            return reply(request);
        });
    }
    // Puts the previous handler back, so Persons must end in the reverse order of their creation;
    // each test keeps one for its scope.
    ~Person() { plat::setModalHandler(m_previous); }
    void will(Reply reply) { m_replies.push_back(std::move(reply)); }
    // Queues an answer that presses the button with this caption and hands back the given field
    // values, whatever the request was.
    void press(std::string caption, std::map<std::string, plat::ModalValue> values = {}) {
        will([caption, values](const ModalRequest&) {
            ModalAnswer answer;
            answer.caption = caption;
            answer.values = values;
            return answer;
        });
    }
    // True once every queued reply has been used; a test that expected a dialog fails here if the
    // dialog never came.
    bool satisfied() const { return m_replies.empty(); }
    std::vector<ModalRequest> seen;

private:
    std::deque<Reply> m_replies;
    plat::ModalHandler m_previous;
};

// Builds a WM_KEYDOWN aimed at the focused window, the form isDialogMessage needs in order to act
// on Enter or Escape inside a dialog.
plat::MSG keyDown(plat::UINT vk) {
    plat::MSG msg{};
    msg.hwnd = plat::getFocus();
    msg.message = plat::WM_KEYDOWN;
    msg.wParam = vk;
    return msg;
}

std::string itemOf(plat::HWND list, int index) {
    const auto length = plat::sendMessage(list, plat::LB_GETTEXTLEN, static_cast<plat::WPARAM>(index));
    if (length < 0) return "<none>";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    plat::sendMessage(list, plat::LB_GETTEXT, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// All items in list order, for comparison with the expected rows.
std::vector<std::string> itemsOf(plat::HWND list) {
    std::vector<std::string> items;
    const auto count = plat::sendMessage(list, plat::LB_GETCOUNT);
    for (int i = 0; i < count; ++i) items.push_back(itemOf(list, i));
    return items;
}

class EditorUiTest : public ::testing::Test {
protected:
    // Every test starts from a language list of three names, in the order ENGLISH, FRENCH, GERMAN;
    // the Select Country tests pick by index in it. Stale messages are drained before the UI is
    // built, and the editor state is marked visible and notify() is called only after the UI
    // exists.
    void SetUp() override {
        test::writeFile(m_dir.file("winnls.dat"), "ENGLISH\r\nFRENCH\r\nGERMAN\r\n");
        m_project.loadLanguageList(m_dir.file("winnls.dat"));
        drain();
        m_ui = std::make_unique<EditorUi>(m_project, m_state, m_dir.path().string());
        m_state.visible = true;
        m_state.notify();
    }
    void TearDown() override {
        // The UI is destroyed first, so the messages its windows leave while closing are drained
        // too.
        m_ui.reset();
        drain();
    }
    // Windows closed without a loop of their own leave messages behind; every test starts afresh.
    static void drain() {
        plat::MSG msg;
        // Removes every queued message without dispatching it.
        while (plat::peekMessage(msg, 0, 0, 0, plat::PM_REMOVE)) {
        }
    }
    // The program's loop, for as long as there is something to do.
    void pump() {
        // Runs messages as the program's loop would, until the queue is empty. WM_QUIT is skipped
        // rather than ending the pump, so a test that closes windows can go on. preTranslate sees
        // each message first, and a true result means the editor consumed it.
        plat::MSG msg;
        while (plat::peekMessage(msg, 0, 0, 0, plat::PM_REMOVE)) {
            if (msg.message == plat::WM_QUIT) continue;
            if (m_ui->preTranslate(msg)) continue;
            plat::translateMessage(msg);
            plat::dispatchMessage(msg);
        }
    }
    plat::HWND frame() { return m_ui->mainWindow().hwnd(); }
    // Asks the MDI client which child is active; the answer is 0 when none is.
    plat::HWND activeChild() {
        return static_cast<plat::HWND>(plat::sendMessage(m_ui->mainWindow().client(), plat::WM_MDIGETACTIVE));
    }
    TableWindow& window(std::size_t i) { return *m_ui->tableWindows().at(i); }
    void click(plat::HWND button) { plat::sendMessage(button, plat::BM_CLICK); }
    // A client's calls, served as the bus is.
    template <class F>
    void asClient(F&& f) {
        // Runs f inside the editor's client-serving frame, where bus calls run; the lambda returns
        // 0 only because servingClients wants a result. The tests use it to tell a client's change
        // from a user's; for example, questions raised inside it take the unattended answer.
        m_ui->servingClients([&] {
            f();
            return 0;
        });
    }
    // Sends WM_INITMENUPOPUP for a popup, which is when the menu states are computed; enabled() is
    // read only after this.
    void openMenu(plat::HMENU popup) { plat::sendMessage(frame(), plat::WM_INITMENUPOPUP, popup); }
    // An item counts as enabled when its MF_GRAYED bit is clear.
    bool enabled(plat::HMENU menu, unsigned id) { return (plat::getMenuState(menu, id, plat::MF_BYCOMMAND) & plat::MF_GRAYED) == 0; }

    test::TempDir m_dir;
    RcProject m_project;
    EditorWindow m_state;
    // The bus-facing interface, built on the same project and state as the UI, so its calls change
    // what the windows show.
    RCInterface m_client{m_project, m_state};
    std::unique_ptr<EditorUi> m_ui;
};

// ---- The table windows show the project ----------------------------------------------------------

TEST_F(EditorUiTest, TableWindowsFollowTheProjectWhoeverChangesIt) {
    Person person;
    const std::string path = m_dir.file("app.rc");
    // Two string tables, DEFAULT and FRENCH; the default text holds \t and \n escapes as they are
    // written in an RC file.
    test::writeFile(path,
                    "STRINGTABLE\r\nLANGUAGE CTRY_DEFAULT, 0\r\nBEGIN\r\n\tIDS_DEFAULT + 00001\t\"Hello\\tthere\\n\"\r\nEND\r\n"
                    "STRINGTABLE\r\nLANGUAGE CTRY_FRENCH, 0\r\nBEGIN\r\n\tIDS_FRENCH + 00001\t\"Bonjour\"\r\nEND\r\n");
    std::string name = path;
    // The file is opened through the client path, not the menu, so no dialog is involved; the test
    // ends by checking that none was asked.
    asClient([&] { m_client.openRC(name); });

    // One window per table, each captioned with its language in braces.
    ASSERT_EQ(m_ui->tableWindows().size(), 2u);
    EXPECT_EQ(plat::getWindowText(window(0).hwnd()), "{DEFAULT} Resources");
    EXPECT_EQ(plat::getWindowText(window(1).hwnd()), "{FRENCH} Resources");
    EXPECT_EQ(plat::getClassName(window(0).list()), "ListBox");
    EXPECT_EQ(plat::getDlgItemText(window(0).panel(), TableWindow::kHeadingNumberId), "RC Num");
    EXPECT_EQ(plat::getDlgItemText(window(0).panel(), TableWindow::kHeadingSettingId), "Setting");
    std::vector<std::string> captions;
    // The five buttons are indexed 0 to 4; the tests use button(1) for Cut, button(2) for Insert,
    // button(3) for Update and button(4) for Set Default.
    for (int i = 0; i < 5; ++i) captions.push_back(plat::getWindowText(window(0).button(i)));
    EXPECT_EQ(captions, (std::vector<std::string>{"&Add", "&Cut", "&Insert", "&Update", "Set D&efault"}));
    // Control characters show as escapes; the row itself keeps them.
    EXPECT_EQ(itemsOf(window(0).list()), (std::vector<std::string>{"00001\tHello\\tthere\\n"}));
    EXPECT_EQ(activeChild(), window(1).hwnd());  // the last table read is the one shown in front

    // A client's Add with text: every table gets the row, the new row is selected and Text1 shows its text.
    std::int32_t number = 0;
    std::string text = "Au revoir";
    // Add with number 0 takes the next free number, here 2, and writes it back through the
    // reference. The active French table gets the text, and the other table gets <NEW>.
    asClient([&] { m_client.add(number, text); });
    EXPECT_EQ(number, 2);
    EXPECT_EQ(itemsOf(window(1).list()), (std::vector<std::string>{"00001\tBonjour", "00002\tAu revoir"}));
    EXPECT_EQ(itemsOf(window(0).list()), (std::vector<std::string>{"00001\tHello\\tthere\\n", "00002\t<NEW>"}));
    EXPECT_EQ(plat::sendMessage(window(1).list(), plat::LB_GETCURSEL), 1);
    EXPECT_EQ(plat::getWindowText(window(1).text()), "Au revoir");
    // Update of the selected row by the user then stores the client's text, not "<NEW>".
    click(window(1).button(3));
    // button(3), Update, stored what Text1 held, which was the client's text.
    EXPECT_EQ(m_project.tables()[1].rows()[1].text(), "Au revoir");

    // The user activating a window makes its table the active one, which clients then read.
    plat::sendMessage(m_ui->mainWindow().client(), plat::WM_MDIACTIVATE, window(0).hwnd());
    // WM_MDIACTIVATE is sent as a user's activation would send it.
    EXPECT_EQ(m_project.activeIndex(), 0);
    EXPECT_EQ(m_client.language(), "DEFAULT");
    // A client's Language put activates the table's window.
    asClient([&] { m_client.setLanguage("french"); });
    // The language name is matched regardless of case: "french" activates the FRENCH window and
    // makes no new table.
    EXPECT_EQ(activeChild(), window(1).hwnd());
    // A new language gets its window, after the others.
    asClient([&] { m_client.setLanguage("GERMAN"); });
    // GERMAN is in the language list but had no table, so one is made. Its rows copy the default
    // table's rows with <TRNS> in front, the <NEW> row included.
    ASSERT_EQ(m_ui->tableWindows().size(), 3u);
    EXPECT_EQ(activeChild(), window(2).hwnd());
    EXPECT_EQ(itemsOf(window(2).list()), (std::vector<std::string>{"00001\t<TRNS>Hello\\tthere\\n", "00002\t<TRNS><NEW>"}));
    // Nothing in this test went through a modal request.
    EXPECT_TRUE(person.seen.empty());
}

TEST_F(EditorUiTest, SelectingTypingAndTheButtonsEditTheActiveTable) {
    Person person;
    // In an empty project, kLangDefault makes the default table and its window.
    m_ui->command(menu_id::kLangDefault);
    ASSERT_EQ(m_ui->tableWindows().size(), 1u);
    TableWindow& w = window(0);
    for (int i = 0; i < 3; ++i) click(w.button(0));  // Add, three times
    EXPECT_EQ(itemsOf(w.list()), (std::vector<std::string>{"00001\t<NEW>", "00002\t<NEW>", "00003\t<NEW>"}));
    EXPECT_EQ(plat::getWindowText(w.text()), "<NEW>");

    // Choosing a row puts its text in Text1; typing there and Update stores it, line breaks and TABs kept.
    plat::sendMessage(w.list(), plat::LB_SETCURSEL, 0);
    // LB_SETCURSEL only moves the list's selection; the LBN_SELCHANGE sent to the panel is what
    // puts the row's text into Text1. Every selection in these tests uses the same pair of
    // messages.
    plat::sendMessage(w.panel(), plat::WM_COMMAND, plat::MAKELONG(TableWindow::kListId, plat::LBN_SELCHANGE),
                      static_cast<plat::LPARAM>(w.list()));
    // CR LF and TAB are stored as typed; only the list shows them escaped.
    plat::setWindowText(w.text(), "one\r\ntwo\tthree");
    click(w.button(3));
    EXPECT_EQ(m_project.tables()[0].rows()[0].text(), "one\r\ntwo\tthree");
    EXPECT_EQ(itemOf(w.list(), 0), "00001\tone\\r\\ntwo\\tthree");

    // Insert after row 1 would take 2, which is in use: the user is asked, and No changes nothing.
    person.press("No");
    // Row 00001 is selected, so Insert wants 00002, which exists. The user gets the project's
    // reindex question, and No leaves three rows.
    click(w.button(2));
    ASSERT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(person.seen[0].text, RcProject::kReindexQuestion);
    EXPECT_EQ(m_project.tables()[0].rows().size(), 3u);
    // Cut the selected row; then Insert after the last row takes a free number, selects it, focuses Text1.
    click(w.button(1));
    // Cut removed the selected row, 00001.
    EXPECT_EQ(itemsOf(w.list()), (std::vector<std::string>{"00002\t<NEW>", "00003\t<NEW>"}));
    // Index 1 is now 00003, the last row, so Insert after it takes 00004.
    plat::sendMessage(w.list(), plat::LB_SETCURSEL, 1);
    plat::sendMessage(w.panel(), plat::WM_COMMAND, plat::MAKELONG(TableWindow::kListId, plat::LBN_SELCHANGE),
                      static_cast<plat::LPARAM>(w.list()));
    click(w.button(2));
    EXPECT_EQ(itemsOf(w.list()), (std::vector<std::string>{"00002\t<NEW>", "00003\t<NEW>", "00004\t<NEW>"}));
    EXPECT_EQ(plat::sendMessage(w.list(), plat::LB_GETCURSEL), 2);
    EXPECT_EQ(plat::getFocus(), w.text());

    // Set Default in the default table finds its own text; in another language without the row it says so.
    person.seen.clear();
    // FRENCH gets a table; show() builds its window.
    m_project.newLanguage(LanguageKind::Named, "FRENCH");
    m_ui->show();
    // The row 00009 is pushed straight into the French table, so the default table has no row with
    // that number; show() then brings the windows up to date.
    asClient([&] { m_project.editCommand(EditMode::Delete, "3", {}); });
    m_project.tables()[1].rows().push_back(RcEntry::make("00009", "x"));
    m_ui->show();
    TableWindow& french = window(1);
    // Per the expectation below, the third French row has no match in the default table.
    plat::sendMessage(french.list(), plat::LB_SETCURSEL, 2);
    plat::sendMessage(french.panel(), plat::WM_COMMAND, plat::MAKELONG(TableWindow::kListId, plat::LBN_SELCHANGE),
                      static_cast<plat::LPARAM>(french.list()));
    // button(4), Set Default, answers with a message box captioned with the program's name.
    click(french.button(4));
    ASSERT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(person.seen[0].text, "No matching resource under the Default Table");
    EXPECT_EQ(person.seen[0].caption, "Tramlex");
}

// The list changes only where the rows did; whatever the change, it ends up showing every row.
TEST_F(EditorUiTest, TheListMatchesTheRowsAfterEveryKindOfChange) {
    m_ui->command(menu_id::kLangDefault);
    std::vector<std::function<void()>> changes;
    // Forty adds make rows 00001 to 00040, so every number that the later steps name exists.
    for (int i = 0; i < 40; ++i) changes.push_back([&, i] { m_project.editCommand(EditMode::Add, {}, "row " + std::to_string(i)); });
    changes.push_back([&] { m_project.editCommand(EditMode::Update, "20", "changed"); });
    changes.push_back([&] { m_project.editCommand(EditMode::Delete, "5", {}); });
    changes.push_back([&] { m_project.editCommand(EditMode::Delete, "40", {}); });
    changes.push_back([&] { m_project.editCommand(EditMode::Delete, "1", {}); });
    changes.push_back([&] {
        // Insert goes after the row selected by index 10.
        m_project.tables()[0].select(10);
        m_project.editCommand(EditMode::Insert, {}, {});
    });
    // Erase and clear reach the rows directly, past editCommand; the list must match even then,
    // once the client call has returned.
    changes.push_back([&] { m_project.tables()[0].rows().erase(m_project.tables()[0].rows().begin() + 3, m_project.tables()[0].rows().begin() + 30); });
    changes.push_back([&] { m_project.tables()[0].rows().clear(); });
    for (std::size_t step = 0; step < changes.size(); ++step) {
        asClient(changes[step]);
        std::vector<std::string> expected;
        // The expected items are built with the same itemText the window uses, so the check is
        // about which rows show, not how they are escaped.
        for (const RcEntry& row : m_project.tables()[0].rows()) expected.push_back(TableWindow::itemText(row));
        ASSERT_EQ(itemsOf(window(0).list()), expected) << "after change " << step;
    }
}

TEST_F(EditorUiTest, QuestionsInsideAClientsCallTakeTheUnattendedAnswer) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    // Two Adds give rows 00001 and 00002.
    click(window(0).button(0));
    click(window(0).button(0));
    // Inserting a number in use from a client: not asked, answered No.
    asClient([&] { EXPECT_EQ(m_project.editCommand(EditMode::Insert, "1", {}), ""); });
    // Inside a client's call, the reindex question took the unattended answer No: nothing was
    // asked, Insert returned an empty string and no row was added.
    EXPECT_TRUE(person.seen.empty());
    EXPECT_EQ(m_project.tables()[0].rows().size(), 2u);
    // The same from the user is asked; Yes reindexes.
    person.press("Yes");
    plat::sendMessage(window(0).list(), plat::LB_SETCURSEL, 0);
    plat::sendMessage(window(0).panel(), plat::WM_COMMAND, plat::MAKELONG(TableWindow::kListId, plat::LBN_SELCHANGE),
                      static_cast<plat::LPARAM>(window(0).list()));
    // From the user, Insert after row 00001 asks, and Yes reindexes so that the new row fits,
    // giving rows 00001 to 00003.
    click(window(0).button(2));
    EXPECT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(itemsOf(window(0).list()), (std::vector<std::string>{"00001\t<NEW>", "00002\t<NEW>", "00003\t<NEW>"}));
}

// A client served while the user's dialog is up changes the windows behind it, not the keyboard.
TEST_F(EditorUiTest, AClientServedDuringADialogLeavesTheKeyboardInTheDialog) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    // Runs while the About box waits. The focus is inside the dialog; a client then makes GERMAN
    // and switches back to DEFAULT behind it. The windows must change to two tables while the
    // focus stays where it was.
    person.will([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        const plat::HWND focus = plat::getFocus();
        EXPECT_EQ(plat::getAncestorTopLevel(focus), r.dialog);
        asClient([&] {
            m_client.setLanguage("GERMAN");
            m_client.setLanguage("DEFAULT");
        });
        EXPECT_EQ(m_ui->tableWindows().size(), 2u);
        EXPECT_EQ(plat::getFocus(), focus);
        return std::nullopt;
    });
    // About returns after the reply above; DEFAULT, the table the client activated last, is the
    // active window.
    m_ui->command(menu_id::kAbout);
    EXPECT_TRUE(person.satisfied());
    EXPECT_EQ(activeChild(), window(0).hwnd());

    // A Terminate while the user's question is up ends the editor; the user's command finds no window
    // left and does nothing more.
    m_project.editCommand(EditMode::Add, {}, "unsaved");
    // An unsaved edit makes New ask. The reply is Yes, but it comes after the client's Terminate,
    // so the editor has already closed: no Save As request follows, and fileNew reports failure.
    person.will([&](const ModalRequest&) -> std::optional<ModalAnswer> {
        asClient([&] { m_client.terminate(); });
        ModalAnswer answer;
        answer.caption = "Yes";
        return answer;
    });
    person.seen.clear();
    EXPECT_FALSE(m_ui->fileNew());
    EXPECT_EQ(person.seen.size(), 1u);  // no Save As dialog after the editor ended
    EXPECT_TRUE(m_state.closed);
    EXPECT_TRUE(m_ui->tableWindows().empty());
}

// ---- Menus ---------------------------------------------------------------------------------------

TEST_F(EditorUiTest, MenuStateIsComputedAsEachMenuOpens) {
    const MenuBar& menu = m_ui->mainWindow().menu();
    EXPECT_EQ(plat::getMenu(frame()), menu.bar());
    std::vector<std::string> bar;
    // Reads the bar's captions by position.
    for (int i = 0; i < plat::getMenuItemCount(menu.bar()); ++i) bar.push_back(plat::getMenuString(menu.bar(), static_cast<plat::UINT>(i), plat::MF_BYPOSITION));
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Options", "&Help"}));
    // The File popup has twelve items and Options has none.
    EXPECT_EQ(plat::getMenuItemCount(menu.file()), 12);
    EXPECT_EQ(plat::getMenuItemCount(menu.options()), 0);

    struct Expect {
        const char* what;
        bool save, newEtc, langDefault, langNoTrans, remove;
        const char* removeCaption;
    };
    // Opens File and Edit as the user would, so their states are recomputed for the current
    // project, then checks each item. Remove's caption names the active table, or reads "Can't
    // Remove Lang" when there is none.
    auto check = [&](const Expect& e) {
        SCOPED_TRACE(e.what);
        openMenu(menu.file());
        openMenu(menu.edit());
        EXPECT_EQ(enabled(menu.file(), menu_id::kSave), e.save);
        for (unsigned id : {menu_id::kNew, menu_id::kSaveAs, menu_id::kCompile, menu_id::kPrint}) {
            EXPECT_EQ(enabled(menu.file(), id), e.newEtc) << id;
        }
        EXPECT_TRUE(enabled(menu.file(), menu_id::kOpen));
        EXPECT_EQ(enabled(menu.lang(), menu_id::kLangDefault), e.langDefault);
        EXPECT_EQ(enabled(menu.lang(), menu_id::kLangNoTrans), e.langNoTrans);
        EXPECT_EQ(enabled(menu.edit(), menu_id::kRemove), e.remove);
        EXPECT_EQ(plat::getMenuString(menu.edit(), menu_id::kRemove, plat::MF_BYCOMMAND), e.removeCaption);
    };
    check({"empty project", false, false, true, true, false, "Can't Remove Lang"});
    m_ui->command(menu_id::kLangDefault);
    check({"a default table", true, true, false, true, true, "&Remove Default"});
    m_ui->command(menu_id::kLangNoTrans);
    check({"both fixed tables", true, true, false, false, true, "&Remove No Trans"});
    std::string path = m_dir.file("m.rc");
    // Saving through the client leaves nothing unsaved, so only Save turns grey.
    asClient([&] { m_client.saveRC(path); });
    check({"saved", false, true, false, false, true, "&Remove No Trans"});
    // The Edit menu never offers a second default table: asking again shows the one there is.
    m_ui->command(menu_id::kLangDefault);
    // kLangDefault with a default table present made no second table; it activated the existing
    // window instead.
    EXPECT_EQ(m_project.tables().size(), 2u);
    EXPECT_EQ(activeChild(), window(0).hwnd());
}

// ---- Removing a language -------------------------------------------------------------------------

TEST_F(EditorUiTest, RemoveAndClosingATableWindowAskFirst) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    m_ui->command(menu_id::kLangNoTrans);
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* answer;
        std::size_t tablesAfter;
    };
    // Each step acts, then answers its one question: No keeps the tables and windows, Yes removes
    // the active one. Ctrl+F4 goes through the headless keyboard and pump(), so it passes
    // preTranslate as in the program.
    const Step steps[] = {
        {"close box, No", [&] { plat::sendMessage(window(1).hwnd(), plat::WM_CLOSE); }, "No", 2},
        {"Ctrl+F4, No",
         [&] {
             plat::headless::keyDown(plat::VK_CONTROL);
             // VK_F1 + 3 is F4.
             plat::headless::keyPress(plat::VK_F1 + 3);
             plat::headless::keyUp(plat::VK_CONTROL);
             pump();
         },
         "No", 2},
        {"Remove, No", [&] { m_ui->command(menu_id::kRemove); }, "No", 2},
        {"Ctrl+F4, Yes",
         [&] {
             plat::headless::keyDown(plat::VK_CONTROL);
             plat::headless::keyPress(plat::VK_F1 + 3);
             plat::headless::keyUp(plat::VK_CONTROL);
             pump();
         },
         "Yes", 1},
        {"Remove, Yes", [&] { m_ui->command(menu_id::kRemove); }, "Yes", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        person.seen.clear();
        person.press(step.answer);
        step.act();
        ASSERT_EQ(person.seen.size(), 1u);
        EXPECT_EQ(person.seen[0].text, "Are you sure you want to permanently remove this language?");
        // A Yes/No box with No as the default button and the stop icon.
        EXPECT_EQ(person.seen[0].type, plat::MB_YESNO | plat::MB_DEFBUTTON2 | plat::MB_ICONSTOP);
        EXPECT_EQ(m_project.tables().size(), step.tablesAfter);
        EXPECT_EQ(m_ui->tableWindows().size(), step.tablesAfter);
    }
    // With every table removed, the MDI client has no active child.
    EXPECT_EQ(activeChild(), 0u);
}

// ---- Dialogs -------------------------------------------------------------------------------------

TEST_F(EditorUiTest, SelectCountryOffersTheListAndOkWithoutASelectionIsCancel) {
    Person person;
    // OK with a selection.
    person.press("OK", {{"List1", plat::ModalValue::ofNumber(1)}});
    // The List1 value 1 is the second name of the SetUp list, FRENCH.
    m_ui->command(menu_id::kLangOther);
    ASSERT_EQ(person.seen.size(), 1u);
    const ModalRequest& request = person.seen[0];
    EXPECT_EQ(request.caption, "Select Country");
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    ASSERT_EQ(request.fields.size(), 3u);
    EXPECT_EQ(request.fields[0].name, "List1");
    EXPECT_EQ(m_project.currentLanguage(), "FRENCH");
    EXPECT_EQ(plat::getWindowText(window(0).hwnd()), "{FRENCH} Resources");

    // OK without a selection, Cancel with one, Escape: nothing new. Enter presses OK (the default).
    person.press("OK");
    person.press("Cancel", {{"List1", plat::ModalValue::ofNumber(2)}});
    // Escape is delivered through isDialogMessage, as the keyboard would deliver it.
    person.will([](const ModalRequest& r) -> std::optional<ModalAnswer> {
        plat::MSG esc = keyDown(plat::VK_ESCAPE);
        plat::isDialogMessage(r.dialog, esc);
        return ModalAnswer{};
    });
    person.will([](const ModalRequest& r) -> std::optional<ModalAnswer> {
        // Item 100 takes LB_SETCURSEL as the country list; index 2 is GERMAN, and Enter presses
        // OK, the default button.
        plat::sendDlgItemMessage(r.dialog, 100, plat::LB_SETCURSEL, 2);
        plat::MSG enter = keyDown(plat::VK_RETURN);
        plat::isDialogMessage(r.dialog, enter);
        return ModalAnswer{};
    });
    // OK without a selection, Cancel and Escape: three commands, and no table is added.
    for (int i = 0; i < 3; ++i) m_ui->command(menu_id::kLangOther);
    EXPECT_EQ(m_project.tables().size(), 1u);
    m_ui->command(menu_id::kLangOther);
    EXPECT_EQ(m_project.tables().size(), 2u);
    EXPECT_EQ(m_project.currentLanguage(), "GERMAN");
}

TEST(MaskedFields, TypedTextBecomesFourTwoDigitGroups) {
    // Typed text splits into at most four groups at points or spaces. Each group keeps up to its
    // first two digits, padded on the left to two, and missing groups become 00. For example,
    // "123.4567" gives 12 and 45, then 00.00. Text with no digits at all gives an empty value.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"  .  .  .  ", ""}, {"01.02.03.04", "01.02.03.04"}, {"1.2", "01.02.00.00"},
        {" 1. 2.  .4", "01.02.00.04"}, {"1 2 3 4", "01.02.03.04"}, {"123.4567", "12.45.00.00"},
        {"1.2.3.4.5", "01.02.03.04"},
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(maskedValue(typed), stored) << '"' << typed << '"';
    // maskedAccepts decides which typed characters the field takes: digits and the point.
    EXPECT_TRUE(maskedAccepts('7'));
    EXPECT_TRUE(maskedAccepts('.'));
    EXPECT_FALSE(maskedAccepts('a'));
    EXPECT_FALSE(maskedAccepts(','));
}

TEST_F(EditorUiTest, RcInfoStoresOnlyWhatTheUserChanged) {
    Person person;
    // A value as read from a file, in a form other than the mask's; left untouched, it must be
    // kept as it is.
    m_project.versionFields()[2].value = "1, 0, 0, 0";  // read from a file in another form
    m_project.versionFields()[0].value = "Quillon";
    person.will([](const ModalRequest& r) -> std::optional<ModalAnswer> {
        EXPECT_EQ(r.caption, "Rc Info");
        EXPECT_EQ(r.buttons, (std::vector<std::string>{"OK", "Cancel"}));
        std::vector<std::string> names;
        for (const auto& f : r.fields) names.push_back(f.name + "=" + f.text);
        // Each field as name=text: a label and a field per version entry, Text1 for text and
        // Masked1 for the two versions, then the OK and Cancel buttons.
        EXPECT_EQ(names, (std::vector<std::string>{
                             "Label1(0)=Company Name", "Text1(0)=Quillon", "Label1(1)=File Description", "Text1(1)=",
                             "Label1(2)=File Version", "Masked1(0)=1, 0, 0, 0", "Label1(3)=Internal Name", "Text1(3)=",
                             "Label1(4)=Legal Copyright", "Text1(4)=", "Label1(5)=Original Filename", "Text1(5)=",
                             "Label1(6)=Product Name", "Text1(6)=", "Label1(7)=Product Version", "Masked1(1)=",
                             "OK=OK", "Cancel=Cancel"}));
        // The labels are read-only texts, not fields.
        EXPECT_EQ(r.fields[0].className, "STATIC");
        // Typing into a masked field takes digits and points only.
        const plat::HWND masked = plat::getDlgItem(r.dialog, 307);
        // Control 307 receives the typed characters; the letter is dropped, and the "2.5" it keeps
        // ends up as Product Version 02.05.00.00.
        plat::setFocus(masked);
        for (char c : std::string("2a.5")) plat::sendMessage(masked, plat::WM_CHAR, static_cast<plat::WPARAM>(c));
        EXPECT_EQ(plat::getWindowText(masked), "2.5");
        ModalAnswer answer;
        answer.caption = "OK";
        // Only Text1(6) is answered by value; the masked text is taken from the control itself.
        answer.values["Text1(6)"] = plat::ModalValue::ofText("Tramlex");
        return answer;
    });
    m_ui->command(menu_id::kProjectInfo);
    EXPECT_TRUE(person.satisfied());
    const VersionFields& fields = m_project.versionFields();
    EXPECT_EQ(fields[0].value, "Quillon");
    EXPECT_EQ(fields[2].value, "1, 0, 0, 0");     // untouched: kept as read
    EXPECT_EQ(fields[6].value, "Tramlex");
    EXPECT_EQ(fields[7].value, "02.05.00.00");    // typed: brought to form
    EXPECT_TRUE(m_project.dirty());               // a changed value is an edit to save

    // Cancel, and Escape, store nothing.
    person.press("Cancel", {{"Text1(0)", plat::ModalValue::ofText("Other")}});
    // Cancel with a changed value, then Escape after typing into control 300: neither stores
    // anything.
    person.will([](const ModalRequest& r) -> std::optional<ModalAnswer> {
        plat::setDlgItemText(r.dialog, 300, "Other");
        plat::MSG esc = keyDown(plat::VK_ESCAPE);
        plat::isDialogMessage(r.dialog, esc);
        return ModalAnswer{};
    });
    m_ui->command(menu_id::kProjectInfo);
    m_ui->command(menu_id::kProjectInfo);
    EXPECT_TRUE(person.satisfied());
    EXPECT_EQ(fields[0].value, "Quillon");
}

TEST(Help, TheGuideLiesBesideTheProgramAndOpensOnlyOnADisplay) {
    // The guide's path is the program's folder plus TRAMLEX.html, with or without a trailing
    // slash.
    EXPECT_EQ(helpFilePath("/opt/q/bin"), "/opt/q/bin/TRAMLEX.html");
    EXPECT_EQ(helpFilePath("/opt/q/bin/"), "/opt/q/bin/TRAMLEX.html");
    ::setenv("QUILLON_BACKEND", "headless", 1);
    std::string error;
    // The headless back end has no display, so opening help fails and says why in error.
    EXPECT_FALSE(onDisplay());
    EXPECT_FALSE(openHelp("/nonexistent/TRAMLEX.html", error));
    EXPECT_EQ(error, "no display to show help on");
}

TEST_F(EditorUiTest, AboutReadsTheVersionAndClosesOnEnter) {
    Person person;
    person.will([](const ModalRequest& r) -> std::optional<ModalAnswer> {
        // The static text without an id (-1) holds the version line.
        EXPECT_EQ(plat::getDlgItemText(r.dialog, -1), "Tramlex Version 1.00.00.00");
        plat::MSG enter = keyDown(plat::VK_RETURN);
        plat::isDialogMessage(r.dialog, enter);
        return ModalAnswer{};
    });
    m_ui->command(menu_id::kAbout);
    ASSERT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(person.seen[0].caption, "About Tramlex");
    // Help headless opens nothing and asks nothing.
    m_ui->command(menu_id::kHelpContents);
    // Help Contents on the headless back end adds no modal request.
    EXPECT_EQ(person.seen.size(), 1u);
}

// ---- File commands -------------------------------------------------------------------------------

TEST_F(EditorUiTest, OpenShowsTheDialogPresetAndA1252FileSavesAsUtf8) {
    Person person;
    const std::string path = m_dir.file("old.rc");
    // Code page 1252: "Café" with é as one byte E9, and the euro sign as 80.
    test::writeFile(path, "STRINGTABLE\r\nLANGUAGE CTRY_FRENCH, 0\r\nBEGIN\r\n\tIDS_FRENCH + 00001\t\"Caf\xE9 \x80\"\r\nEND\r\n");
    person.will([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        EXPECT_EQ(r.caption, "Open File...");
        // The name field has the focus with its text selected, and takes a full path.
        const plat::HWND name = plat::getFocus();
        // The focused control is the Name field; the answer fills it with a full path.
        EXPECT_EQ(plat::dialogItemName(name), "Name");
        ModalAnswer answer;
        answer.caption = "OK";
        answer.values["Name"] = plat::ModalValue::ofText(path);
        // The RC Project type lists *.RCP.
        for (const auto& f : r.fields) {
            if (f.name == "Types") {
                EXPECT_EQ(f.text, "RC File (*.RC)");
            }
        }
        return answer;
    });
    EXPECT_TRUE(m_ui->fileOpen());
    EXPECT_EQ(m_project.fileName(), path);
    ASSERT_EQ(m_ui->tableWindows().size(), 1u);
    // The 1252 bytes are read as é and the euro sign and are held as UTF-8.
    EXPECT_EQ(itemsOf(window(0).list()), (std::vector<std::string>{"00001\tCaf\xC3\xA9 \xE2\x82\xAC"}));

    // The next Open starts in the file's folder with its name preset and selected.
    person.will([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        const plat::HWND name = plat::getFocus();
        EXPECT_EQ(plat::getWindowText(name), "old.rc");
        // "*.RC" lists the lower-case file: patterns ignore case.
        EXPECT_EQ(itemsOf(plat::getDlgItem(r.dialog, 101)), (std::vector<std::string>{"old.rc"}));
        // from starts at 9 so that a message which writes nothing fails the check; the range 0 to
        // 6 covers all of "old.rc".
        plat::DWORD from = 9, to = 0;
        plat::sendMessage(name, plat::EM_GETSEL, reinterpret_cast<plat::WPARAM>(&from), reinterpret_cast<plat::LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 6u);
        (void)r;
        return std::nullopt;  // cancelled
    });
    // A cancelled Open returns false and keeps the project's file name.
    EXPECT_FALSE(m_ui->fileOpen());
    ASSERT_EQ(person.seen.size(), 2u);
    EXPECT_EQ(m_project.fileName(), path);

    // Saved as UTF-8, without a mark.
    m_project.editCommand(EditMode::Add, {}, "\xC3\xBC");
    // The Add above holds ü in UTF-8; Save writes to the opened file's path, in UTF-8.
    EXPECT_TRUE(m_ui->fileSave());
    const std::string saved = test::readFile(path);
    EXPECT_NE(saved.find("\"Caf\xC3\xA9 \xE2\x82\xAC\""), std::string::npos);
    EXPECT_NE(saved.find("\"\xC3\xBC\""), std::string::npos);
    // EF BB BF is the UTF-8 byte order mark, and the saved file must not start with it.
    EXPECT_NE(saved.substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(EditorUiTest, AFileTheReaderRefusesIsReportedAndChangesNothing) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    std::string name = m_dir.file("a.rc");
    // Gives the project one row, "kept", and a saved file and name, so a refused open can be seen
    // to change nothing.
    asClient([&] {
        std::int32_t number = 0;
        std::string text = "kept";
        m_client.add(number, text);
        m_client.saveRC(name);
    });
    m_project.setFileName(name);
    const std::string bad = m_dir.file("utf16.rc");
    // FF FE starts a UTF-16 little-endian file, which the reader refuses.
    test::writeFile(bad, std::string("\xFF\xFE" "S\0T\0", 6));
    person.press("OK", {{"Name", plat::ModalValue::ofText(bad)}});
    // The second OK dismisses the box that reports the refusal; that box's text names UTF-16.
    person.press("OK");
    EXPECT_FALSE(m_ui->fileOpen());
    ASSERT_EQ(person.seen.size(), 2u);
    EXPECT_NE(person.seen[1].text.find("UTF-16"), std::string::npos) << person.seen[1].text;
    EXPECT_EQ(m_project.fileName(), name);
    EXPECT_EQ(itemsOf(window(0).list()), (std::vector<std::string>{"00001\tkept"}));
}

TEST_F(EditorUiTest, YesToTheSavePromptThenNoSaveStopsNewOpenAndExit) {
    struct Case {
        const char* what;
        std::function<bool(EditorUi&)> command;
    };
    const Case commands[] = {
        {"New", [](EditorUi& ui) { return ui.fileNew(); }},
        {"Open", [](EditorUi& ui) { return ui.fileOpen(); }},
        {"Exit", [](EditorUi& ui) { return ui.fileExit(); }},
    };
    // New, Open and Exit are each tried twice: once with Save As cancelled, and once with a save
    // into a missing folder that fails and is reported. Either way the command returns false, and
    // the project, its edit and the main window stay as they were.
    for (const Case& c : commands) {
        for (bool failing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (failing ? ": failed save" : ": cancelled save"));
            Person person;
            // Clears the previous round's project, so each case starts with one fresh default
            // table.
            m_project.clear();
            m_ui->command(menu_id::kLangDefault);
            m_project.editCommand(EditMode::Add, {}, "unsaved");
            person.press("Yes");
            if (failing) {
                // The folder named gone does not exist, so the write fails.
                person.press("OK", {{"Name", plat::ModalValue::ofText(m_dir.file("gone/x.rc"))}});
                person.press("OK");  // the box saying why
            } else {
                person.press("Cancel");
            }
            EXPECT_FALSE(c.command(*m_ui));
            EXPECT_TRUE(person.satisfied());
            EXPECT_EQ(person.seen[0].text, "File has Changed.  Save Now!");
            EXPECT_EQ(person.seen[0].caption, "Tramlex");
            EXPECT_EQ(person.seen[1].caption, "Save File...");
            EXPECT_TRUE(m_project.dirty());
            ASSERT_EQ(m_project.tables().size(), 1u);
            EXPECT_EQ(m_project.tables()[0].rows().at(0).text(), "unsaved");
            EXPECT_TRUE(plat::isWindow(frame()));
        }
    }
}

TEST_F(EditorUiTest, ExitWithYesAlwaysAsksForANameAndClosesAfterTheSave) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    std::string first = m_dir.file("first.rc");
    asClient([&] { m_client.saveRC(first); });
    // The project has a name, yet Yes on Exit still opens Save As instead of saving under that
    // name.
    m_project.setFileName(first);
    m_project.editCommand(EditMode::Add, {}, "more");
    const std::string second = m_dir.file("second.rc");
    person.press("Yes");
    person.will([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        EXPECT_EQ(r.caption, "Save File...");
        for (const auto& f : r.fields) {
            if (f.name == "Types") {
                EXPECT_EQ(f.text, "RC Project (*.RCP)");
            }
        }
        ModalAnswer answer;
        answer.caption = "OK";
        answer.values["Name"] = plat::ModalValue::ofText(second);
        return answer;
    });
    const plat::HWND hwnd = frame();
    // After the save, the frame is destroyed and the state reports the editor closed.
    plat::sendMessage(hwnd, plat::WM_CLOSE);  // the close box goes the Exit way
    EXPECT_TRUE(person.satisfied());
    EXPECT_FALSE(plat::isWindow(hwnd));
    EXPECT_TRUE(m_state.closed);
    EXPECT_NE(test::readFile(second).find("\"more\""), std::string::npos);
    EXPECT_EQ(m_project.fileName(), "");  // closing the main window empties the file name
}

TEST_F(EditorUiTest, SaveAsTakesTheNewNameOnlyAfterASuccessfulSave) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    m_project.setFileName(m_dir.file("mine.rc"));
    // A failed save leaves the old name in place; the second OK closes the box that reports it.
    person.press("OK", {{"Name", plat::ModalValue::ofText(m_dir.file("gone/x.rc"))}});
    person.press("OK");
    EXPECT_FALSE(m_ui->fileSaveAs());
    EXPECT_EQ(m_project.fileName(), m_dir.file("mine.rc"));
    // A name without an extension gets .RC added, and the successful save leaves nothing unsaved.
    person.press("OK", {{"Name", plat::ModalValue::ofText(m_dir.file("other"))}});
    EXPECT_TRUE(m_ui->fileSaveAs());
    EXPECT_EQ(m_project.fileName(), m_dir.file("other.RC"));  // the default extension completes the name
    EXPECT_FALSE(m_project.dirty());
}

TEST_F(EditorUiTest, PrinterSetupChoosesWherePrintGoesAndPrintingLeavesTheEditsUnsaved) {
    Person person;
    // The print settings are global; they are kept here and restored at the end, so later tests
    // print as before.
    const plat::sys::PrintSettings before = plat::sys::printSettings();
    m_ui->command(menu_id::kLangDefault);
    m_project.editCommand(EditMode::Add, {}, "printed");
    // Print Setup sends the output to a PDF file in the scratch folder.
    person.press("OK", {{"OutputFile", plat::ModalValue::ofText(m_dir.file("out.pdf"))},
                        {"Resolution", plat::ModalValue::ofNumber(0)}});
    m_ui->command(menu_id::kPrinterSetup);
    ASSERT_EQ(person.seen.size(), 1u);
    EXPECT_EQ(person.seen[0].caption, "Print Setup");
    // Print uses the settings chosen above; with nothing to report, no further modal request is
    // seen.
    m_ui->command(menu_id::kPrint);
    EXPECT_EQ(person.seen.size(), 1u);  // no failure to report
    // Every PDF file starts with "%PDF-".
    EXPECT_EQ(test::readFile(m_dir.file("out.pdf")).substr(0, 5), "%PDF-");
    EXPECT_TRUE(m_project.dirty());
    plat::sys::setPrintSettings(before);
}

// A long document takes as many pages as it needs; nothing to print on is refused with a clear error.
TEST(RcPrinter, PrintsEveryLineOnAsManyPagesAsItTakes) {
    test::TempDir dir;
    plat::PrintSettings settings;
    settings.dpi = 150;
    settings.file = dir.file("doc.pdf");
    // Prints a document of the given number of lines and reads the page count that the PDF states
    // after "/Type /Pages /Count "; the offset 20 skips those 20 characters. The result is -1 when
    // the PDF has no such entry.
    auto pages = [&](int lines) {
        std::string document;
        // Each line holds 150 x's in quotes, longer than one printed line.
        for (int i = 0; i < lines; ++i) document += "\tIDS_DEFAULT + " + std::to_string(i) + "\t\"" + std::string(150, 'x') + "\"\r\n";
        printRcText(document, settings);
        const std::string pdf = test::readFile(settings.file);
        const std::size_t at = pdf.find("/Type /Pages /Count ");
        return at == std::string::npos ? -1 : std::atoi(pdf.c_str() + at + 20);
    };
    // An empty document still prints one page.
    EXPECT_EQ(pages(0), 1);
    EXPECT_EQ(pages(10), 1);
    const int many = pages(300);
    EXPECT_GT(many, 3);  // every line wraps once at 10 points on A4
    EXPECT_LT(many, 20);

    // PATH is kept to be restored at the end; the variables below leave printRcText with no file
    // and no printer to print on.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("QUILLON_PRINT_FILE", "", 1);
    ::setenv("QUILLON_PRINT_COMMAND", "", 1);
    ::setenv("PATH", "/nonexistent", 1);  // no lp: no default printer either
    plat::PrintSettings nowhere;
    nowhere.dpi = 150;
    try {
        // With nothing to print on, printRcText throws an RcError of kind NoPrinter.
        printRcText("x\r\n", nowhere);
        ADD_FAILURE() << "printed with nowhere to print";
    } catch (const RcError& e) {
        EXPECT_EQ(e.kind(), RcError::Kind::NoPrinter);
    }
    ::setenv("PATH", path.c_str(), 1);
}

// ---- The command form and the keyboard -----------------------------------------------------------

TEST_F(EditorUiTest, TheCommandFormAddsUpdatesDeletesAndMinimises) {
    Person person;
    CommandForm& form = *m_ui->commandForm();
    const std::string path = m_dir.file("cmd.rc");
    // The rows hold, in order from 0 to 3, the file, the language, the row number and the text.
    form.setRow(0, path);
    form.setRow(1, "german");
    form.setRow(2, "0");
    form.setRow(3, "Hallo");
    // Key 1 with number 0 adds a row: the form then shows the number it got, 00001, and the file
    // on disk already holds the row under IDS_GERMAN. The language's table is made and its window
    // activated.
    plat::sendMessage(form.hwnd(), plat::WM_KEYDOWN, 1);
    EXPECT_EQ(form.row(2), "00001");
    EXPECT_EQ(form.row(1), "german");
    EXPECT_NE(test::readFile(path).find("IDS_GERMAN + 00001\t\"Hallo\""), std::string::npos);
    EXPECT_EQ(plat::getWindowText(activeChild()), "{german} Resources");

    form.setRow(2, "1");
    form.setRow(3, "Guten Tag");
    // Key 1 with the existing number 1 updates that row in the file.
    plat::sendMessage(form.hwnd(), plat::WM_KEYDOWN, 1);
    EXPECT_NE(test::readFile(path).find("\"Guten Tag\""), std::string::npos);
    // Key 3 deletes the row from the file. Key 4 minimises the frame, sets window state 1 and
    // hides the form. None of this asks the user anything.
    plat::sendMessage(form.hwnd(), plat::WM_KEYDOWN, 3);
    EXPECT_EQ(test::readFile(path).find("IDS_GERMAN + 00001"), std::string::npos);
    plat::sendMessage(form.hwnd(), plat::WM_KEYDOWN, 4);
    EXPECT_EQ(m_state.windowState, 1);
    EXPECT_TRUE(plat::isIconic(frame()));
    EXPECT_TRUE(person.seen.empty());
    EXPECT_FALSE(plat::isWindowVisible(form.hwnd()));
}

TEST_F(EditorUiTest, KeyboardTabOrderAccessKeysAndTheEditMenu) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    pump();
    TableWindow& w = window(0);
    plat::setFocus(w.list());
    std::vector<plat::HWND> order;
    // Seven Tab presses walk the list, Text1 and the five buttons, and the seventh returns to the
    // list.
    for (int i = 0; i < 7; ++i) {
        order.push_back(plat::getFocus());
        plat::headless::keyPress(plat::VK_TAB);
        pump();
    }
    EXPECT_EQ(order, (std::vector<plat::HWND>{w.list(), w.text(), w.button(0), w.button(1), w.button(2), w.button(3), w.button(4)}));
    EXPECT_EQ(plat::getFocus(), w.list());

    // Alt+A presses Add, twice.
    for (int i = 0; i < 2; ++i) {
        // Alt is held down around the key press, so A reaches Add through its access key.
        plat::headless::keyDown(plat::VK_MENU);
        plat::headless::keyPress('A');
        plat::headless::keyUp(plat::VK_MENU);
        pump();
    }
    ASSERT_EQ(m_project.tables()[0].rows().size(), 2u);
    // Arrows in the list choose a row, and Text1 follows.
    asClient([&] { m_project.editCommand(EditMode::Update, "1", "first"); });
    plat::setFocus(w.list());
    // Row 1 was given a text through a client call. After the second Add the second row is
    // selected, so Up selects index 0 and Text1 shows "first".
    plat::headless::keyPress(plat::VK_UP);
    pump();
    EXPECT_EQ(m_project.tables()[0].selected(), 0);
    EXPECT_EQ(plat::getWindowText(w.text()), "first");
    // Ctrl+Enter and Ctrl+Tab type a line break and a TAB into Text1.
    plat::setFocus(w.text());
    // Text1 is emptied first, so the result holds only what is typed next.
    plat::setWindowText(w.text(), "");
    plat::headless::typeText(U"a");
    plat::headless::keyDown(plat::VK_CONTROL);
    plat::headless::keyPress(plat::VK_RETURN);
    plat::headless::keyPress(plat::VK_TAB);
    plat::headless::keyUp(plat::VK_CONTROL);
    plat::headless::typeText(U"b");
    pump();
    EXPECT_EQ(plat::getWindowText(w.text()), "a\r\n\tb");
    // The table holds Text1's contents as its edit text as they are typed.
    EXPECT_EQ(m_project.tables()[0].editText(), "a\r\n\tb");

    // Alt+E opens the Edit menu rather than pressing "Set D&efault".
    plat::headless::keyDown(plat::VK_MENU);
    plat::headless::keyPress('E');
    plat::headless::keyUp(plat::VK_MENU);
    pump();
    // A menu-mode owner other than 0 means the keyboard is in menu mode.
    EXPECT_NE(plat::menuModeOwner(), 0u);
    EXPECT_TRUE(person.seen.empty());  // no "No matching resource" from Set Default
    // Two Escapes close the popup and then leave the bar; endMenu ensures that no menu mode
    // outlasts the test.
    plat::headless::keyPress(plat::VK_ESCAPE);
    plat::headless::keyPress(plat::VK_ESCAPE);
    pump();
    plat::endMenu();
}

TEST_F(EditorUiTest, TerminateDropsUnsavedEditsUnasked) {
    Person person;
    m_ui->command(menu_id::kLangDefault);
    m_project.editCommand(EditMode::Add, {}, "unsaved");
    // A client's Terminate closes the editor without the save question, so the unsaved edit is
    // dropped and every window is gone.
    asClient([&] { m_client.terminate(); });
    EXPECT_TRUE(m_state.closed);
    EXPECT_EQ(frame(), 0u);
    EXPECT_TRUE(m_ui->tableWindows().empty());
    EXPECT_TRUE(person.seen.empty());
}

}  // namespace
}  // namespace tramlex
