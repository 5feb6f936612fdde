// Reading and writing RC files: the exact layout, the reader's rules, escapes and atomic replacement.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "editor/model/escape_table.h"
#include "editor/model/rc_error.h"
#include "editor/model/rc_project.h"
#include "temp_dir.h"

namespace tramlex {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// One table row as two plain strings, so that a whole table can be checked with a single EXPECT_EQ
// against a literal vector.
struct Row {
    std::string number;
    std::string text;
    bool operator==(const Row&) const = default;
};

// Copies each entry's number and text into a Row in table order, so the copies can be compared
// with a second project's rows after a save and reopen.
std::vector<Row> rowsOf(const LanguageTable& table) {
    std::vector<Row> out;
    for (const RcEntry& e : table.rows()) out.push_back({std::string(e.number()), std::string(e.text())});
    return out;
}

// Returns the table titles in project order, which shows both which language tables a file
// produced and the order they came in.
std::vector<std::string> titlesOf(const RcProject& project) {
    std::vector<std::string> out;
    for (const LanguageTable& t : project.tables()) out.push_back(t.title());
    return out;
}

// Writes the text to in.rc in the folder and opens it in a fresh project; the bad-input test
// relies on fileName still naming this in.rc after each refused open.
RcProject openText(const TempDir& dir, const std::string& text) {
    std::string path = dir.file("in.rc");
    writeFile(path, text);
    RcProject project;
    project.open(path);
    return project;
}

// Switches the process's working folder for one scope and restores the old one in the destructor,
// so a relative save name lands in the temporary folder and the switch is undone even if the save
// throws.
class CwdGuard {
public:
    explicit CwdGuard(const std::filesystem::path& to) : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(to);
    }
    ~CwdGuard() { std::filesystem::current_path(m_old); }

private:
    // The folder that was current at construction, restored on destruction.
    std::filesystem::path m_old;
};

// Each pair is raw text and its escaped form, and both directions are checked, so escape and
// unescape must be exact inverses over every case, with the special character placed at the start,
// middle or end.
TEST(EscapeTable, EverySpecialCharacterRoundTripsAnywhereInTheText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\b", "a\\\\b"}, {"\b", "\\b"},     {"x\f", "x\\f"},    {"line\nbreak", "line\\nbreak"},
        {"\r", "\\r"},      {"tab\t", "tab\\t"}, {"\v", "\\v"},      {"it's", "it\\'s"},
        {"say \"hi\"", "say \\\"hi\\\""},       {"\a", "\\a"},     {"why?", "why\\?"},
        {"end\\", "end\\\\"}, {"plain", "plain"}, {"", ""},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(EscapeTable::escape(raw), escaped) << raw;
        EXPECT_EQ(EscapeTable::unescape(escaped), raw) << escaped;
    }
    // A backslash without a partner, at the end or before an unknown letter, stays.
    EXPECT_EQ(EscapeTable::unescape("end\\"), "end\\");
    // The input is backslash q, two backslashes, then n; the unknown pair is kept as is and the
    // doubled backslash becomes one, so the result ends with a literal backslash n, not a line
    // break.
    EXPECT_EQ(EscapeTable::unescape("\\q\\\\n"), "\\q\\n");
}

// Saves under the relative name small.rc while CwdGuard points at the temp folder, then compares
// the bytes with a stored expected fixture.
TEST(RcFile, SmallProjectIsWrittenByteForByte) {
    TempDir dir;
    RcProject project;
    project.open(std::string(FIXTURE_DIR) + "/small_input.rc");
    {
        CwdGuard cwd(dir.path());
        project.save("small.rc");
    }
    EXPECT_EQ(readFile(dir.file("small.rc")), readFile(std::string(FIXTURE_DIR) + "/small_expected.rc"));
    // The header sits beside the rc file with the extension replaced by .H and holds one
    // CRLF-ended define per language, here DEFAULT then FRENCH, with the country value shifted
    // left 16 bits.
    EXPECT_EQ(readFile(dir.file("small.H")),
              "#define IDS_DEFAULT CTRY_DEFAULT<<16 // Shift Left 16 bits\r\n"
              "#define IDS_FRENCH CTRY_FRENCH<<16 // Shift Left 16 bits\r\n");
    // A successful save to disk clears the dirty flag.
    EXPECT_FALSE(project.dirty());
}

