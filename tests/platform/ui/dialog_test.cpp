// Dialogs from templates: layout in dialog units, the dialog keys through isDialogMessage, and
// modal dialogs and message boxes answered headless.

#include "ui_fixture.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_answer.h"

using namespace plat;
using namespace uitest;

namespace {

using Dialogs = UiTest;

// Control ids for the form's named items. The tests compare them with the ids in WM_COMMAND, so
// they must differ from each other, from the label's 10, and from IDOK and IDCANCEL.
constexpr int kName = 11, kAgree = 12, kRed = 13, kBlue = 14, kOff = 15;

// Builds a new copy of the form on each call, so a test can change its copy. Coordinates are in
// dialog units. The items are in tab order. Red's WS_GROUP starts the radio group, and the
// disabled Off button's WS_GROUP ends it after Blue. BS_DEFPUSHBUTTON makes OK the default.
DialogTemplate form()
{
    DialogTemplate t;
    t.caption = "Form";
    t.style |= WS_VISIBLE;
    t.x = 10;
    t.y = 10;
    t.cx = 200;
    t.cy = 120;
    // Each item reads class, text, id, name, style, x, y, cx, cy. A non-empty name makes the item
    // a field the modal handler can answer. Items with an empty name are left out of the request's
    // fields.
    t.items = {
        {"STATIC", "&Name:", 10, "", SS_LEFT, 5, 5, 40, 10},
        {"EDIT", "", kName, "name", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 5, 100, 12},
        {"BUTTON", "&Agree", kAgree, "agree", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 80, 10},
        {"BUTTON", "&Red", kRed, "red", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 35, 60, 10},
        {"BUTTON", "&Blue", kBlue, "blue", BS_AUTORADIOBUTTON, 5, 47, 60, 10},
        {"BUTTON", "Off", kOff, "", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED | WS_GROUP, 5, 60, 50, 14},
        {"BUTTON", "OK", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 90, 100, 50, 14},
        {"BUTTON", "Cancel", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 145, 100, 50, 14},
    };
    return t;
}

// What the dialog procedure saw.
struct Seen {
    // Ids of BN_CLICKED notifications, in the order the procedure received them.
    std::vector<int> commands;
    // The wParam of WM_INITDIALOG, which is the control the dialog is about to focus. It stays 0
    // if the procedure never ran.
    HWND initFocus = 0;
    LPARAM initParam = 0;
    std::string nameAtOk;
    // The field values are read at OK time, while the dialog and its controls still exist.
    UINT agreeAtOk = 0;
};

// The returned procedure holds `seen` by reference, so `seen` must outlive the dialog. Modeless
// tests pass false because endDialog does not apply to them. Modal tests pass true so OK and
// Cancel end the loop. Only BN_CLICKED is counted. Other WM_COMMAND codes, such as edit
// notifications, fall through to FALSE.
DLGPROC recorder(Seen& seen, bool endOnButtons)
{
    return [&seen, endOnButtons](HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            seen.initFocus = static_cast<HWND>(wParam);
            seen.initParam = lParam;
            // Returning TRUE lets the dialog put the focus on the control named in wParam.
            return TRUE;
        }
        // The cast to DWORD keeps HIWORD and LOWORD on the low 32 bits of a wider WPARAM.
        if (msg == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
            const int id = LOWORD(static_cast<DWORD>(wParam));
            seen.commands.push_back(id);
            if (id == IDOK) {
                seen.nameAtOk = getDlgItemText(dlg, kName);
                seen.agreeAtOk = isDlgButtonChecked(dlg, kAgree);
            }
            // OK ends with 42 rather than IDOK. A result of 42 therefore proves the procedure
            // itself saw OK, not that some fallback ended the dialog.
            if (endOnButtons && id == IDOK) endDialog(dlg, 42);
            if (endOnButtons && id == IDCANCEL) endDialog(dlg, IDCANCEL);
            return TRUE;
        }
        // FALSE leaves the message to the default dialog handling.
        return FALSE;
    };
}

// A message loop that hands everything to the dialog first, as a program with a modeless dialog does.
void pumpDialog(HWND dlg)
{
    MSG m;
    // Drains the queue without blocking and returns once it is empty. isDialogMessage gets the
    // first look so Tab, arrows, Enter, Escape and mnemonics become dialog navigation. Only the
    // messages it declines are translated into WM_CHAR and dispatched, which is how a typed letter
    // reaches an edit.
    while (peekMessage(m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) break;
        if (!isDialogMessage(dlg, m)) {
            translateMessage(m);
            dispatchMessage(m);
        }
    }
}

