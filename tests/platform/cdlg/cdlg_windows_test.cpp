// The dialogs as windows, answered headless through their named fields.

#include <filesystem>
#include <optional>

#include "platform/cdlg/common_dialogs.h"
#include "platform/fs/paths.h"
#include "platform/net/connections.h"
#include "platform/net/net_dialogs.h"
#include "platform/sys/print_settings.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_answer.h"
#include "tests/platform/fs/fs_fixture.h"

using namespace plat;
using namespace plat::cdlg;

namespace {

// Answers every dialog and message box from a script of answers, recording what was asked.
class Answering : public FsTree {
protected:
    // Every modal request is recorded in `asked` and answered from the front of `answers`; once
    // the script is empty the handler gives no answer. The previous handler is restored in
    // TearDown.
    void SetUp() override
    {
        FsTree::SetUp();
        previous = setModalHandler([this](const ModalRequest& r) -> std::optional<ModalAnswer> {
            asked.push_back(r);
            if (answers.empty()) return std::nullopt;
            ModalAnswer a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    void TearDown() override
    {
        setModalHandler(previous);
        FsTree::TearDown();
    }
    // An answer is the caption of the button pressed plus named field values.
    static ModalAnswer press(const char* caption, std::map<std::string, ModalValue> values = {})
    {
        ModalAnswer a;
        a.caption = caption;
        a.values = std::move(values);
        return a;
    }
    static std::vector<std::string> fieldNames(const ModalRequest& r)
    {
        std::vector<std::string> out;
        for (const auto& f : r.fields) out.push_back(f.name);
        return out;
    }
    FileDialogOptions rcOptions()
    {
        FileDialogOptions o;
        o.title = "Open File...";
        o.filter = "RC File (*.RC)|*.RC|All (*.*)|*.*||";
        o.defaultExtension = "RC";
        o.initialFolder = "D:\\Sub";
        return o;
    }

    ModalHandler previous;
    std::vector<ModalAnswer> answers;
    std::vector<ModalRequest> asked;
};

} // namespace

TEST_F(Answering, OpenDialogShowsItsFieldsAndReturnsTheDosPath)
{
    const std::string cwd = fs::_getcwd();
    // The typed "inner.txt" comes back with its on-disk spelling "Inner.TXT".
    answers = {press("OK", {{"Name", ModalValue::ofText("inner.txt")}})};
    EXPECT_EQ(getOpenFileName(rcOptions()), "D:\\Sub\\Inner.TXT");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Open File...");
    // Field order is fixed, so fields[3] is Types, whose value is a type index starting at 0.
    EXPECT_EQ(fieldNames(asked[0]), (std::vector<std::string>{"Name", "Files", "Folders", "Types", "Drives"}));
    EXPECT_EQ(asked[0].fields[3].value, 0); // the first type

    // A file picked from the list of the preset type.
    asked.clear();
    auto all = rcOptions();
    // filterIndex starts at 1: 2 picks All, shown as type index 1, and file 1 is the second line,
    // "Inner.TXT" after "b".
    all.filterIndex = 2;
    answers = {press("OK", {{"Files", ModalValue::ofNumber(1)}})};
    EXPECT_EQ(getOpenFileName(all), "D:\\Sub\\Inner.TXT");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fields[3].value, 1);
    EXPECT_EQ(fs::_getcwd(), cwd);
}

TEST_F(Answering, RefusedNamesShowTheirMessageAndEndAsCancel)
{
    // A name that does not exist gets a message box; after its OK the dialog asks nothing more and
    // returns an empty path.
    answers = {press("OK", {{"Name", ModalValue::ofText("nothing")}}), press("OK")};
    EXPECT_EQ(getOpenFileName(rcOptions()), "");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].kind, ModalRequest::Kind::MessageBox);
    // The reported name already carries the default extension ".RC".
    EXPECT_EQ(asked[1].text, "D:\\Sub\\nothing.RC\nFile not found.\nCheck that the file name is correct.");