TEST(RcFile, SaveAndReopenKeepsTablesRowsAndTexts) {
    TempDir dir;
    RcProject project;
    project.open(dir.file("new.rc"));  // missing: one empty default table
    ASSERT_EQ(titlesOf(project), std::vector<std::string>{"{Default} Resources"});
    const std::vector<std::string> texts = {"plain", "line\nbreak", "tab\there", "back\\slash", "quote\"",
                                            "ends with tab\t", "ends with quote\"", "ends with ?",
                                            "ends with backslash\\", "all\\\b\f\n\r\t\v'\"\a?", "a // b //.! c"};
    // The eleven texts cover every escape, texts ending in an escapable character, and one holding
    // the //.! marker that generated lines end with.
    for (const std::string& text : texts) project.editCommand(EditMode::Add, {}, text);
    project.newLanguage(LanguageKind::Named, "French");
    project.editCommand(EditMode::Update, "2", "saut\nde ligne");
    project.newLanguage(LanguageKind::NoTrans);
    project.editCommand(EditMode::Update, "40", "#define not a define");

    const std::string path = dir.file("round.rc");
    project.save(path);
    RcProject reopened;
    reopened.open(path);

    // After the round trip the default title is uppercase, unlike the freshly created table's,
    // because the titles come from what the saved file says rather than from the old project.
    ASSERT_EQ(titlesOf(reopened),
              (std::vector<std::string>{"{DEFAULT} Resources", "{FRENCH} Resources", "{NO TRANS} Resources"}));
    for (std::size_t i = 0; i < project.tables().size(); ++i) {
        EXPECT_EQ(rowsOf(reopened.tables()[i]), rowsOf(project.tables()[i])) << project.tables()[i].title();
    }
    // The default table ends up with one more row than the texts added, so the later language and
    // update calls left an extra row in it too.
    EXPECT_EQ(reopened.tables()[0].rows().size(), texts.size() + 1);
    const LanguageTable& french = reopened.tables()[1];
    EXPECT_EQ(french.rows()[*french.find("00002")].text(), "saut\nde ligne");
    // The French table received the default rows under the same numbers with <TRNS> in front; row
    // 3 was the third text added, while row 2 was replaced by the update above.
    EXPECT_EQ(french.rows()[*french.find("00003")].text(), "<TRNS>tab\there");
    // Saving the reopened project again gives the same bytes: generated lines are never read back.
    const std::string first = readFile(path);
    reopened.save(path);
    EXPECT_EQ(readFile(path), first);
}

TEST(RcFile, ReaderRulesForHandWrittenFiles) {
    TempDir dir;
    // Each line tests one reader rule: entries before any language go to a default table, a lone
    // LF or CR also ends a line, keywords are matched regardless of case, and a blank line and the
    // word block are skipped without error.
    RcProject project = openText(dir,
                                 "IDS_X + 7 \"before any language\"\r\n"
                                 "IDS_GERMAN, \"no plus\"\r\n"
                                 "//LANG=\"German\"\r\n"
                                 "IDS_GERMAN + 3 \"a+b, c\" // trailing\r\n"
                                 "// a real comment\r\n"
                                 "#Define ONE 1 // cut here\r\n"
                                 "#INCLUDE <x.h>\n"
                                 "ProductName, Quillon\r"
                                 "FileDescription without a comma\r\n"
                                 "STRINGTABLE DISCARDABLE\r\n"
                                 "LANGUAGE CTRY_German, SUBLANG\r\n"
                                 "IDS_GERMAN + 4 \"two blocks, one table\"\r\n"
                                 "LANGUAGE without underscore\r\n"
                                 "IDS_GERMAN + 5 \"Text with Language and StringTable and ProductName\"\r\n"
                                 "  \t\r\n"
                                 "block\r\n"
                                 "IDS_GERMAN + 6 \"keeps //.! inside\"\r\n"
                                 "#include \"gen.h\"  //.!\r\n");
    // The LANGUAGE CTRY_German line reuses the table that //LANG= created, and the LANGUAGE line
    // without an underscore creates none, so only two titles appear.
    ASSERT_EQ(titlesOf(project), (std::vector<std::string>{"{Default} Resources", "{German} Resources"}));
    // Numbers are padded to five digits, and the line with no + becomes 00000; the IDS_GERMAN
    // prefix on these lines does not choose a table, because no language had been named yet.
    EXPECT_EQ(rowsOf(project.tables()[0]),
              (std::vector<Row>{{"00007", "before any language"}, {"00000", "no plus"}}));
    // A trailing // comment is cut only outside quotes, so the + and comma in row 3 and the //.!
    // inside row 6 survive; keyword words inside a quoted text do not end the table.
    EXPECT_EQ(rowsOf(project.tables()[1]),
              (std::vector<Row>{{"00003", "a+b, c"},
                                {"00004", "two blocks, one table"},
                                {"00005", "Text with Language and StringTable and ProductName"},
                                {"00006", "keeps //.! inside"}}));
    // Only the whole-line comment is kept, not //LANG=; the generated //.! include is dropped,
    // which is why the include list holds only the hand-written one.
    EXPECT_EQ(project.commentLines(), std::vector<std::string>{"// a real comment"});
    // The kept define loses its trailing comment and the space before it.
    EXPECT_EQ(project.defineLines(), std::vector<std::string>{"#Define ONE 1"});
    EXPECT_EQ(project.includeLines(), std::vector<std::string>{"#INCLUDE <x.h>"});
    // Field 6 takes the text after the comma of the CR-terminated ProductName line; the
    // FileDescription line has no comma, and field 1 is expected to be empty.
    EXPECT_EQ(project.versionFields()[6].value, "Quillon");
    EXPECT_EQ(project.versionFields()[1].value, "");
    // After opening, the active table and current language are the last language the file named.
    EXPECT_EQ(project.activeTable()->title(), "{German} Resources");
    EXPECT_EQ(project.currentLanguage(), "German");
}

