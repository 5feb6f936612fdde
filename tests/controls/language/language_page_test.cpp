// The design control's page model on a real form: the lists, Add/All/Del, selecting, the choices of
// properties and sources, the resource text, and writing the copies back. The controls come from
// their modules, as a host creates them.

#include "controls/language/lang_file.h"
#include "controls/language/lang_page.h"
#include "controls/language/lang_proppage.h"

#include "host/form.h"
#include "host/site.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal_answer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace zblang;
using plat::com::Variant;

namespace {

// A design-mode form named PageForm holds four controls. "Strings" is a language file control
// reading a temporary .rc file, T and A are test controls (A with array index 3), and Z is the
// design control whose page is modelled.
struct PageOnForm : ::testing::Test {
    plat::com::RefPtr<host::Form> form;
    host::Site* design = nullptr;
    std::string rc;

    void SetUp() override
    {
        // One file per process: the page tests run with and without the editor at the same time.
        rc = ::testing::TempDir() + "page-" + std::to_string(::getpid()) + ".rc";
        // The file is written in binary so the CRLF line ends stay as written. Its entry
        // IDS_DEFAULT + 1 holds "One\tTab" with the backslash escape kept, which resource number 1
        // reads back below.
        std::ofstream(rc, std::ios::binary) << "// x\r\n\tIDS_DEFAULT + 1\t\"One\\tTab\"\r\n";
        host::Form::Options options;
        options.name = "PageForm";
        options.designMode = true;
        form = host::Form::create(options);
        auto& file = form->add("ZBLANG.ZbLang1Ctrl.1", "Strings", {});
        plat::com::dispPut(*file.control(), "LanguageFile", Variant(rc));
        plat::com::dispPut(*file.control(), "LanguageID", Variant(std::string("Default")));
        form->add("QTESTCTL.TestCtlCtrl.1", "T", {});
        // The fourth argument gives A the array index 3, which the lists show as "A(3)".
        form->add("QTESTCTL.TestCtlCtrl.1", "A", {}, 3);
        design = &form->add("ZBLANG.ZbLang2Ctrl.1", "Z", {});
    }
    void TearDown() override { std::remove(rc.c_str()); }
    // Each call builds a new model from the design control and a fresh enumeration of the form, so
    // a later call sees what an earlier model wrote back with apply.
    LangPageModel model() { return LangPageModel(plat::com::RefPtr<plat::com::IDispatch>(design->control()), enumerateForm(plat::com::queryInterface<plat::com::IUnknown>(form.get()))); }
};

TEST_F(PageOnForm, ListsChoicesAndAddDelAll)
{
    LangPageModel page = model();
    // All controls are listed in form order, with array indexes shown in parentheses; only the
    // language file control is offered as a source.
    EXPECT_EQ(page.controls(), (std::vector<std::string>{"Strings", "T", "A(3)", "Z"}));
    EXPECT_EQ(page.sources(), (std::vector<std::string>{"Strings"}));
    const auto strings = page.stringProperties("T");
    // Caption appears among T's string properties, while Hour does not; Hour is offered among its
    // index properties instead.
    EXPECT_NE(std::find(strings.begin(), strings.end(), "Caption"), strings.end());
    EXPECT_EQ(std::find(strings.begin(), strings.end(), "Hour"), strings.end());
    const auto numbers = page.indexProperties("T");
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "Hour"), numbers.end());

    ASSERT_TRUE(page.add("T"));
    page.fields().source = "Strings";
    page.fields().property = "Caption";
    page.fields().rc = 1;
    // false gives the text with escapes resolved, true gives the raw file text.
    EXPECT_EQ(page.resourceText(false), "One\tTab");
    EXPECT_EQ(page.resourceText(true), "One\\tTab");
    ASSERT_TRUE(page.add("A(3)"));  // selecting the new slot stores the fields of slot 0 first
    EXPECT_EQ(page.slots()[0].rc, 1);
    EXPECT_EQ(page.localized(), (std::vector<std::string>{"T", "A(3)"}));

    // remove(0) drops the first slot, and the later slots move up.
    page.remove(0);
    EXPECT_EQ(page.localized(), (std::vector<std::string>{"A(3)"}));
    EXPECT_EQ(page.slots()[0].control, "A(3)") << "Del closes the gap";

    page.clear();
    EXPECT_TRUE(page.localized().empty());
    // Each addAll adds the four form controls: 128 × 4 = 512 slots. That is the limit, so a
    // further add returns false.
    for (int i = 0; i < 128; ++i) page.addAll();
    EXPECT_EQ(page.localized().size(), 512u) << "All stops at 512";
    EXPECT_FALSE(page.add("T"));
}

