// The common dialogs' logic: what each shows, what OK does, and that the current folder stays put.

#include "platform/cdlg/file_dialog.h"
#include "platform/cdlg/print_setup.h"
#include "platform/fs/paths.h"
#include "tests/platform/fs/fs_fixture.h"

using namespace plat;
using namespace plat::cdlg;
using Items = std::vector<std::string>;
using Outcome = FileDialogModel::Outcome;

TEST(FileFilter, NamesAndPatternsUpToTheDoubleBar)
{
    // Entries come in name|pattern pairs; rc[1] shows the patterns come from the pattern field,
    // not from the text in the name.
    const auto rc = parseFilter("RC File (*.RC)|*.RC|RC Project (*.RCP)|*.RC|All (*.*)|*.*||");
    ASSERT_EQ(rc.size(), 3u);
    EXPECT_EQ(rc[1].name, "RC Project (*.RCP)");
    EXPECT_EQ(rc[1].patterns, Items{"*.RC"});
    // Patterns split on ';' with the spaces trimmed, and nothing after "||" is read.
    const auto two = parseFilter("Text|*.txt; *.doc||Ignored|*.x");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].patterns, (Items{"*.txt", "*.doc"}));
    // A name with no pattern field matches everything.
    const auto bare = parseFilter("Everything");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].patterns, Items{"*.*"});
    EXPECT_TRUE(parseFilter("").empty());
}

class FileDialogs : public FsTree {
protected:
    FileDialogOptions options(bool save)
    {
        FileDialogOptions o;
        o.save = save;
        o.filter = "Text|*.txt|All|*.*||";
        o.defaultExtension = "txt";
        o.initialFolder = "D:\\";
        return o;
    }
};

TEST_F(FileDialogs, ListsFollowTheFolderAndTheType)
{
    // Kept to show at the end that browsing never changes the process's working folder.
    const std::string cwd = plat::fs::_getcwd();
    FileDialogModel m(options(false));
    EXPECT_EQ(m.folder(), "D:\\");
    EXPECT_EQ(m.types(), (Items{"Text", "All"}));
    EXPECT_EQ(m.files(), Items{"ro.txt"});
    EXPECT_EQ(m.folders(), (Items{"[Case]", "[case]", "[my.dir]", "[Sub]"})); // no "[..]" at a root
    const auto drives = m.drives();
    EXPECT_NE(std::find(drives.begin(), drives.end(), "[-d-]"), drives.end());

    // Type indexes start at 0; with two types, index 2 is refused.
    EXPECT_TRUE(m.setType(1));
    // Under All, files without an extension are listed too.
    EXPECT_EQ(m.files(), (Items{"big", "link", "readme", "ro.txt"}));
    EXPECT_FALSE(m.setType(2));
    EXPECT_TRUE(m.openFolder("[Sub]"));
    EXPECT_EQ(m.folder(), "D:\\Sub");
    EXPECT_EQ(m.folders(), Items{"[..]"});
    EXPECT_EQ(m.files(), (Items{"b", "Inner.TXT"}));
    EXPECT_TRUE(m.openFolder("[..]"));
    EXPECT_EQ(m.folder(), "D:\\");
    // Drive lines like "[-c-]" switch to that drive's root.
    EXPECT_TRUE(m.openFolder("[-c-]"));
    EXPECT_EQ(m.folder(), "C:\\");
    EXPECT_FALSE(m.openFolder("[nothing]"));

    // A typed pattern filters the list; a typed folder opens it.
    EXPECT_TRUE(m.openFolder("D:"));
    // A name with a wildcard becomes the list's filter instead of a choice, so OK stays.
    m.setName("*.dir");
    EXPECT_EQ(m.accept(), Outcome::Stay);
    EXPECT_TRUE(m.files().empty()); // my.dir is a folder, never a file line
    // "sub" opens "Sub", so the typed folder name is matched regardless of case.
    m.setName("sub");
    EXPECT_EQ(m.accept(), Outcome::Stay);
    EXPECT_EQ(m.folder(), "D:\\Sub");
    EXPECT_EQ(plat::fs::_getcwd(), cwd); // the process's folder never moved
}