TEST(RcFile, OpenKeepsVersionValuesTheFileDoesNotSet) {
    TempDir dir;
    // Opening a second file overwrites only the version fields that file names: field 0 takes the
    // new value without its leading spaces, and field 2 keeps the value from the first file.
    RcProject project = openText(dir, "CompanyName, Acme\r\nFileVersion, 01.02.03.04\r\n");
    writeFile(dir.file("second.rc"), "CompanyName,   Other\r\n");
    project.open(dir.file("second.rc"));
    EXPECT_EQ(project.versionFields()[0].value, "Other");
    EXPECT_EQ(project.versionFields()[2].value, "01.02.03.04");
    EXPECT_EQ(project.fileName(), dir.file("second.rc"));
}

TEST(RcFile, VersionValuesHoldingReaderWordsSurviveReopening) {
    TempDir dir;
    RcProject project;
    project.open(dir.file("v.rc"));
    const std::vector<std::pair<std::size_t, std::string>> values = {
        {0, "Language_Works Ltd"},     // "Language" with "_" would start a table
        {1, "StringTable Tools"},      // would be skipped as a table keyword
        {3, "#define HELLO"},          // would become a define line
        {6, "IDS_X + 1 \"q\""},         // would become an entry
        {7, "see https://example.org"},  // "//" would cut the line
    };
    // The values are written directly into the fields, bypassing any edit command, before the
    // project is saved.
    for (const auto& [row, value] : values) project.versionFields()[row].value = value;
    // One row is added so the saved file has a table; after reopening, that row must be the only
    // one and no define may appear, which shows that none of the values was read as a line of its
    // own.
    project.editCommand(EditMode::Add, {}, "row");
    project.save(dir.file("v.rc"));

    RcProject again;
    again.open(dir.file("v.rc"));
    for (const auto& [row, value] : values) EXPECT_EQ(again.versionFields()[row].value, value);
    EXPECT_EQ(titlesOf(again), (std::vector<std::string>{"{DEFAULT} Resources"}));
    EXPECT_EQ(rowsOf(again.tables()[0]), (std::vector<Row>{{"00001", "row"}}));
    EXPECT_TRUE(again.defineLines().empty());
}