TEST_F(PageOnForm, ApplyWritesTheCopiesBack)
{
    {
        LangPageModel page = model();
        page.add("T");
        page.fields().source = "Strings";
        page.fields().property = "Caption";
        page.fields().rc = 1;
        page.fields().isArray = true;
        page.fields().indexProperty = "Hour";
        std::vector<Variant> index = {Variant(std::int16_t{0})};
        // The model works on copies, so the design control still has no LangControl at index 0
        // before apply.
        EXPECT_EQ(plat::com::dispGet(*design->control(), "LangControl", index).str(), "") << "copies until applied";
        page.apply();
    }
    LangPageModel again = model();
    EXPECT_EQ(again.slots()[0].control, "T");
    EXPECT_EQ(again.slots()[0].source, "Strings");
    EXPECT_EQ(again.slots()[0].rc, 1);
    EXPECT_TRUE(again.slots()[0].isArray);
    EXPECT_EQ(again.slots()[0].indexProperty, "Hour");
}

} // namespace

namespace {

// Run only under a private session bus with the editor registered (see CMakeLists.txt).
TEST_F(PageOnForm, WithEditorRecordingAndDeletingAPosition)
{
    if (!std::getenv("QUILLON_WITH_EDITOR")) GTEST_SKIP() << "needs the editor on a session bus";
    host::Site& t = *form->find("T");
    // The extender takes Left as 120.7, and the recorded line below shows Left:120.
    plat::com::dispPut(*t.extenderObject(), "Left", Variant(120.7f));
    plat::com::dispPut(*t.extenderObject(), "Top", Variant(240.0f));
    LangPageModel page = model();
    page.add("T");
    page.fields().source = "Strings";
    // Turning position saving on has the editor record a position line and stores its resource
    // number, which comes out above 1.
    page.setSavePosition(true);
    const std::int32_t number = page.fields().rcPosition;
    EXPECT_GT(number, 1);

    auto editor = plat::com::createObject(kEditorProgId);
    // The editor ends with the test, failed or not, so the private bus can close.
    struct Ending {
        plat::com::IDispatch& editor;
        ~Ending() { try { plat::com::dispCall(editor, "Terminate"); } catch (...) {} }
    } ending{*editor};
    std::string path = rc;
    std::vector<Variant> save = {Variant::byRef(&path)};
    auto strings = plat::com::RefPtr<plat::com::IDispatch>(form->find("Strings")->control());
    // Each read has the editor save the .rc file to the same path, refreshes Strings from disk,
    // then reads entry n raw.
    auto read = [&](std::int32_t n) {
        plat::com::dispCall(*editor, "SaveRC", save);
        plat::com::dispCall(*strings, "Refresh");
        std::vector<Variant> index = {Variant(n)};
        return plat::com::dispGet(*strings, "RCRaw", index).str();
    };
    EXPECT_EQ(read(number), "#CTL,FORM:PageForm,CTL:T,Top:240,Left:120,Width:1200,Height:480");

    // Turning saving off deletes the recorded line through the editor and resets the position
    // number to 0, both in the fields and in the slot.
    page.setSavePosition(false);
    EXPECT_EQ(page.fields().rcPosition, 0);
    EXPECT_EQ(page.slots()[0].rcPosition, 0);
    EXPECT_EQ(read(number), "") << "deleted through the editor";
}

} // namespace

namespace {

using Page = zblang::CZbLang2PropPage;

// Sends WM_COMMAND as a child control would: the item id in the low word, the notification code in
// the high word, and the item's window in lParam.
void notify(plat::HWND dlg, int id, plat::WORD code)
{
    plat::sendMessage(dlg, plat::WM_COMMAND, plat::MAKELONG(static_cast<plat::WORD>(id), code),
                      static_cast<plat::LPARAM>(plat::getDlgItem(dlg, id)));
}

} // namespace

