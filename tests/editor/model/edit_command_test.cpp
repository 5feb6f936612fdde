// Table edits: numbering, alignment of all tables, the in-use question, new languages and dirty.
#include <gtest/gtest.h>

#include "editor/model/rc_error.h"
#include "editor/model/rc_project.h"
#include "temp_dir.h"

namespace tramlex {
namespace {

// Each row is turned into its "NNNNN\ttext" form so that whole tables can be compared.
std::vector<std::string> rowsOf(const LanguageTable& table) {
    std::vector<std::string> out;
    for (const RcEntry& e : table.rows()) out.push_back(e.row());
    return out;
}

// A project with a default table and one language, both holding 1, 2 and 5 in that order, and the
// language active.
RcProject twoTables() {
    RcProject project;
    project.newLanguage(LanguageKind::Default);
    project.newLanguage(LanguageKind::Named, "French");
    // The rows go straight into the default table after both tables exist. French was copied while
    // the default table was still empty, so it starts with no rows and stays active.
    for (const char* row : {"00001\tone", "00002\ttwo", "00005\tfive"}) project.tables()[0].rows().emplace_back(row);
    return project;
}

TEST(EditCommand, AddNumbersAfterTheLastRowAndFillsEveryTable) {
    RcProject project;
    project.newLanguage(LanguageKind::Default);
    // An empty table starts at 1, and empty text is stored as <NEW>.
    EXPECT_EQ(project.editCommand(EditMode::Add, "77", ""), "00001");  // the number text is not used
    EXPECT_EQ(project.tables()[0].editText(), "<NEW>");

    project = twoTables();
    LanguageTable& french = project.tables()[1];
    french.rows().emplace_back("00007\tsept");
    french.rows().emplace_back("00003\ttrois");
    french.rows().emplace_back("00004\tquatre");
    // After the last row (3): 4 is held, so 5, which only the default table holds.
    EXPECT_EQ(project.editCommand(EditMode::Add, {}, "cinq"), "00005");
    EXPECT_EQ(rowsOf(french).back(), "00005\tcinq");
    EXPECT_EQ(french.selected(), static_cast<int>(french.rows().size()) - 1);
    EXPECT_EQ(french.editText(), "cinq");
    // The default table already holds 5; the next number reaches it as a placeholder.
    EXPECT_EQ(project.editCommand(EditMode::Add, {}, {}), "00006");
    EXPECT_EQ(rowsOf(project.tables()[0]),
              (std::vector<std::string>{"00001\tone", "00002\ttwo", "00005\tfive", "00006\t<NEW>"}));
    EXPECT_EQ(rowsOf(french).back(), "00006\t<NEW>");
}

TEST(EditCommand, AddAndInsertRefuseNumbersBeyondFiveDigits) {
    RcProject project;
    project.newLanguage(LanguageKind::Default);
    project.tables()[0].rows().emplace_back("99999\tlast");
    project.tables()[0].select(0);
    // With 99999 last, an Add or an Insert without a number would need 100000. Each refused number
    // raises a Range error and leaves the table unchanged.
    for (auto [mode, number] : {std::pair{EditMode::Add, ""}, std::pair{EditMode::Insert, ""},
                                std::pair{EditMode::Insert, "100000"}, std::pair{EditMode::Update, "100000"},
                                std::pair{EditMode::Update, "-3"}}) {
        try {
            project.editCommand(mode, number, "x");
            ADD_FAILURE() << "accepted mode " << static_cast<int>(mode) << " number " << number;
        } catch (const RcError& e) {
            EXPECT_EQ(e.kind(), RcError::Kind::Range);
        }
        EXPECT_EQ(rowsOf(project.tables()[0]), std::vector<std::string>{"99999\tlast"});
    }
    // Delete and Fetch of such a number find nothing rather than another string.
    project.tables()[0].rows().emplace_back("00000\tzero");
    // 100000 must not match row 00000, as it would if cut to five digits. Delete and Fetch find
    // nothing, and both rows stay.
    EXPECT_EQ(project.editCommand(EditMode::Delete, "100000", {}), "");
    EXPECT_EQ(project.editCommand(EditMode::Fetch, "100000", {}), "");
    EXPECT_EQ(project.tables()[0].rows().size(), 2u);
}

TEST(EditCommand, DeleteRemovesTheNumberFromEveryTable) {
    RcProject project = twoTables();
    project.tables()[1].rows().emplace_back("00002\tdeux");
    project.tables()[1].rows().emplace_back("00005\tcinq");
    project.tables()[1].select(1);
    EXPECT_EQ(project.editCommand(EditMode::Delete, "2", {}), "");
    EXPECT_EQ(rowsOf(project.tables()[0]), (std::vector<std::string>{"00001\tone", "00005\tfive"}));
    EXPECT_EQ(rowsOf(project.tables()[1]), std::vector<std::string>{"00005\tcinq"});
    // French had row 1 (00005) selected, and it becomes row 0 once 00002 is removed.
    EXPECT_EQ(project.tables()[1].selected(), 0);  // the selection follows its row

    // A number nobody holds changes nothing; an empty number deletes the selected row's number.
    EXPECT_EQ(project.editCommand(EditMode::Delete, "42", {}), "");
    EXPECT_EQ(project.tables()[0].rows().size(), 2u);
    // An empty number takes the selected French row, 00005, and deletes that number in every
    // table.
    EXPECT_EQ(project.editCommand(EditMode::Delete, {}, {}), "");
    EXPECT_EQ(rowsOf(project.tables()[0]), std::vector<std::string>{"00001\tone"});
    EXPECT_TRUE(project.tables()[1].rows().empty());
}

TEST(EditCommand, FetchReadsTheActiveTable) {
    RcProject project = twoTables();
    project.tables()[1].rows().emplace_back("00002\tdeux");
    // The number text is parsed, so "2" and "00002" find the same row in the active French table.
    EXPECT_EQ(project.editCommand(EditMode::Fetch, "2", {}), "deux");
    EXPECT_EQ(project.editCommand(EditMode::Fetch, "00002", {}), "deux");
    EXPECT_EQ(project.editCommand(EditMode::Fetch, "1", {}), "");  // held by the default table only
    project.activate(0);
    EXPECT_EQ(project.editCommand(EditMode::Fetch, "1", {}), "one");
}

TEST(EditCommand, InsertAFreeNumberAfterTheSelectionInEveryTable) {
    RcProject project = twoTables();
    project.activate(0);
    project.tables()[0].select(0);
    project.tables()[1].rows().emplace_back("00001\tun");
    // 3 is free in both tables. It goes right after the selected default row 0, and after French's
    // only row.
    EXPECT_EQ(project.editCommand(EditMode::Insert, "3", {}), "00003");
    EXPECT_EQ(rowsOf(project.tables()[0]),
              (std::vector<std::string>{"00001\tone", "00003\t<NEW>", "00002\ttwo", "00005\tfive"}));
    EXPECT_EQ(rowsOf(project.tables()[1]), (std::vector<std::string>{"00001\tun", "00003\t<NEW>"}));
    EXPECT_EQ(project.tables()[0].selected(), 1);
    // Without a number: one more than the selected row's.
    EXPECT_EQ(project.editCommand(EditMode::Insert, {}, {}), "00004");
    EXPECT_EQ(project.tables()[0].rows()[2].row(), "00004\t<NEW>");
}

TEST(EditCommand, InsertOfANumberInUseAsksAndReindexesOnlyOnYes) {
    for (Answer answer : {Answer::No, Answer::Yes}) {
        RcProject project = twoTables();
        project.activate(0);
        project.tables()[0].rows().emplace_back("00003\tthree");
        project.tables()[0].select(0);
        project.tables()[1].rows().emplace_back("00002\tdeux");
        std::vector<std::string> asked;
        project.setAsk([&](std::string_view question) {
            asked.emplace_back(question);
            return answer;
        });
        // The test expects an empty result whether the answer is No or Yes. Only Yes changes the
        // rows.
        EXPECT_EQ(project.editCommand(EditMode::Insert, "2", {}), "");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0],
                  "Can't Insert!  RC Value is in use.  Reindex RC values?\n"
                  "(WARNING: Reindexing will affect all tables and your code.)");
        if (answer == Answer::No) {
            EXPECT_EQ(rowsOf(project.tables()[0]),
                      (std::vector<std::string>{"00001\tone", "00002\ttwo", "00005\tfive", "00003\tthree"}));
            EXPECT_EQ(rowsOf(project.tables()[1]), std::vector<std::string>{"00002\tdeux"});
        } else {
            // 2 and 3 move up by one in every table; 5 and everything below 2 keep their numbers.
            EXPECT_EQ(rowsOf(project.tables()[0]), (std::vector<std::string>{"00001\tone", "00002\t<NEW>",
                                                                              "00003\ttwo", "00005\tfive",
                                                                              "00004\tthree"}));
            // On Yes, French's "deux" moves from 2 to 3, and the new 2 is appended.
            EXPECT_EQ(rowsOf(project.tables()[1]), (std::vector<std::string>{"00003\tdeux", "00002\t<NEW>"}));
        }
    }
}