TEST(RcFile, NewDropsTheLastFilesLinesAndKeepsVersionValues) {
    TempDir dir;
    RcProject project = openText(dir, "#include \"app.h\"\r\n#define X 1\r\n// note\r\nCompanyName, Acme\r\n"
                                      "IDS_A + 1 \"a\"\r\n");
    // The edit makes the project dirty first, so the check below shows that clear resets the flag.
    project.editCommand(EditMode::Add, {}, "b");
    // clear empties the tables, file name and kept include, define and comment lines, but leaves
    // the version fields as the last file set them.
    project.clear();
    EXPECT_TRUE(project.tables().empty());
    EXPECT_EQ(project.fileName(), "");
    EXPECT_FALSE(project.dirty());
    EXPECT_TRUE(project.includeLines().empty());
    EXPECT_TRUE(project.defineLines().empty());
    EXPECT_TRUE(project.commentLines().empty());
    EXPECT_EQ(project.versionFields()[0].value, "Acme");
}

TEST(RcFile, CodePageFilesAreReadAsTextAndSavedAsUtf8) {
    TempDir dir;
    // A 1252 file: e-acute, euro and curly quotes, one byte each.
    RcProject project = openText(dir, "CompanyName, Caf\xE9\r\nIDS_A + 1 \"\x80 \x93hi\x94\"\r\n");
    // Each byte that is not UTF-8 is read as code page 1252 and held as UTF-8 from then on: the
    // one-byte letter becomes two bytes, and each of the three symbols in the entry becomes three.
    EXPECT_EQ(project.versionFields()[0].value, "Caf\xC3\xA9");
    EXPECT_EQ(rowsOf(project.tables()[0]), (std::vector<Row>{{"00001", "\xE2\x82\xAC \xE2\x80\x9Chi\xE2\x80\x9D"}}));
    project.save(dir.file("out.rc"));
    std::string saved = readFile(dir.file("out.rc"));
    // The saved file starts without a UTF-8 byte order mark, yet still contains the converted
    // UTF-8 text.
    EXPECT_FALSE(saved.starts_with("\xEF\xBB\xBF"));
    EXPECT_NE(saved.find("CompanyName, Caf\xC3\xA9\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\"\xE2\x82\xAC \xE2\x80\x9Chi\xE2\x80\x9D\""), std::string::npos);

    // A UTF-8 file with a mark reads the same as without it.
    RcProject marked = openText(dir, "\xEF\xBB\xBFIDS_A + 1 \"\xC3\xA9\"\r\n");
    EXPECT_EQ(rowsOf(marked.tables()[0]), (std::vector<Row>{{"00001", "\xC3\xA9"}}));
}

TEST(RcFile, BadEntryLinesAreRefusedNamingTheLineAndChangeNothing) {
    TempDir dir;
    RcProject project = openText(dir, "IDS_A + 1 \"kept\"\r\n");
    // Each case pairs file bytes with text the error must contain: line counts start at 1 and
    // include blank lines, 100000 is refused just like an overflowing or negative number, and a
    // brace in a LANGUAGE name, a NUL byte, or a UTF-16 mark in either byte order is refused too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"IDS_A + 1 \"ok\"\r\nIDS_A + 2 \"only one quote\r\n", "line 2"},
        {"\r\n\r\nno quotes at all\r\n", "line 3"},
        {"IDS_A + 100000 \"too big\"\r\n", "line 1"},
        {"IDS_A + 123456789012345678901234567890 \"way too big\"\r\n", "line 1"},
        {"IDS_A + -4 \"negative\"\r\n", "line 1"},
        {"IDS_A + 1 \"x\"\r\nLANGUAGE CTRY_A}B, 0\r\n", "line 2"},
        {std::string("IDS_A + 1 \"ok\"\r\nIDS_A + 2 \"a") + '\0' + "b\"\r\n", "line 2: a NUL"},
        {std::string("\xFF\xFEI\0D\0S\0", 8), "UTF-16"},
        {std::string("\xFE\xFF\0I\0D\0S", 8), "UTF-16"},
    };
    // The same project is reused for every case, so after each refusal it must still hold in.rc's
    // name and single row: a failed open changes nothing, even when good lines came before the bad
    // one.
    for (const auto& [text, where] : cases) {
        writeFile(dir.file("bad.rc"), text);
        try {
            project.open(dir.file("bad.rc"));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const RcError& e) {
            EXPECT_EQ(e.kind(), RcError::Kind::BadInput);
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
        EXPECT_EQ(project.fileName(), dir.file("in.rc"));
        ASSERT_EQ(project.tables().size(), 1u);
        EXPECT_EQ(rowsOf(project.tables()[0]), (std::vector<Row>{{"00001", "kept"}}));
    }
}

