// The drive list control's class in a window, over a fake drive source with the kinds this machine
// lacks (a removable drive, a CD-ROM): the lines it fills, the kind filters refilling, Drive on them,
// Change once per change, and the records following lines the program adds and removes.

#include "controls/drivelist/drive_ctrl.h"

#include "platform/com/dispatch.h"
#include "platform/com/site.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "tests/platform/com/sink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace plat;
using namespace plat::com;
using kvdrive::CKv3dDriveCtrl;

namespace {

// A client site that answers only the user-mode ambient, reporting true, and declines every other
// ambient; it has no extender or container.
class Site : public Object<IControlSite> {
public:
    bool ambient(DISPID id, Variant& out) override
    {
        if (id != DISPID_AMBIENT_USERMODE) return false;
        out = Variant(true);
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

// A container hands the combo box's owner-draw, command and colour messages back to it.
LRESULT formProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    LRESULT r = 0;
    // reflectMessage returns true when it handled the message and leaves the result in r; anything
    // it does not take falls through to the default procedure.
    if (reflectMessage(h, m, w, l, r)) return r;
    return defWindowProc(h, m, w, l);
}

// Letter -> kind and label.
class Drives final : public kvdrive::DriveSource {
public:
    // The three drives cover kinds this machine lacks: a removable 'a' with no label, a fixed 'c'
    // labelled SYS and a CD-ROM 'e' labelled DISC. The lines they yield are "a:", "c: [SYS]" and
    // "e: [DISC]", because the removable line carries no label.
    std::map<char, std::pair<UINT, std::string>> drives{
        {'a', {kvdrive::DRIVE_REMOVABLE, ""}}, {'c', {kvdrive::DRIVE_FIXED, "SYS"}}, {'e', {kvdrive::DRIVE_CDROM, "DISC"}}};
    std::vector<std::string> listing() override
    {
        std::vector<std::string> items;
        // Each letter is offered as "[-x-]", the bracketed form the fill reads a drive from.
        for (const auto& [letter, d] : drives) items.push_back(std::string{"[-"} + letter + "-]");
        return items;
    }
    // root[0] is the letter. map::at throws if the fill asks for a letter the map lacks.
    UINT driveType(const std::string& root) override { return drives.at(root[0]).first; }
    bool volumeLabel(const std::string& root, std::string& label) override
    {
        label = drives.at(root[0]).second;
        return true;
    }
    bool networkName(const std::string&, std::string&) override { return false; }
    int currentDrive() override { return 3; }
};

class DriveCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QUILLON_BACKEND", "headless", 1);
        // The static lambda registers the form class once for every test in the process. Each
        // later SetUp only checks the stored result.
        static const bool registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = &formProc;
            wc.lpszClassName = "DriveListTestForm";
            return registerClass(wc) != 0;
        }();
        ASSERT_TRUE(registered);
        m_form = createWindowEx(0, "DriveListTestForm", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0);
        m_ctl = makeRef<CKv3dDriveCtrl>();
        m_ctl->setClientSite(RefPtr<IControlSite>(m_site.get()));
        m_ctl->initNew();
        // The source is installed before in-place activation, so the lines present once SetUp
        // returns come from Drives, not from the machine.
        m_ctl->setDriveSource(std::make_unique<Drives>());
        m_sink = makeRef<testing_com::RecordingSink>();
        std::uint32_t cookie = 0;
        // The recording sink is advised on the events interface, so every event the control fires,
        // Change among them, lands in m_sink->events.
        m_ctl->findConnectionPoint(CKv3dDriveCtrl::classInfoOf().eventsIid)->advise(RefPtr<IDispatch>(m_sink.get()), cookie);
        ASSERT_NE(m_ctl->inPlaceActivate(m_form, Rect{0, 0, 200, 30}, 7), 0u);
    }
    void TearDown() override
    {
        // The control is deactivated while its parent form still exists. The form is destroyed
        // next, and the pending messages are then drained so none outlive the test.
        m_ctl->inPlaceDeactivate();
        destroyWindow(m_form);
        processPendingMessages();
    }
    std::string lines()
    {
        std::string all;
        // The lines are joined with "|", giving for example "a:|c: [SYS]|e: [DISC]" right after
        // SetUp.
        for (int i = 0; i < m_ctl->listCount(); ++i) all += (i ? "|" : "") + m_ctl->list(static_cast<std::int16_t>(i));
        return all;
    }

    int changes() const
    {
        int n = 0;
        // The comparison yields a bool, which adds 1 for each Change and 0 for any other event.
        for (const auto& e : m_sink->events) n += e.id == kvdrive::dispid::Change;
        return n;
    }

    RefPtr<Site> m_site = makeRef<Site>();
    RefPtr<CKv3dDriveCtrl> m_ctl;
    RefPtr<testing_com::RecordingSink> m_sink;
    HWND m_form = 0;
};

} // namespace

TEST_F(DriveCtrlTest, RemovableAndCdRomDrivesFillAndFilter)
{
    EXPECT_EQ(lines(), "a:|c: [SYS]|e: [DISC]");
    EXPECT_EQ(m_ctl->listIndex(), 1) << "the current drive";
    // Each flag change refills the list at once: clearing the removable kind drops "a:".
    m_ctl->setFlag<CKv3dDriveCtrl::fDriveRemovable>(false);
    EXPECT_EQ(lines(), "c: [SYS]|e: [DISC]");
    m_ctl->setFlag<CKv3dDriveCtrl::fDriveCDRom>(false);
    EXPECT_EQ(lines(), "c: [SYS]");
    m_ctl->setFlag<CKv3dDriveCtrl::fDriveRemovable>(true);
    // With removable back on and fixed and CD-ROM off, only "a:" is left. C:, the current drive,
    // is no longer listed.
    m_ctl->setFlag<CKv3dDriveCtrl::fDriveFixed>(false);
    EXPECT_EQ(lines(), "a:");
    EXPECT_EQ(m_ctl->listIndex(), 0) << "the current drive filtered out: line 0";
}