TEST(EditCommand, UpdateStoresTextAndInsertsAMissingNumber) {
    RcProject project = twoTables();
    // 9 is held nowhere, so it is created with the text in the active French table and as <NEW> in
    // the default table.
    EXPECT_EQ(project.editCommand(EditMode::Update, "9", "neuf"), "00009");
    EXPECT_EQ(rowsOf(project.tables()[1]), std::vector<std::string>{"00009\tneuf"});
    EXPECT_EQ(project.tables()[0].rows().back().row(), "00009\t<NEW>");
    EXPECT_EQ(project.editCommand(EditMode::Update, "9", "nine?"), "00009");
    EXPECT_EQ(project.tables()[1].rows().back().row(), "00009\tnine?");

    // Held by another table only: the in-use question decides.
    EXPECT_EQ(project.editCommand(EditMode::Update, "2", "deux"), "");
    EXPECT_FALSE(project.tables()[1].holds("00002"));
    project.setAsk([](std::string_view) { return Answer::Yes; });
    EXPECT_EQ(project.editCommand(EditMode::Update, "2", "deux"), "00002");
    EXPECT_EQ(project.editCommand(EditMode::Fetch, "2", {}), "deux");
    // The Yes reindex moved the default table's "two" to 3.
    EXPECT_EQ(project.tables()[0].rows()[*project.tables()[0].find("00003")].text(), "two");

    // An empty number updates the selected row with the editing box, not with the text.
    project.tables()[1].select(0);
    project.tables()[1].setEditText("from the box");
    // The stored text comes from the editing box, and the text argument is ignored.
    EXPECT_EQ(project.editCommand(EditMode::Update, {}, "ignored"), "");
    EXPECT_EQ(project.tables()[1].rows()[0].row(), "00009\tfrom the box");
}