TEST_F(FileDialogs, OkChecksTheNameAndReturnsADosPath)
{
    struct Case {
        bool save;
        const char* name;
        Outcome outcome;
        std::string path; // the chosen path, or the start of the message
    };
    // Open adds the default extension only when the typed name does not exist, so "nothing" is
    // reported as nothing.txt; save adds it whenever none was typed, even though "readme" exists.
    const Case cases[] = {
        {false, "readme", Outcome::Done, "D:\\readme"},                // exists as typed: no extension added
        {false, "SUB\\inner.txt", Outcome::Done, "D:\\Sub\\Inner.TXT"}, // shown as on disk
        {false, "nothing", Outcome::Error, "D:\\nothing.txt\nFile not found."},
        {false, "D:\\missing\\x.txt", Outcome::Error, "D:\\missing\\x.txt\nPath not found."},
        {false, "bad\xff", Outcome::Error, "bad\xff\nThe file name is not valid."},
        {true, "new", Outcome::Done, "D:\\new.txt"},                  // save completes the extension
        {true, "readme", Outcome::Done, "D:\\readme.txt"},
        {true, "ro.txt", Outcome::AskOverwrite, "D:\\ro.txt already exists."},
        {true, "\\\\nobody\\none\\x", Outcome::Error, "\\\\nobody\\none\\x\nThe file name is not valid."},
    };
    for (const auto& c : cases) {
        // A fresh model per case keeps one case's folder changes out of the next.
        FileDialogModel m(options(c.save));
        m.setName(c.name);
        EXPECT_EQ(m.accept(), c.outcome) << c.name;
        if (c.outcome == Outcome::Done) {
            EXPECT_EQ(m.path(), c.path) << c.name;
        } else {
            // Only the start is compared, since the message goes on with more lines.
            EXPECT_EQ(m.message().substr(0, c.path.size()), c.path) << c.name;
            EXPECT_TRUE(m.path().empty()) << c.name;
        }
    }

    FileDialogModel save(options(true));
    save.setName("ro.txt");
    ASSERT_EQ(save.accept(), Outcome::AskOverwrite);
    // No returns to the dialog with no path chosen, and a second OK asks again.
    EXPECT_EQ(save.confirmOverwrite(false), Outcome::Stay);
    EXPECT_TRUE(save.path().empty());
    ASSERT_EQ(save.accept(), Outcome::AskOverwrite);
    EXPECT_EQ(save.confirmOverwrite(true), Outcome::Done);
    EXPECT_EQ(save.path(), "D:\\ro.txt");

    auto o = options(true);
    // With the prompt off an existing name is accepted at once; the preset full name is split into
    // folder and name, and save still adds the extension.
    o.overwritePrompt = false;
    o.fileName = "D:\\Sub\\b";
    FileDialogModel preset(o);
    EXPECT_EQ(preset.folder(), "D:\\Sub");
    EXPECT_EQ(preset.name(), "b");
    EXPECT_EQ(preset.accept(), Outcome::Done);
    EXPECT_EQ(preset.path(), "D:\\Sub\\b.txt");
}

TEST_F(FsTree, PrinterSetupChangesTheProcessSettings)
{
    // Print settings are process-wide, so the test keeps the old ones and puts them back at the
    // end.
    const sys::PrintSettings before = sys::printSettings();
    PrintSetupModel m;
    // A new model starts from the stored settings.
    EXPECT_EQ(m.outputFile, before.outputFile);
    m.outputFile = "D:\\Sub\\out.pdf";
    m.paper = 1;       // Letter
    m.orientation = 1; // Landscape
    m.resolution = 2;  // 600 dpi
    ASSERT_TRUE(m.accept()) << m.message();
    const sys::PrintSettings after = sys::printSettings();
    EXPECT_EQ(after.outputFile, "D:\\Sub\\out.pdf");
    EXPECT_EQ(after.paper, DMPAPER_LETTER);
    EXPECT_EQ(after.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(after.dpi, 600);

    PrintSetupModel reopened; // shows what was stored
    EXPECT_EQ(reopened.paper, 1);
    EXPECT_EQ(reopened.resolution, 2);
    reopened.outputFile = "D:\\missing\\out.pdf";
    // A folder that does not exist is refused with "Path not found".
    EXPECT_FALSE(reopened.accept());
    EXPECT_NE(reopened.message().find("Path not found"), std::string::npos);
    reopened.outputFile.clear();
    // Resolution index 3 is refused.
    reopened.resolution = 3;
    EXPECT_FALSE(reopened.accept());
    EXPECT_EQ(sys::printSettings(), after); // refused answers change nothing
    // 200 dpi is refused by the settings call itself.
    EXPECT_FALSE(sys::setPrintSettings({"", DMPAPER_A4, DMORIENT_PORTRAIT, 200}));
    sys::setPrintSettings(before);
}