// Counts every top-level window plus the windows enumChildWindows reports under each one. The
// tests use it to check that no dialog or item is left behind.
std::size_t windowCount()
{
    std::size_t n = 0;
    enumWindows([&](HWND h) {
        ++n;
        enumChildWindows(h, [&](HWND) {
            ++n;
            return true;
        });
        return true;
    });
    return n;
}

} // namespace

TEST_F(Dialogs, TemplatesLayOutItemsInDialogUnits)
{
    Seen seen;
    const HWND owner = topLevel();
    // 77 is the creation parameter. It arrives as the lParam of WM_INITDIALOG.
    const HWND dlg = createDialog(form(), owner, recorder(seen, false), 77);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(getClassName(dlg), "#32770");
    // Mapping the rectangle 4×8 gives the pixel size of four horizontal and eight vertical dialog
    // units. With a font 6 pixels wide and 13 high, this becomes {0,0,6,13}, and the template
    // width of 200 maps to 200*6/4 = 300 pixels.
    Rect unit{0, 0, 4, 8};
    ASSERT_TRUE(mapDialogRect(dlg, unit));
    EXPECT_GT(unit.right, 3);
    EXPECT_GT(unit.bottom, 8);
    Rect client;
    getClientRect(dlg, client);
    // The template's cx and cy give the size of the client area, not of the whole window.
    EXPECT_EQ(client.width(), 200 * unit.right / 4);
    EXPECT_EQ(client.height(), 120 * unit.bottom / 8);
    for (const DialogItem& item : form().items) {
        const HWND h = getDlgItem(dlg, item.id);
        ASSERT_TRUE(h) << item.text;
        Rect want{item.x, item.y, item.x + item.cx, item.y + item.cy};
        mapDialogRect(dlg, want);
        Rect got;
        getWindowRect(h, got);
        // This is the screen position of the dialog's client origin. Subtracting it from an item's
        // screen rectangle gives the item's position in client coordinates. With the sizes above,
        // the Name edit at x=50 lands at 50*6/4 = 75.
        Point origin{0, 0};
        clientToScreen(dlg, origin);
        EXPECT_EQ(got.offset(-origin.x, -origin.y).topLeft(), (Point{item.x * unit.right / 4, item.y * unit.bottom / 8})) << item.text;
        EXPECT_EQ(dialogItemName(h), item.name);
    }
    // The label has no WS_TABSTOP, so the edit is the first Tab stop.
    EXPECT_EQ(seen.initFocus, getDlgItem(dlg, kName)) << "the first Tab stop";
    EXPECT_EQ(seen.initParam, 77);
    EXPECT_EQ(getFocus(), getDlgItem(dlg, kName));
    // DM_GETDEFID packs the id into the low word and DC_HASDEFID into the high word.
    EXPECT_EQ(sendMessage(dlg, DM_GETDEFID), static_cast<LRESULT>(MAKELONG(IDOK, DC_HASDEFID)));
    EXPECT_FALSE(endDialog(dlg, 1)) << "a modeless dialog is destroyed, not ended";
    // Signed conversion. The text becomes "-12" and reads back as -12. "12a" is not a whole
    // number, so it reads as 0 and ok is set to false.
    setDlgItemInt(dlg, kName, -12);
    bool ok = false;
    EXPECT_EQ(getDlgItemInt(dlg, kName, &ok), -12);
    EXPECT_TRUE(ok);
    setDlgItemText(dlg, kName, "12a");
    EXPECT_EQ(getDlgItemInt(dlg, kName, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(Dialogs, AnUnknownClassFailsTheWholeTemplate)
{
    DialogTemplate t = form();
    // Inserting at index 3 means the three items before it are already created when creation
    // fails. The window count then shows that those items were torn down too. dialogBox reports
    // the same failure as -1.
    t.items.insert(t.items.begin() + 3, DialogItem{"NoSuchClass", "", 99, "ghost", 0, 0, 0, 10, 10});
    const std::size_t before = windowCount();
    Seen seen;
    EXPECT_EQ(createDialog(t, 0, recorder(seen, false)), 0u);
    EXPECT_EQ(windowCount(), before) << "nothing half-built is left";
    EXPECT_EQ(dialogBox(t, 0, recorder(seen, true)), -1);
    EXPECT_EQ(seen.initFocus, 0u) << "the procedure never ran";
}

TEST_F(Dialogs, TabArrowsEnterEscapeAndMnemonics)
{
    Seen seen;
    const HWND dlg = createDialog(form(), 0, recorder(seen, false));
    ASSERT_TRUE(dlg);
    // Handles the messages from creation before any keys are pressed.
    pumpDialog(dlg);
    // Holds the modifier across the key press, then pumps so the dialog acts on the key before the
    // next check.
    auto tap = [&](UINT vk, UINT modifier = 0) {
        if (modifier) headless::keyDown(modifier);
        headless::keyPress(vk);
        if (modifier) headless::keyUp(modifier);
        pumpDialog(dlg);
    };
    auto focusId = [] { return getDlgCtrlID(getFocus()); };

    // Tab walks the Tab stops in template order, skipping the disabled one, and wraps.
    std::vector<int> order;
    // Starting from Name: Agree, then Red as the group's only Tab stop. Blue has no WS_TABSTOP,
    // and the disabled Off is skipped. Then OK, Cancel, and back to Name.
    for (int i = 0; i < 5; ++i) {
        tap(VK_TAB);
        order.push_back(focusId());
    }
    EXPECT_EQ(order, (std::vector<int>{kAgree, kRed, IDOK, IDCANCEL, kName}));
    // Shift+Tab from Name goes backward and wraps to Cancel.
    tap(VK_TAB, VK_SHIFT);
    EXPECT_EQ(focusId(), IDCANCEL);
    EXPECT_TRUE(sendMessage(getDlgItem(dlg, IDCANCEL), WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON)
        << "the focused push button looks like the default";

    // Arrows move inside the radio group and check the automatic radio button they land on.
    setFocus(getDlgItem(dlg, kRed));
    // Down stays within Red's group. Both buttons are automatic radios, so landing on Blue checks
    // it. The second Down wraps to Red, which checks Red and clears Blue.
    tap(VK_DOWN);
    EXPECT_EQ(focusId(), kBlue);
    EXPECT_EQ(isDlgButtonChecked(dlg, kBlue), BST_CHECKED);
    tap(VK_DOWN);
    EXPECT_EQ(focusId(), kRed) << "the group wraps; the disabled button starts another group";
    EXPECT_EQ(isDlgButtonChecked(dlg, kBlue), BST_UNCHECKED);

    // Enter: the default button, or the focused push button; Escape: Cancel.
    struct Case {
        int focus;
        UINT key;
        int command;
    } cases[] = {{kName, VK_RETURN, IDOK}, {IDCANCEL, VK_RETURN, IDCANCEL}, {kName, VK_ESCAPE, IDCANCEL}, {kAgree, VK_RETURN, IDOK}};
    for (const Case& c : cases) {
        // lParam TRUE makes wParam a control handle rather than a next/previous flag.
        sendMessage(dlg, WM_NEXTDLGCTL, static_cast<WPARAM>(getDlgItem(dlg, c.focus)), TRUE);
        // Cleared after the focus move, so only the command caused by the key is left.
        seen.commands.clear();
        tap(c.key);
        EXPECT_EQ(seen.commands, std::vector<int>{c.command}) << "focus " << c.focus << " key " << c.key;
    }
    // Cancel becomes the default, so Enter from the edit now sends IDCANCEL.
    sendMessage(dlg, DM_SETDEFID, IDCANCEL);
    EXPECT_TRUE(sendMessage(getDlgItem(dlg, IDCANCEL), WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    sendMessage(dlg, WM_NEXTDLGCTL, static_cast<WPARAM>(getDlgItem(dlg, kName)), TRUE);
    seen.commands.clear();
    tap(VK_RETURN);
    EXPECT_EQ(seen.commands, std::vector<int>{IDCANCEL}) << "a new default id";

    // Mnemonics: Alt+letter anywhere; a label hands the focus on; a plain letter types in a field.
    tap('A', VK_MENU);
    EXPECT_EQ(isDlgButtonChecked(dlg, kAgree), BST_CHECKED);
    // The "&Name:" label cannot take the focus, so its mnemonic passes the focus on to the next
    // control, the edit.
    tap('N', VK_MENU);
    EXPECT_EQ(focusId(), kName);
    EXPECT_EQ(getDlgItemText(dlg, kName), "") << "tabbing in selects all, nothing typed yet";
    // The edit takes characters, so a plain B is typed into it rather than hitting Blue's
    // mnemonic.
    tap('B');
    EXPECT_EQ(getDlgItemText(dlg, kName), "b");
    EXPECT_EQ(isDlgButtonChecked(dlg, kBlue), BST_UNCHECKED);
    sendMessage(dlg, WM_NEXTDLGCTL, static_cast<WPARAM>(getDlgItem(dlg, kAgree)), TRUE);
    // The checkbox takes no characters, so a plain B acts as Blue's mnemonic. It focuses Blue and
    // checks it.
    tap('B');
    EXPECT_EQ(isDlgButtonChecked(dlg, kBlue), BST_CHECKED) << "where the focus takes no characters, the letter alone";
    EXPECT_EQ(focusId(), kBlue);
}

TEST_F(Dialogs, HeadlessAnswersSetFieldsThenPressTheButton)
{
    const HWND owner = topLevel();
    Seen seen;
    ModalRequest asked;
    bool ownerWasDisabled = false;
    // setModalHandler returns the handler it replaces. Restoring it afterwards keeps later tests
    // unaffected. The handler runs in place of the dialog's loop, so it can see that the owner is
    // disabled.
    auto previous = setModalHandler([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        asked = r;
        ownerWasDisabled = !isWindowEnabled(owner);
        ModalAnswer a;
        // "&ok" still presses OK, as the result 42 shows. Caption matching therefore ignores case
        // and the ampersand. The values are applied before the press, since the procedure reads
        // "Ann" at OK.
        a.caption = "&ok";
        a.values["name"] = ModalValue::ofText("Ann");
        a.values["agree"] = ModalValue::ofNumber(1);
        a.values["blue"] = ModalValue::ofNumber(1);
        return a;
    });
    DialogTemplate t = form();
    const LRESULT result = dialogBox(t, owner, recorder(seen, true));
    setModalHandler(previous);

    EXPECT_EQ(result, 42);
    EXPECT_EQ(seen.nameAtOk, "Ann");
    EXPECT_EQ(seen.agreeAtOk, static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(asked.kind, ModalRequest::Kind::Dialog);
    EXPECT_EQ(asked.caption, "Form");
    // Buttons come from the push buttons in template order, including the disabled Off. Fields
    // come only from named items, so Red sits at index 2.
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Off", "OK", "Cancel"}));
    ASSERT_EQ(asked.fields.size(), 4u);
    EXPECT_EQ(asked.fields[0].name, "name");
    EXPECT_EQ(asked.fields[0].kind, ModalField::Kind::Text);
    EXPECT_EQ(asked.fields[1].name, "agree");
    EXPECT_EQ(asked.fields[1].kind, ModalField::Kind::Check);
    EXPECT_EQ(asked.fields[3].name, "blue");
    // Only the owner remains.
    EXPECT_EQ(windowCount(), 1u) << "the dialog is gone, the owner stays";
}

// None of these answers ends the dialog. The procedure then gets IDCANCEL, and dialogBox returns
// IDCANCEL even when the procedure ignores it. A ModalAnswer built from an id clicks that button;
// one whose caption matches no button clicks nothing.
TEST_F(Dialogs, ADialogLeftOpenEndsAsCancel)
{
    struct Case {
        const char* what;
        bool handler;
        std::optional<ModalAnswer> answer;
        bool procEnds;
        LRESULT result;
        std::vector<int> commands;
    } cases[] = {
        {"no handler", false, std::nullopt, true, IDCANCEL, {IDCANCEL}},
        {"handler without an answer", true, std::nullopt, true, IDCANCEL, {IDCANCEL}},
        {"a button the procedure ignores", true, ModalAnswer{kAgree, "", {}}, true, IDCANCEL, {kAgree, IDCANCEL}},
        {"a caption nobody has", true, ModalAnswer{0, "Maybe", {}}, true, IDCANCEL, {IDCANCEL}},
        {"a procedure that never ends", true, ModalAnswer{IDOK, "", {}}, false, IDCANCEL, {IDOK, IDCANCEL}},
    };
    for (const Case& c : cases) {
        Seen seen;
        // An empty ModalHandler means no one answers.
        auto previous = setModalHandler(c.handler ? ModalHandler([&](const ModalRequest&) { return c.answer; }) : ModalHandler());
        const LRESULT result = dialogBox(form(), 0, recorder(seen, c.procEnds));
        setModalHandler(previous);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(seen.commands, c.commands) << c.what;
        // No owner was created, so zero windows proves the dialog was destroyed in every case.
        EXPECT_EQ(windowCount(), 0u) << c.what;
    }
}

TEST_F(Dialogs, EndingInInitDialogSkipsTheQuestion)
{
    bool asked = false;
    auto previous = setModalHandler([&](const ModalRequest&) -> std::optional<ModalAnswer> {
        asked = true;
        return std::nullopt;
    });
    // Ending from WM_INITDIALOG returns 7 before the handler is ever asked.
    const LRESULT result = dialogBox(form(), 0, [](HWND dlg, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) endDialog(dlg, 7);
        return FALSE;
    });
    setModalHandler(previous);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(asked);
}

TEST_F(Dialogs, MessageBoxesShareTheHandler)
{
    ModalRequest asked;
    auto previous = setModalHandler([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        asked = r;
        ModalAnswer a;
        a.caption = "NO";
        return a;
    });
    // "NO" matches the box's "No" button and returns IDNO. An MB_OK box has no such button, so the
    // same answer falls back to the box's default, IDOK.
    EXPECT_EQ(messageBox(0, "Save?", "App", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(asked.kind, ModalRequest::Kind::MessageBox);
    EXPECT_EQ(asked.text, "Save?");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    EXPECT_EQ(messageBox(0, "Done", "App", MB_OK), IDOK) << "an answer that is no button of the box: the default";
    setModalHandler(previous);
}

TEST_F(Dialogs, ListsInTemplatesAnswerBySelection)
{
    DialogTemplate t = form();
    t.items.push_back({"LISTBOX", "", 20, "colour", LBS_NOTIFY | WS_TABSTOP | WS_BORDER, 90, 20, 60, 40});
    t.items.push_back({"COMBOBOX", "", 21, "size", CBS_DROPDOWNLIST | WS_TABSTOP, 90, 65, 60, 50});
    ModalRequest asked;
    auto previous = setModalHandler([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        asked = r;
        ModalAnswer a;
        a.caption = "OK";
        // A Selection answer is an index. Colour 2 picks "blue" and size 1 picks "large".
        a.values["colour"] = ModalValue::ofNumber(2);
        a.values["size"] = ModalValue::ofNumber(1);
        return a;
    });
    // Stays -5 if the procedure never handled OK.
    LRESULT colour = -5, size = -5;
    const LRESULT result = dialogBox(t, 0, [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            for (const char* s : {"red", "green", "blue"}) sendDlgItemMessage(dlg, 20, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            for (const char* s : {"small", "large"}) sendDlgItemMessage(dlg, 21, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            // The combo starts on index 0. The request reports that as the field's value, so the
            // handler is asked after WM_INITDIALOG.
            sendDlgItemMessage(dlg, 21, CB_SETCURSEL, 0);
            return TRUE;
        }
        if (msg == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == IDOK) {
            colour = sendDlgItemMessage(dlg, 20, LB_GETCURSEL);
            size = sendDlgItemMessage(dlg, 21, CB_GETCURSEL);
            endDialog(dlg, IDOK);
            return TRUE;
        }
        return FALSE;
    });
    setModalHandler(previous);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(colour, 2);
    EXPECT_EQ(size, 1);
    // The form's four named fields come first, then the list and the combo in template order.
    ASSERT_EQ(asked.fields.size(), 6u);
    EXPECT_EQ(asked.fields[4].name, "colour");
    EXPECT_EQ(asked.fields[4].kind, ModalField::Kind::Selection);
    EXPECT_EQ(asked.fields[4].value, -1) << "nothing chosen yet";
    EXPECT_EQ(asked.fields[5].value, 0);
}

// A page dialog made as a child of a modal one (a tab of a frame): its named items answer with the
// frame's, its buttons stay its own, and the frame's OK sees what the answer set.
TEST_F(Dialogs, HeadlessAnswersReachChildDialogs)
{
    DialogTemplate page;
    page.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    page.cx = 100;
    page.cy = 40;
    page.items = {
        {"EDIT", "", 300, "inner", WS_BORDER | WS_TABSTOP, 5, 5, 80, 12},
        {"BUTTON", "Add", 301, "", BS_PUSHBUTTON | WS_TABSTOP, 5, 20, 40, 14},
    };
    DialogTemplate frame;
    frame.caption = "Frame";
    frame.cx = 160;
    frame.cy = 80;
    frame.items = {
        {"EDIT", "", kName, "name", WS_BORDER | WS_TABSTOP, 5, 5, 80, 12},
        {"BUTTON", "OK", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 60, 50, 14},
    };
    HWND child = 0;
    std::string innerAtOk;
    ModalRequest asked;
    auto previous = setModalHandler([&](const ModalRequest& r) -> std::optional<ModalAnswer> {
        asked = r;
        ModalAnswer a;
        a.caption = "OK";
        a.values["inner"] = ModalValue::ofText("deep");
        return a;
    });
    const LRESULT result = dialogBox(frame, topLevel(), [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            // Created during WM_INITDIALOG, so the page exists by the time the handler is asked.
            // Its named edit then appears after the frame's field, and its Add button stays out of
            // the list.
            child = createDialog(page, dlg, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return FALSE; });
            return TRUE;
        }
        if (msg == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == IDOK) {
            // The inner edit lives on the page, so it is read through the child's handle.
            innerAtOk = getDlgItemText(child, 300);
            endDialog(dlg, IDOK);
            return TRUE;
        }
        return FALSE;
    });
    setModalHandler(previous);
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(innerAtOk, "deep");
    ASSERT_EQ(asked.fields.size(), 2u);
    EXPECT_EQ(asked.fields[0].name, "name");
    EXPECT_EQ(asked.fields[1].name, "inner");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"OK"})) << "the page's own buttons are not the frame's";
}

// Whichever way a box is answered, the keyboard goes back to the window that had it, or to the owner
// when that window is gone; a handler that moved it to another window keeps it there.
TEST_F(Dialogs, TheFocusComesBackAfterABox)
{
    struct Case {
        const char* what;
        bool handler;            // a handler answers (else nobody does, and the box gives up)
        bool dialog;             // a modal dialog (else a message box)
        bool destroyFocused;     // the answer destroys the window that had the focus
        bool focusElsewhere;     // the answer moves the focus to another top-level window
    } cases[] = {
        {"message box, answered", true, false, false, false},
        {"message box, nobody to ask", false, false, false, false},
        {"dialog, answered", true, true, false, false},
        {"dialog, nobody to ask", false, true, false, false},
        {"message box, focused window gone", true, false, true, false},
        {"dialog, focused window gone", true, true, true, false},
        {"dialog, the answer moved the focus", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes a new owner with a focused child, plus a second top-level window with
        // its own field. Both are destroyed at the end so cases do not affect each other.
        const HWND owner = topLevel();
        const HWND field = child(owner, {10, 10, 100, 30});
        const HWND other = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 100, 700, 300});
        const HWND otherField = child(other, {10, 10, 100, 30});
        setFocus(field);
        ASSERT_EQ(getFocus(), field);
        auto answer = [&](const ModalRequest&) -> std::optional<ModalAnswer> {
            if (c.destroyFocused) destroyWindow(field);
            if (c.focusElsewhere) setFocus(otherField);
            ModalAnswer a;
            // "OK" presses the form's OK, which the recorder ends on. "Yes" answers the MB_YESNO
            // box.
            a.caption = c.dialog ? "OK" : "Yes";
            return a;
        };
        auto previous = setModalHandler(c.handler ? ModalHandler(answer) : ModalHandler());
        if (c.dialog) {
            Seen seen;
            dialogBox(form(), owner, recorder(seen, true));
        } else {
            messageBox(owner, "Sure?", "App", MB_YESNO);
        }
        setModalHandler(previous);
        // Lets queued messages run before the focus is checked.
        pump();
        // A moved focus stays where the handler put it. A destroyed field sends the focus to the
        // owner. Otherwise the field gets it back.
        EXPECT_EQ(getFocus(), c.focusElsewhere ? otherField : c.destroyFocused ? owner : field);
        destroyWindow(other);
        destroyWindow(owner);
    }
}
