// The editor reached the way the language controls reach it: createObject("Tramlex.RCInterface") through
// the registry, the bus starting "tramlex --automation" on demand, and late-bound calls with by-reference
// arguments. Runs on a private bus whose service folder holds the registered service file
// (connector_test.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/com/dispatch.h"
#include "platform/com/server.h"

namespace {

using namespace plat::com;

// Scratch files go into the folder named by the environment variable, or into /tmp when it is
// unset.
std::string scratch(const std::string& name) {
    const char* dir = std::getenv("TRAMLEX_TEST_DIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/" + name;
}

// createObject resolves the class through the registry, and the first call may have the bus start
// the editor.
TEST(Connector, CreateObjectDrivesTheEditorOverTheBus) {
    RefPtr<IDispatch> editor = createObject("Tramlex.RCInterface");
    ASSERT_TRUE(editor);
    // The class's dispatch identifiers reach the client.
    for (auto [name, id] : {std::pair{"Visible", 0x68030000}, std::pair{"WindowState", 0x68030002},
                            std::pair{"OpenRC", 0x60030003}, std::pair{"fetch", 0x60030009}}) {
        DISPID found = 0;
        // Each name must map to the class's own dispatch identifier. An unknown name gives
        // DISP_E_UNKNOWNNAME.
        EXPECT_EQ(editor->getIDsOfNames(name, found), S_OK) << name;
        EXPECT_EQ(found, id) << name;
    }
    DISPID none = 0;
    EXPECT_EQ(editor->getIDsOfNames("Print", none), DISP_E_UNKNOWNNAME);
    // Creating an object shows the editor's main window.
    EXPECT_TRUE(dispGet(*editor, "Visible").isTrue());

    std::string rc = scratch("connector.rc");
    // A by-reference argument lets the server write back into the caller's variable. OpenRC
    // reports false on success.
    std::vector<Variant> open = {Variant::byRef(&rc)};
    EXPECT_FALSE(dispCall(*editor, "OpenRC", open).isTrue());

    std::int32_t number = 0;
    std::string text = "Hello";
    std::vector<Variant> add = {Variant::byRef(&number), Variant::byRef(&text)};
    // Add writes the number it assigned back into number.
    EXPECT_TRUE(dispCall(*editor, "Add", add).isTrue());
    EXPECT_EQ(number, 1);

    std::int32_t second = 0;
    std::string secondText = "World";
    std::vector<Variant> add2 = {Variant::byRef(&second), Variant::byRef(&secondText)};
    dispCall(*editor, "add", add2);  // names are looked up without regard to case
    EXPECT_EQ(second, 2);

    std::int32_t target = 2;
    std::string changed = "Welt";
    std::vector<Variant> update = {Variant::byRef(&target), Variant::byRef(&changed)};
    EXPECT_TRUE(dispCall(*editor, "Update", update).isTrue());
    EXPECT_EQ(target, 2);

    // Plain values work as well as references; a number given as text is converted.
    std::vector<Variant> fetch = {Variant("2")};
    EXPECT_EQ(dispCall(*editor, "Fetch", fetch).str(), "Welt");

    std::int32_t gone = 1;
    std::vector<Variant> remove = {Variant::byRef(&gone)};
    // Delete writes 0 back into its argument.
    EXPECT_TRUE(dispCall(*editor, "Delete", remove).isTrue());
    EXPECT_EQ(gone, 0);
    std::vector<Variant> fetchGone = {Variant(std::int32_t{1})};
    EXPECT_EQ(dispCall(*editor, "Fetch", fetchGone).str(), "");

    dispPut(*editor, "WindowState", Variant(std::int16_t{2}));
    EXPECT_EQ(dispGet(*editor, "WindowState").i2(), 2);
    dispPut(*editor, "Language", Variant("Germany"));
    EXPECT_EQ(dispGet(*editor, "Language").str(), "Germany");

    // A second object reaches the same project.
    RefPtr<IDispatch> other = createObject("Tramlex.RCInterface");
    std::vector<Variant> fetchOther = {Variant(std::int32_t{2})};
    // Setting Language to Germany made a new table, copied from the default and marked <TRNS>, the
    // active one. The second object reads that table.
    EXPECT_EQ(dispCall(*other, "Fetch", fetchOther).str(), "<TRNS>Welt");

    std::string saved = rc;
    std::vector<Variant> save = {Variant::byRef(&saved)};
    EXPECT_FALSE(dispCall(*editor, "SaveRC", save).isTrue());
    std::ifstream in(rc, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The saved row's identifier carries the language name.
    EXPECT_NE(bytes.find("\tIDS_GERMANY + 00002\t\"<TRNS>Welt\"\r\n"), std::string::npos);
}

TEST(Connector, ServerErrorsBecomeAutomationErrors) {
    RefPtr<IDispatch> editor = createObject("Tramlex.RCInterface");
    ASSERT_TRUE(editor);
    std::string bad = scratch("no/such/folder/x.rc");
    std::vector<Variant> save = {Variant::byRef(&bad)};
    // Server errors arrive as DispException, carrying the error number and a description that
    // quotes the path.
    try {
        dispCall(*editor, "SaveRC", save);
        ADD_FAILURE() << "saving into a missing folder succeeded";
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_NE(e.description().find("no/such/folder"), std::string::npos) << e.description();
    }
    try {
        // A window state of 9 is refused with the number 380.
        dispPut(*editor, "WindowState", Variant(std::int16_t{9}));
        ADD_FAILURE() << "window state 9 accepted";
    } catch (const DispException& e) {
        EXPECT_EQ(e.number(), 380);
    }
    std::vector<Variant> tooFew;
    // A missing argument, a non-numeric text and an unknown member all throw.
    EXPECT_THROW(dispCall(*editor, "Fetch", tooFew), DispException);
    std::vector<Variant> notANumber = {Variant("many")};
    EXPECT_THROW(dispCall(*editor, "Fetch", notANumber), DispException);
    EXPECT_THROW(dispCall(*editor, "NoSuchMember", tooFew), DispException);

    // Terminate ends the server without an error reaching the client.
    EXPECT_NO_THROW(dispCall(*editor, "Terminate", tooFew));
}

TEST(Connector, UnregisteredClassIsNotCreated) {
    RefPtr<IDispatch> none;
    // An unregistered class gives CO_E_CLASSSTRING and leaves the pointer empty.
    EXPECT_EQ(createObject("Tramlex.NoSuchClass", none), CO_E_CLASSSTRING);
    EXPECT_FALSE(none);
}

}  // namespace