TEST(RcFile, RowWithoutTabStopsTheSaveWithNothingWritten) {
    TempDir dir;
    RcProject project;
    project.open(dir.file("p.rc"));
    project.editCommand(EditMode::Add, {}, "fine");
    // The row is pushed straight into the table, bypassing editCommand, as a single string with no
    // TAB; save must refuse it, naming it as row 2, before anything is written.
    project.tables()[0].rows().emplace_back("no tab here");
    try {
        project.save(dir.file("p.rc"));
        ADD_FAILURE() << "saved a row without its TAB";
    } catch (const RcError& e) {
        EXPECT_EQ(e.kind(), RcError::Kind::BadInput);
        EXPECT_NE(std::string(e.what()).find("row 2"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(project.dirty());
    // The folder stays empty, so neither the .rc, the .H nor any temporary file was created.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(RcFile, DosPathsReachTheFilesTheDriveMapNames) {
    TempDir dir;
    const char* old = std::getenv("QUILLON_DRIVES");
    const std::string saved = old ? old : "";
    ::setenv("QUILLON_DRIVES", ("R=" + dir.path().string()).c_str(), 1);
    std::filesystem::create_directory(dir.path() / "Proj");
    RcProject project;
    project.open("r:\\proj\\App.rc");  // missing: a new project; the folder matched ignoring case
    project.editCommand(EditMode::Add, {}, "hello");
    project.save("r:\\proj\\App.rc");
    // The lowercase folder in the DOS path reached the folder created as Proj, and the file was
    // created with the case given at save.
    EXPECT_NE(readFile(dir.file("Proj/App.rc")).find("hello"), std::string::npos);
    EXPECT_FALSE(readFile(dir.file("Proj/App.H")).empty());
    RcProject reopened;
    reopened.open("R:\\PROJ\\APP.RC");
    // The all-caps path finds the saved file, because the file name is also matched ignoring case;
    // fileName keeps the path exactly as it was given.
    EXPECT_EQ(reopened.fileName(), "R:\\PROJ\\APP.RC");
    EXPECT_EQ(rowsOf(reopened.tables()[0]), rowsOf(project.tables()[0]));
    if (old) ::setenv("QUILLON_DRIVES", saved.c_str(), 1);
    else ::unsetenv("QUILLON_DRIVES");
}

TEST(RcFile, HeaderPathReplacesOnlyTheFileExtension) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.rc", "a.H"}, {"dir.v2/strings", "dir.v2/strings.H"}, {"strings", "strings.H"},
        {"x.y.rc", "x.y.H"}, {"LPT", "LPT.H"},
    };
    TempDir dir;
    for (const auto& [rc, header] : cases) {
        RcProject project;
        // rcText builds the document for a name without saving; its include line replaces a final
        // extension with .H, or appends .H when there is none, and a dot in a folder name does not
        // count as an extension.
        EXPECT_NE(project.rcText(rc).find("#include \"" + header + "\"  //.!\r\n"), std::string::npos) << rc;
    }
}

TEST(RcFile, FailedSaveLeavesTheOldFilesAndNoLeftovers) {
    TempDir dir;
    const std::string path = dir.file("keep.rc");
    RcProject project;
    project.open(path);
    project.editCommand(EditMode::Add, {}, "old");
    project.save(path);
    const std::string oldRc = readFile(path);
    const std::string oldHeader = readFile(dir.file("keep.H"));

    // A 4000-byte row makes the new file larger than the 1024-byte limit set below, so the write
    // fails part way through.
    project.editCommand(EditMode::Add, {}, std::string(4000, 'n'));
    // A file size limit stands in for a full disk: the write fails part way through.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing RLIMIT_FSIZE raises SIGXFSZ, which would otherwise end the process; ignoring it
    // makes the write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(project.save(path), RcError);
    // The limit and handler are restored before the reads below and before later tests, which need
    // to write freely.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile(path), oldRc);
    EXPECT_EQ(readFile(dir.file("keep.H")), oldHeader);
    EXPECT_TRUE(project.dirty());
    // Only keep.rc and keep.H remain, so no partial or temporary file was left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    try {
        project.save(dir.file("no/such/folder/x.rc"));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const RcError& e) {
        // A save into a missing folder is an Io error, not BadInput.
        EXPECT_EQ(e.kind(), RcError::Kind::Io);
    }
}