// The page window driven by its items' messages: Add from the list, fields stored on losing the
// focus with the string shown, Raw, switching lines, Del, and OK writing the slots back.
TEST_F(PageOnForm, PageWindowDrivesTheModel)
{
    LangPageModel m = model();
    Page page(m);
    // The page window is created modeless so its items can be driven message by message.
    const plat::HWND dlg = page.create(0);
    ASSERT_NE(dlg, 0u);
    std::vector<Variant> slot0 = {Variant(static_cast<short>(0))};

    // Entry 1 of the controls list is T, following the form order listed above.
    plat::sendDlgItemMessage(dlg, Page::IdControls, plat::LB_SETCURSEL, 1); // "T"
    notify(dlg, Page::IdAdd, plat::BN_CLICKED);
    plat::sendDlgItemMessage(dlg, Page::IdControls, plat::LB_SETCURSEL, 2); // "A(3)"
    notify(dlg, Page::IdAdd, plat::BN_CLICKED);
    EXPECT_EQ(m.localized(), (std::vector<std::string>{"T", "A(3)"}));
    EXPECT_EQ(plat::sendDlgItemMessage(dlg, Page::IdLocalized, plat::LB_GETCOUNT), 2);

    plat::sendDlgItemMessage(dlg, Page::IdLocalized, plat::LB_SETCURSEL, 0);
    notify(dlg, Page::IdLocalized, plat::LBN_SELCHANGE);
    ASSERT_EQ(m.selected(), 0);
    plat::setDlgItemText(dlg, Page::IdSource, "Strings");
    plat::setDlgItemText(dlg, Page::IdProperty, "Caption");
    plat::setDlgItemText(dlg, Page::IdNumber, "1");
    // Losing the focus on the number field stores the fields and shows the matching string, with
    // its tab resolved.
    notify(dlg, Page::IdNumber, plat::EN_KILLFOCUS);
    EXPECT_EQ(plat::getDlgItemText(dlg, Page::IdText), "One\tTab");
    plat::checkDlgButton(dlg, Page::IdRaw, plat::BST_CHECKED);
    // Ticking Raw shows the same string as written in the file.
    notify(dlg, Page::IdRaw, plat::BN_CLICKED);
    EXPECT_EQ(plat::getDlgItemText(dlg, Page::IdText), "One\\tTab");

    // Switching lines stores the fields first and shows the other slot's (empty) ones.
    plat::sendDlgItemMessage(dlg, Page::IdLocalized, plat::LB_SETCURSEL, 1);
    // Selecting the second line first stores slot 0's fields, then loads slot 1's, which are
    // empty.
    notify(dlg, Page::IdLocalized, plat::LBN_SELCHANGE);
    EXPECT_EQ(m.slots()[0].rc, 1);
    EXPECT_EQ(m.slots()[0].property, "Caption");
    EXPECT_EQ(plat::getDlgItemText(dlg, Page::IdNumber), "");
    // Del removes the selected line (A(3)), leaving only T.
    notify(dlg, Page::IdDel, plat::BN_CLICKED);
    EXPECT_EQ(m.localized(), (std::vector<std::string>{"T"}));

    EXPECT_EQ(plat::com::dispGet(*design->control(), "LangControl", slot0).str(), "") << "copies until OK";
    // OK writes the slots back to the design control. Only then does its LangControl and LangRC at
    // index 0 change.
    notify(dlg, plat::IDOK, plat::BN_CLICKED);
    EXPECT_EQ(plat::com::dispGet(*design->control(), "LangControl", slot0).str(), "T");
    EXPECT_EQ(plat::com::dispGet(*design->control(), "LangRC", slot0).changeType(plat::com::VT_I4).i4(), 1);
    plat::destroyWindow(dlg);
}