    // Save over an existing file: No keeps the dialog open (then Cancel), Yes replaces.
    FileDialogOptions save = rcOptions();
    save.title = "Save File...";
    for (const bool replace : {false, true}) {
        asked.clear();
        answers = {press("OK", {{"Name", ModalValue::ofText("b")}}), press(replace ? "Yes" : "No")};
        // With no default extension "b" stays "b" and matches the existing file.
        save.defaultExtension.clear();
        EXPECT_EQ(getSaveFileName(save), replace ? "D:\\Sub\\b" : "") << replace;
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].text, "D:\\Sub\\b already exists.\nDo you want to replace it?");
    }
    answers = {press("Cancel")};
    EXPECT_EQ(getSaveFileName(save), "");
}

TEST_F(Answering, PrinterSetupChangesTheSettingsOnlyOnOk)
{
    const auto before = sys::printSettings();
    // Cancel ignores the changed Paper value and leaves the settings alone.
    answers = {press("Cancel", {{"Paper", ModalValue::ofNumber(1)}})};
    EXPECT_FALSE(printSetupDialog());
    EXPECT_EQ(sys::printSettings(), before);

    // Paper 1 is Letter, Orientation 1 Landscape, and Resolution 0 is 150 dpi.
    answers = {press("OK", {{"OutputFile", ModalValue::ofText("D:\\out.pdf")},
                            {"Paper", ModalValue::ofNumber(1)},
                            {"Orientation", ModalValue::ofNumber(1)},
                            {"Resolution", ModalValue::ofNumber(0)}})};
    EXPECT_TRUE(printSetupDialog());
    const auto after = sys::printSettings();
    EXPECT_EQ(after.outputFile, "D:\\out.pdf");
    EXPECT_EQ(after.paper, DMPAPER_LETTER);
    EXPECT_EQ(after.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(after.dpi, 150);
    EXPECT_EQ(fieldNames(asked.back()), (std::vector<std::string>{"OutputFile", "Paper", "Orientation", "Resolution"}));

    // A missing output folder gives a message box; after its OK the dialog returns false and the
    // settings stay as they were.
    answers = {press("OK", {{"OutputFile", ModalValue::ofText("D:\\missing\\out.pdf")}}), press("OK")};
    EXPECT_FALSE(printSetupDialog());
    EXPECT_EQ(sys::printSettings(), after);
    sys::setPrintSettings(before);
}

TEST_F(Answering, NetworkDialogWindows)
{
    // The config home and the \\srv\pub share are set only for this test, the share pointing at
    // the Sub folder of the tree.
    ScopedEnv config("XDG_CONFIG_HOME", root + "/config");
    ScopedEnv shares("QUILLON_SHARES", "\\\\srv\\pub=" + root + "/Sub");
    installNetworkDialogWindows();

    answers = {press("Cancel")};
    EXPECT_EQ(net::WNetConnectionDialog(0, RESOURCETYPE_DISK), ERROR_CANCELLED);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(fieldNames(asked[0]), (std::vector<std::string>{"Drive", "FreeDrives", "Path"}));
    // The first drive offered is A:.
    EXPECT_EQ(asked[0].fields[0].text, "A:");

    answers = {press("OK", {{"Drive", ModalValue::ofText("G:")}, {"Path", ModalValue::ofText("\\\\srv\\pub")}})};
    EXPECT_EQ(net::WNetConnectionDialog(0, RESOURCETYPE_DISK), 0u);
    std::string remote;
    EXPECT_EQ(net::WNetGetConnection("G:", remote), 0u);
    EXPECT_EQ(remote, "\\\\srv\\pub");

    // Connected 0 picks the first listed connection, G:, the only one made here.
    answers = {press("OK", {{"Connected", ModalValue::ofNumber(0)}})};
    EXPECT_EQ(net::WNetDisconnectDialog(0, RESOURCETYPE_DISK), 0u);
    EXPECT_EQ(net::WNetGetConnection("G:", remote), ERROR_NOT_CONNECTED);
    EXPECT_EQ(fieldNames(asked.back()), std::vector<std::string>{"Connected"});
    net::setNetDialogHandler(nullptr);
}