TEST(EditCommand, SetDefaultCopiesTheDefaultTextOrTellsTheUser) {
    RcProject project = twoTables();
    std::vector<std::string> told;
    project.setTell([&](std::string_view message) { told.emplace_back(message); });
    project.tables()[1].rows().emplace_back("00002\tdeux");
    project.tables()[1].rows().emplace_back("00008\thuit");
    project.tables()[1].select(0);
    // The selected French row 2 matches the default table's "two", which is copied into the
    // editing box.
    project.editCommand(EditMode::SetDefault, {}, {});
    EXPECT_EQ(project.tables()[1].editText(), "two");
    project.tables()[1].select(1);
    // The default table has no 8, so the user is told instead.
    project.editCommand(EditMode::SetDefault, {}, {});
    EXPECT_EQ(told, std::vector<std::string>{"No matching resource under the Default Table"});
}

TEST(NewLanguage, CopiesDefaultRowsMarkingAllButBindings) {
    RcProject project;
    std::vector<std::string> offered;
    project.setChooseLanguage([&](const std::vector<std::string>& list) {
        offered = list;
        return std::string("Italy");
    });
    // The chooser is asked only for a Named language without a name.
    project.newLanguage(LanguageKind::Default);
    project.tables()[0].rows().emplace_back("00001\tHello");
    project.tables()[0].rows().emplace_back("00002\t#CTL,FORM:Form1,CTL:Label1,Top:1,Left:2,Width:3,Height:4");
    project.tables()[0].rows().emplace_back("00003\t");
    project.newLanguage(LanguageKind::Named);
    ASSERT_EQ(project.tables().size(), 2u);
    EXPECT_EQ(project.tables()[1].title(), "{Italy} Resources");
    // Every copied row gets the <TRNS> mark, even an empty one, except a "#CTL" binding row, which
    // is copied unchanged.
    EXPECT_EQ(rowsOf(project.tables()[1]),
              (std::vector<std::string>{"00001\t<TRNS>Hello",
                                        "00002\t#CTL,FORM:Form1,CTL:Label1,Top:1,Left:2,Width:3,Height:4",
                                        "00003\t<TRNS>"}));
    EXPECT_EQ(project.currentLanguage(), "Italy");

    // An existing table is activated, never duplicated; a fixed name likewise.
    project.activate(0);
    // Names are matched without regard to case, and "default" names the default table, so no table
    // is added and the default stays active.
    project.newLanguage(LanguageKind::Named, "ITALY");
    project.newLanguage(LanguageKind::Default);
    project.newLanguage(LanguageKind::Named, "default");
    EXPECT_EQ(project.tables().size(), 2u);
    EXPECT_EQ(project.activeIndex(), 0);
    // A name containing '}' throws. The title wraps the name in braces.
    EXPECT_THROW(project.newLanguage(LanguageKind::Named, "Bad}Name"), RcError);
    // An empty choice ends the operation.
    project.setChooseLanguage([](const std::vector<std::string>&) { return std::string(); });
    project.newLanguage(LanguageKind::Named);
    EXPECT_EQ(project.tables().size(), 2u);
    // A table without a default table to copy starts empty.
    RcProject bare;
    // A NoTrans table is not a default table to copy from, so Spain starts empty.
    bare.newLanguage(LanguageKind::NoTrans);
    bare.newLanguage(LanguageKind::Named, "Spain");
    EXPECT_TRUE(bare.tables()[1].rows().empty());
}

TEST(Dirty, EditsSetItAndSavesClearItButPrintingDoesNot) {
    test::TempDir dir;
    RcProject project;
    EXPECT_FALSE(project.dirty());
    project.newLanguage(LanguageKind::Default);
    EXPECT_TRUE(project.dirty());
    project.setPrinter([](std::string_view) {});
    // Printing leaves the dirty flag as it was.
    project.print();
    EXPECT_TRUE(project.dirty());  // the edits are still only in memory
    project.save(dir.file("d.rc"));
    EXPECT_FALSE(project.dirty());
    // A read is no edit: a project that only fetched has nothing to save.
    project.editCommand(EditMode::Fetch, "1", {});
    EXPECT_FALSE(project.dirty());
    project.editCommand(EditMode::Add, {}, "x");
    EXPECT_TRUE(project.dirty());
}

}  // namespace
}  // namespace tramlex