TEST(RcFile, SaveKeepsThePermissionsOfTheReplacedFile) {
    TempDir dir;
    const std::string path = dir.file("mode.rc");
    writeFile(path, "IDS_A + 1 \"x\"\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    RcProject project;
    project.open(path);
    project.save(path);
    // perms::all masks off everything but the permission bits, so the mode set before opening
    // (owner read-write, group read) must survive the replacement.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(RcFile, SaveThroughASymbolicLinkKeepsTheLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "real");
    writeFile(dir.file("real/strings.rc"), "IDS_A + 1 \"old\"\r\n");
    // The link target is relative to the link's own folder.
    std::filesystem::create_symlink("real/strings.rc", dir.path() / "link.rc");
    RcProject project;
    project.open(dir.file("link.rc"));
    project.editCommand(EditMode::Update, "1", "new");
    project.save(dir.file("link.rc"));
    // The link is still a link and its target holds the new text, so the save replaced the target
    // rather than the link.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.rc"));
    EXPECT_NE(readFile(dir.file("real/strings.rc")).find("\"new\""), std::string::npos);
}

TEST(RcFile, PrintSendsTheSameTextWithoutHeaderAndLeavesDirty) {
    TempDir dir;
    RcProject project;
    project.open(dir.file("p.rc"));
    project.editCommand(EditMode::Add, {}, "printed");
    std::string printed;
    project.setPrinter([&](std::string_view document) { printed = document; });
    // A save to the name LPT goes to the printer callback instead of disk: no file is created, the
    // project stays dirty, and the document still names LPT.H as its header.
    project.save("LPT");
    EXPECT_TRUE(project.dirty());
    EXPECT_NE(printed.find("#include \"LPT.H\"  //.!\r\n"), std::string::npos);
    // A printed row is a TAB, IDS_DEFAULT + 00001, a TAB and the quoted text; END then closes the
    // table.
    EXPECT_NE(printed.find("\tIDS_DEFAULT + 00001\t\"printed\"\r\nEND\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(RcFile, DefaultPrinterNeedsAConfiguredDestination) {
    TempDir dir;
    RcProject project;
    project.open(dir.file("p.rc"));
    project.editCommand(EditMode::Add, {}, "x");
    ::unsetenv("QUILLON_PRINT_FILE");
    try {
        // With no printer callback set, print needs the print-file variable; without it, a
        // NoPrinter error leaves dirty set.
        project.print();
        ADD_FAILURE() << "printed without a destination";
    } catch (const RcError& e) {
        EXPECT_EQ(e.kind(), RcError::Kind::NoPrinter);
    }
    EXPECT_TRUE(project.dirty());
    ::setenv("QUILLON_PRINT_FILE", dir.file("printer.txt").c_str(), 1);
    project.print();
    ::unsetenv("QUILLON_PRINT_FILE");
    // Once the variable names a file, print writes exactly what rcText gives for the name LPT.
    EXPECT_EQ(readFile(dir.file("printer.txt")), project.rcText("LPT"));
}

TEST(LanguageList, ReadInFileOrderAndRequired) {
    TempDir dir;
    writeFile(dir.file("winnls.dat"), "France\r\nGermany \r\n\r\nUnited_States");
    RcProject project;
    project.loadLanguageList(dir.file("winnls.dat"));
    // Lines keep file order with trailing spaces trimmed and blank lines dropped, and the last
    // line needs no line ending.
    EXPECT_EQ(project.languageList(), (std::vector<std::string>{"France", "Germany", "United_States"}));
    writeFile(dir.file("winnls.dat"), "Espa\xF1""a\r\n");  // code page 1252
    project.loadLanguageList(dir.file("winnls.dat"));
    // A second load replaces the list instead of appending to it, and the code page byte is
    // converted to UTF-8.
    EXPECT_EQ(project.languageList(), (std::vector<std::string>{"Espa\xC3\xB1""a"}));
    try {
        project.loadLanguageList(dir.file("missing.dat"));
        ADD_FAILURE() << "a missing language list was accepted";
    } catch (const RcError& e) {
        // A missing list is a FileNotFound error, whereas a missing .rc opens as a new project.
        EXPECT_EQ(e.kind(), RcError::Kind::FileNotFound);
    }
}

}  // namespace
}  // namespace tramlex
