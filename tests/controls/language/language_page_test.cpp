// The design control's page model on a real form: the lists, Add/All/Del, selecting, the choices of
// properties and sources, the resource text, and writing the copies back. The controls come from
// their modules, as a host creates them.

#include "controls/language/lang_file.h"
#include "controls/language/lang_page.h"

#include "host/form.h"
#include "host/site.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace zblang;
using plat::com::Variant;

namespace {

struct PageOnForm : ::testing::Test {
    plat::com::RefPtr<host::Form> form;
    host::Site* design = nullptr;
    std::string rc;

    void SetUp() override
    {
        rc = ::testing::TempDir() + "page.rc";
        std::ofstream(rc, std::ios::binary) << "// x\r\n\tIDS_DEFAULT + 1\t\"One\\tTab\"\r\n";
        host::Form::Options options;
        options.name = "PageForm";
        options.designMode = true;
        form = host::Form::create(options);
        auto& file = form->add("ZBLANG.ZbLang1Ctrl.1", "Strings", {});
        plat::com::dispPut(*file.control(), "LanguageFile", Variant(rc));
        plat::com::dispPut(*file.control(), "LanguageID", Variant(std::string("Default")));
        form->add("QTESTCTL.TestCtlCtrl.1", "T", {});
        form->add("QTESTCTL.TestCtlCtrl.1", "A", {}, 3);
        design = &form->add("ZBLANG.ZbLang2Ctrl.1", "Z", {});
    }
    LangPageModel model() { return LangPageModel(plat::com::RefPtr<plat::com::IDispatch>(design->control()), enumerateForm(plat::com::queryInterface<plat::com::IUnknown>(form.get()))); }
};

TEST_F(PageOnForm, ListsChoicesAndAddDelAll)
{
    LangPageModel page = model();
    EXPECT_EQ(page.controls(), (std::vector<std::string>{"Strings", "T", "A(3)", "Z"}));
    EXPECT_EQ(page.sources(), (std::vector<std::string>{"Strings"}));
    const auto strings = page.stringProperties("T");
    EXPECT_NE(std::find(strings.begin(), strings.end(), "Caption"), strings.end());
    EXPECT_EQ(std::find(strings.begin(), strings.end(), "Hour"), strings.end());
    const auto numbers = page.indexProperties("T");
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "Hour"), numbers.end());

    ASSERT_TRUE(page.add("T"));
    page.fields().source = "Strings";
    page.fields().property = "Caption";
    page.fields().rc = 1;
    EXPECT_EQ(page.resourceText(false), "One\tTab");
    EXPECT_EQ(page.resourceText(true), "One\\tTab");
    ASSERT_TRUE(page.add("A(3)"));  // selecting the new slot stores the fields of slot 0 first
    EXPECT_EQ(page.slots()[0].rc, 1);
    EXPECT_EQ(page.localized(), (std::vector<std::string>{"T", "A(3)"}));

    page.remove(0);
    EXPECT_EQ(page.localized(), (std::vector<std::string>{"A(3)"}));
    EXPECT_EQ(page.slots()[0].control, "A(3)") << "Del closes the gap";

    page.clear();
    EXPECT_TRUE(page.localized().empty());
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
    plat::com::dispPut(*t.extenderObject(), "Left", Variant(120.7f));
    plat::com::dispPut(*t.extenderObject(), "Top", Variant(240.0f));
    LangPageModel page = model();
    page.add("T");
    page.fields().source = "Strings";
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
    auto read = [&](std::int32_t n) {
        plat::com::dispCall(*editor, "SaveRC", save);
        plat::com::dispCall(*strings, "Refresh");
        std::vector<Variant> index = {Variant(n)};
        return plat::com::dispGet(*strings, "RCRaw", index).str();
    };
    EXPECT_EQ(read(number), "#CTL,FORM:PageForm,CTL:T,Top:240,Left:120,Width:1200,Height:480");

    page.setSavePosition(false);
    EXPECT_EQ(page.fields().rcPosition, 0);
    EXPECT_EQ(page.slots()[0].rcPosition, 0);
    EXPECT_EQ(read(number), "") << "deleted through the editor";
}

} // namespace