TEST_F(DriveCtrlTest, DriveSelectsByLetterAndChangeFiresOncePerChange)
{
    m_ctl->setDrive("E:\\");
    EXPECT_EQ(m_ctl->drive().str(), "e:\\");
    // "e" names the drive already selected by the "E:\\" call above. The count of 1 therefore
    // shows that the first call fired Change and this one did not.
    m_ctl->setDrive("e");
    EXPECT_EQ(changes(), 1);
    m_ctl->setListIndex(0);
    // The second call repeats index 0 and fires nothing, so only one more Change is counted.
    m_ctl->setListIndex(0);
    EXPECT_EQ(changes(), 2);
    // Each row pairs a refused index with the error number expected: -2, 3 (one past the last of
    // three lines) and 4 are each refused with 381.
    const int table[][2] = {{-2, 381}, {3, 381}, {4, 381}};
    for (const auto& c : table) {
        try {
            m_ctl->setListIndex(static_cast<std::int16_t>(c[0]));
            ADD_FAILURE() << "ListIndex " << c[0] << " accepted";
        } catch (const DispException& e) {
            EXPECT_EQ(e.number(), c[1]) << "ListIndex " << c[0];
        }
    }
    EXPECT_EQ(m_ctl->listIndex(), 0) << "a refused index keeps the selection";
}

TEST_F(DriveCtrlTest, RecordsMoveWithTheirLines)
{
    m_ctl->setListData(0, 10);
    m_ctl->setListData(2, 30);
    // Inserting "new" at 1 shifts the later lines down. The record 30 moves from 2 to 3, and the
    // selected C: line moves from 1 to 2.
    EXPECT_EQ(m_ctl->addItem("new", Variant(std::int16_t{1})), 1);
    EXPECT_EQ(m_ctl->listData(0), 10);
    EXPECT_EQ(m_ctl->listData(1), 0) << "a fresh record";
    EXPECT_EQ(m_ctl->listData(3), 30);
    EXPECT_EQ(m_ctl->listIndex(), 2) << "the selection moved down with its line";
    m_ctl->removeItem(Variant(std::int16_t{0}));
    EXPECT_EQ(m_ctl->listData(2), 30);
    m_ctl->setList(2, "renamed");
    EXPECT_EQ(m_ctl->listData(2), 30) << "replacing keeps the record";
    EXPECT_EQ(lines(), "new|c: [SYS]|renamed");
    m_ctl->setListIndex(0);
    // Only the explicit setListIndex(0) counted. The shifts from adding and removing lines fired
    // no Change.
    EXPECT_EQ(changes(), 1) << "no stray Change from the moved lines";
}

// The identifiers hosts and stored forms depend on.
TEST(DriveListIdentity, TypeLibraryFixesNamesAndDispids)
{
    const ClassInfo& info = CKv3dDriveCtrl::classInfoOf();
    // Stored forms and hosts find the control by these strings and GUIDs, and the test also fixes
    // its three property pages.
    EXPECT_EQ(info.progId, "KVGDRL.Kv3dDriveCtrl.1");
    EXPECT_EQ(info.typeLib->name, "KvgdrlLib");
    EXPECT_EQ(info.clsid, guid("{33DFC840-BECD-11CE-9BE9-00AA00575482}"));
    EXPECT_EQ(info.dispatchIid, guid("{33DFC841-BECD-11CE-9BE9-00AA00575482}"));
    EXPECT_EQ(info.eventsIid, guid("{33DFC842-BECD-11CE-9BE9-00AA00575482}"));
    EXPECT_EQ(info.pages.size(), 3u);
    // The negative ids are the standard stock dispids for Refresh, AboutBox, Enabled, hWnd and
    // Appearance. The positive ids are the control's own.
    const std::pair<const char*, DISPID> members[] = {
        {"FontBold", 2}, {"FontUnderline", 7}, {"BevelStyleInner", 8}, {"BorderStyle", 10}, {"Case", 12},
        {"FindInstr", 16}, {"LastReplaced", 20}, {"Screenupdate", 24}, {"ListIndex", 28}, {"MaxDrop", 30},
        {"Drive", 31}, {"DriveRemovable", 34}, {"TransparentColor", 38}, {"DriveRamDisk", 40}, {"MouseIcon", 41},
        {"DefaultPics", 42}, {"AddItem", 43}, {"RemoveItem", 44}, {"ListData", 45}, {"List", 49},
        {"Refresh", -550}, {"AboutBox", -552}, {"Enabled", -514}, {"hWnd", -515}, {"Appearance", -520}};
    for (const auto& [name, id] : members) {
        const MemberInfo* m = info.findMember(name);
        // ASSERT ends the test here, before the null member could be dereferenced below.
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->id, id) << name;
    }
    const std::pair<const char*, DISPID> events[] = {
        {"Change", 1}, {"CloseUp", 2}, {"DropDown", 3}, {"Click", -600}, {"DblClick", -601}, {"KeyDown", -602}, {"MouseUp", -607}};
    for (const auto& [name, id] : events) {
        const MemberInfo* e = info.findEvent(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->id, id) << name;
    }
}