// Headless, the modal page is answered by its field names; OK takes the fields as they were set.
TEST_F(PageOnForm, ModalPageAnsweredByFieldNames)
{
    LangPageModel m = model();
    ASSERT_TRUE(m.add("A(3)"));
    Page page(m);
    std::vector<std::string> names;
    // The handler records every field name it is asked about. It answers OK with values keyed by
    // those names, choosing slot 0 and giving resource number 7 as text.
    auto previous = plat::setModalHandler([&](const plat::ModalRequest& r) -> std::optional<plat::ModalAnswer> {
        for (const auto& f : r.fields) names.push_back(f.name);
        plat::ModalAnswer a;
        a.id = plat::IDOK;
        a.values["Localized Controls"] = plat::ModalValue::ofNumber(0);
        a.values["Source"] = plat::ModalValue::ofText("Strings");
        a.values["Property"] = plat::ModalValue::ofText("Caption");
        a.values["Resource"] = plat::ModalValue::ofText("7");
        a.values["Array"] = plat::ModalValue::ofNumber(1);
        return a;
    });
    EXPECT_EQ(page.run(0), plat::IDOK);
    // The previous handler is restored so later tests get it back.
    plat::setModalHandler(previous);
    EXPECT_NE(std::find(names.begin(), names.end(), "Save Position"), names.end());
    std::vector<Variant> slot0 = {Variant(static_cast<short>(0))};
    auto get = [&](const char* n) { return plat::com::dispGet(*design->control(), n, slot0); };
    EXPECT_EQ(get("LangControl").str(), "A(3)");
    EXPECT_EQ(get("LangSource").str(), "Strings");
    EXPECT_EQ(get("LangProperty").str(), "Caption");
    EXPECT_EQ(get("LangRC").changeType(plat::com::VT_I4).i4(), 7);
    EXPECT_TRUE(get("LangIsArray").isTrue());
}

// Recording a position with no editor to take it: the error shows in a message box and the slot
// and the box stay unticked.
TEST_F(PageOnForm, PageShowsEditorErrorsInABox)
{
    // This test runs only when no editor is present.
    if (std::getenv("QUILLON_WITH_EDITOR")) GTEST_SKIP() << "an editor is running";
    LangPageModel m = model();
    ASSERT_TRUE(m.add("T"));
    m.fields().source = "Strings";
    Page page(m);
    const plat::HWND dlg = page.create(0);
    std::vector<std::string> boxes;
    auto previous = plat::setModalHandler([&](const plat::ModalRequest& r) -> std::optional<plat::ModalAnswer> {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return std::nullopt;
    });
    // Ticking Save Position and pressing Editor each need the editor, so each shows one message
    // box. The box is unticked again and the field stays false.
    plat::checkDlgButton(dlg, Page::IdSavePosition, plat::BST_CHECKED);
    notify(dlg, Page::IdSavePosition, plat::BN_CLICKED);
    notify(dlg, Page::IdEditor, plat::BN_CLICKED);
    plat::setModalHandler(previous);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(m.fields().savePosition);
    EXPECT_EQ(plat::isDlgButtonChecked(dlg, Page::IdSavePosition), 0u);
    plat::destroyWindow(dlg);
}

// The page window with the editor running: the box records a position and "&Editor" opens the file,
// neither with a message.
TEST_F(PageOnForm, WithEditorPageBoxRecordsAndEditorOpens)
{
    if (!std::getenv("QUILLON_WITH_EDITOR")) GTEST_SKIP() << "needs the editor on a session bus";
    LangPageModel m = model();
    ASSERT_TRUE(m.add("T"));
    m.fields().source = "Strings";
    Page page(m);
    const plat::HWND dlg = page.create(0);
    std::vector<std::string> boxes;
    auto previous = plat::setModalHandler([&](const plat::ModalRequest& r) -> std::optional<plat::ModalAnswer> {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return std::nullopt;
    });
    plat::checkDlgButton(dlg, Page::IdSavePosition, plat::BST_CHECKED);
    notify(dlg, Page::IdSavePosition, plat::BN_CLICKED);
    notify(dlg, Page::IdEditor, plat::BN_CLICKED);
    plat::setModalHandler(previous);
    // With the editor running, neither action shows a box, the slot keeps saving on, and a
    // position number above 1 is recorded.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(m.fields().savePosition);
    EXPECT_GT(m.fields().rcPosition, 1);
    EXPECT_EQ(plat::isDlgButtonChecked(dlg, Page::IdSavePosition), plat::BST_CHECKED);
    plat::destroyWindow(dlg);
    // An editor object is created and told to Terminate, ending the editor so the private bus can
    // close; an error from Terminate is ignored.
    auto editor = plat::com::createObject(kEditorProgId);
    try { plat::com::dispCall(*editor, "Terminate"); } catch (...) {}
}
