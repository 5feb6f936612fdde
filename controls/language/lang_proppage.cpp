// The design control's page window. Items keep no state of their own beyond what is shown: the
// model holds the slots; the items are refilled from it after each operation.

#include "controls/language/lang_proppage.h"

#include "platform/com/errors.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"

#include <string>
#include <vector>

namespace zblang {

using namespace plat;

namespace {

// One caption, used both for the dialog template and for error message boxes.
constexpr char kCaption[] = "Language Design";

// Asks for the length first and allocates one more byte for the terminating NUL that the list
// copies, then trims the string back to the length. A negative length (an error answer) gives an
// empty string.
std::string itemText(HWND dlg, int id, bool combo, int index)
{
    const LRESULT len = sendDlgItemMessage(dlg, id, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (len < 0) return {};
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    sendDlgItemMessage(dlg, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(len));
    return s;
}

// Empties the list or combo box, then appends each line in order, so the item order follows the
// model's order.
void fill(HWND dlg, int id, bool combo, const std::vector<std::string>& lines)
{
    sendDlgItemMessage(dlg, id, combo ? CB_RESETCONTENT : LB_RESETCONTENT);
    for (const auto& l : lines)
        sendDlgItemMessage(dlg, id, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.c_str()));
}

// -1 when no line is selected, which the model treats as no slot.
int listSelection(HWND dlg, int id) { return static_cast<int>(sendDlgItemMessage(dlg, id, LB_GETCURSEL)); }

} // namespace

// Sizes and positions are in dialog units. The same template serves the modeless, child and modal
// pages and gives pageSize its answer.
DialogTemplate CZbLang2PropPage::pageTemplate()
{
    DialogTemplate t;
    t.caption = kCaption;
    t.style |= DS_CENTER;
    t.cx = 330;
    t.cy = 210;
    const DWORD tab = WS_TABSTOP;
    const DWORD list = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | tab;
    const DWORD combo = CBS_DROPDOWN | WS_VSCROLL | tab;
    const DWORD check = BS_AUTOCHECKBOX | tab;
    t.items = {
        {"STATIC", "Controls", 0, {}, SS_LEFT, 6, 6, 90, 8},
        {"LISTBOX", {}, IdControls, "Controls", list, 6, 16, 90, 120},
        {"BUTTON", "Add >", IdAdd, "Add", tab, 102, 30, 40, 14},
        {"BUTTON", "All >", IdAll, "All", tab, 102, 50, 40, 14},
        {"BUTTON", "< Del", IdDel, "Del", tab, 102, 70, 40, 14},
        {"STATIC", "Localized Controls", 0, {}, SS_LEFT, 148, 6, 90, 8},
        {"LISTBOX", {}, IdLocalized, "Localized Controls", list, 148, 16, 90, 120},
        {"STATIC", "Property", 0, {}, SS_LEFT, 244, 6, 80, 8},
        {"COMBOBOX", {}, IdProperty, "Property", combo, 244, 16, 80, 80},
        {"BUTTON", "An array controled by...", IdIsArray, "Array", check, 244, 34, 80, 10},
        {"STATIC", "Index", 0, {}, SS_LEFT, 244, 46, 80, 8},
        {"COMBOBOX", {}, IdIndex, "Index", combo, 244, 56, 80, 80},
        {"STATIC", "Source", 0, {}, SS_LEFT, 244, 74, 80, 8},
        {"COMBOBOX", {}, IdSource, "Source", combo, 244, 84, 80, 80},
        {"STATIC", "Resource", 0, {}, SS_LEFT, 6, 142, 40, 8},
        {"EDIT", {}, IdNumber, "Resource", ES_AUTOHSCROLL | WS_BORDER | tab, 48, 140, 40, 12},
        {"EDIT", {}, IdText, "Text", ES_AUTOHSCROLL | WS_BORDER | tab, 92, 140, 180, 12},
        {"BUTTON", "'Raw' ", IdRaw, "Raw", check, 278, 140, 46, 10},
        {"BUTTON", "Save Control Position Information?", IdSavePosition, "Save Position", check, 6, 158, 180, 10},
        {"BUTTON", "&Editor", IdEditor, "Editor", tab, 6, 188, 44, 14},
        {"BUTTON", "&Clear", IdClear, "Clear", tab, 54, 188, 44, 14},
        {"BUTTON", "&Save RC", IdSaveRc, "Save RC", tab, 102, 188, 44, 14},
        {"BUTTON", "&Refresh", IdRefresh, "Refresh", tab, 150, 188, 44, 14},
        {"BUTTON", "OK", IDOK, {}, BS_DEFPUSHBUTTON | tab, 232, 188, 44, 14},
        {"BUTTON", "Cancel", IDCANCEL, {}, tab, 280, 188, 44, 14},
    };
    return t;
}

// Modeless top-level page, visible from creation. Its messages go to proc.
HWND CZbLang2PropPage::create(HWND owner)
{
    DialogTemplate t = pageTemplate();
    t.style |= WS_VISIBLE;
    return createDialog(t, owner, [this](HWND d, UINT m, WPARAM w, LPARAM l) { return proc(d, m, w, l); });
}

// As a tab in a frame the page loses its caption and its OK and Cancel items and becomes a
// control-style child. It is moved into `rect` only if creation succeeded.
HWND CZbLang2PropPage::createChild(HWND parent, const plat::Rect& rect)
{
    // The frame has OK and Cancel of its own.
    DialogTemplate t = pageTemplate();
    t.caption.clear();
    t.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    std::erase_if(t.items, [](const DialogItem& i) { return i.id == IDOK || i.id == IDCANCEL; });
    const HWND page = createDialog(t, parent, [this](HWND d, UINT m, WPARAM w, LPARAM l) { return proc(d, m, w, l); });
    if (page) setWindowPos(page, 0, rect.left, rect.top, rect.width(), rect.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return page;
}

LRESULT CZbLang2PropPage::run(HWND owner)
{
    // Modal page. It returns the code passed to endDialog by the OK or Cancel handling in command.
    return dialogBox(pageTemplate(), owner, [this](HWND d, UINT m, WPARAM w, LPARAM l) { return proc(d, m, w, l); });
}

// m_filling is set while the page writes its own items. Notifications caused by those writes are
// then ignored, so half-refilled items are never stored into the slot.
LRESULT CZbLang2PropPage::proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        fillLists(dlg);
        showFields(dlg);
        return TRUE;
    case WM_COMMAND:
        if (!m_filling) command(dlg, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// Refills the three lists from the model and selects the model's selected line in "Localized
// Controls". A selection of -1 clears the highlight.
void CZbLang2PropPage::fillLists(HWND dlg)
{
    m_filling = true;
    fill(dlg, IdControls, false, m_model.controls());
    fill(dlg, IdLocalized, false, m_model.localized());
    fill(dlg, IdSource, true, m_model.sources());
    sendDlgItemMessage(dlg, IdLocalized, LB_SETCURSEL, static_cast<WPARAM>(m_model.selected()));
    m_filling = false;
}

void CZbLang2PropPage::fillPropertyChoices(HWND dlg)
{
    const std::string& key = m_model.fields().control;
    fill(dlg, IdProperty, true, m_model.stringProperties(key));
    fill(dlg, IdIndex, true, m_model.indexProperties(key));
}

// The property choices depend on the slot's control, so they are refilled before the texts are
// set. showText runs after m_filling is cleared because it sets and clears the flag itself.
void CZbLang2PropPage::showFields(HWND dlg)
{
    m_filling = true;
    const Slot& f = m_model.fields();
    fillPropertyChoices(dlg);
    setDlgItemText(dlg, IdProperty, f.property);
    setDlgItemText(dlg, IdIndex, f.indexProperty);
    setDlgItemText(dlg, IdSource, f.source);
    // Number 0 shows as an empty field; storeFields turns an empty field back into 0.
    setDlgItemText(dlg, IdNumber, f.rc ? std::to_string(f.rc) : std::string());
    checkDlgButton(dlg, IdIsArray, f.isArray ? BST_CHECKED : 0);
    checkDlgButton(dlg, IdSavePosition, f.savePosition ? BST_CHECKED : 0);
    m_filling = false;
    showText(dlg);
}

void CZbLang2PropPage::showText(HWND dlg)
{
    m_filling = true;
    // Shows the raw text or the resolved text according to the "'Raw'" box.
    setDlgItemText(dlg, IdText, m_model.resourceText(isDlgButtonChecked(dlg, IdRaw) == BST_CHECKED));
    m_filling = false;
}

// The items' state into the selected slot (nothing when no slot is selected). A number field that
// is not a whole number keeps the slot's number.
void CZbLang2PropPage::storeFields(HWND dlg)
{
    // With no selected slot nothing is stored. The number field maps as follows: "" gives 0, "42"
    // gives 42, and "abc" fails the integer read and keeps the slot's number. The save-position
    // box is not read here, because setSavePosition has to involve the editor.
    if (m_model.selected() < 0) return;
    Slot& f = m_model.fields();
    f.property = getDlgItemText(dlg, IdProperty);
    f.indexProperty = getDlgItemText(dlg, IdIndex);
    f.source = getDlgItemText(dlg, IdSource);
    const std::string number = getDlgItemText(dlg, IdNumber);
    bool ok = false;
    const int n = getDlgItemInt(dlg, IdNumber, &ok);
    if (number.empty()) f.rc = 0;
    else if (ok) f.rc = n;
    f.isArray = isDlgButtonChecked(dlg, IdIsArray) == BST_CHECKED;
}

// The line selected in "Localized Controls" becomes the model's selected slot (its fields stored
// into the previous one first).
void CZbLang2PropPage::takeSelection(HWND dlg)
{
    // Nothing changes when the same line is selected again, so the fields shown are not reloaded
    // over the user's edits.
    const int line = listSelection(dlg, IdLocalized);
    if (line == m_model.selected()) return;
    m_model.select(line);
    showFields(dlg);
}

// The current items are stored into the selected slot, then the list's selection is taken, then
// the items are stored again into that slot. A save-position box that differs from the slot is
// recorded; if that fails, the error is reported and applying goes on. The result is false only
// when writing the slots back fails, which keeps the dialog open.
bool CZbLang2PropPage::apply(HWND dlg)
{
    // A headless answer sets items without notifications: take their state as it stands.
    storeFields(dlg);
    takeSelection(dlg);
    storeFields(dlg);
    if (m_model.selected() >= 0 &&
        (isDlgButtonChecked(dlg, IdSavePosition) == BST_CHECKED) != m_model.fields().savePosition) {
        try {
            m_model.setSavePosition(!m_model.fields().savePosition);
        } catch (const std::exception& e) {
            report(dlg, e);
        }
    }
    try {
        m_model.apply();
    } catch (const std::exception& e) {
        report(dlg, e);
        return false;
    }
    return true;
}

// An automation error shows its description, or "Error" followed by its number when the
// description is empty. Any other exception shows what().
void CZbLang2PropPage::report(HWND dlg, const std::exception& e)
{
    std::string text = e.what();
    if (const auto* d = dynamic_cast<const plat::com::DispException*>(&e))
        text = d->description().empty() ? "Error " + std::to_string(d->number()) : d->description();
    messageBox(dlg, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Most items store the fields into the model before acting, so the action sees the user's latest
// edits.
void CZbLang2PropPage::command(HWND dlg, int id, int code)
{
    switch (id) {
    case IdAdd:
    case IdAll:
    case IdDel:
        if (code != BN_CLICKED) return;
        storeFields(dlg);
        if (id == IdAdd) {
            const int line = listSelection(dlg, IdControls);
            if (line < 0) return;
            m_model.add(itemText(dlg, IdControls, false, line));
        } else if (id == IdAll) {
            m_model.addAll();
        } else {
            // An index of -1 from an empty selection is ignored by the model's remove.
            m_model.remove(listSelection(dlg, IdLocalized));
        }
        fillLists(dlg);
        showFields(dlg);
        return;
    case IdLocalized:
        if (code == LBN_SELCHANGE) {
            storeFields(dlg);
            takeSelection(dlg);
        }
        return;
    case IdProperty:
    case IdIndex:
    case IdSource:
        if (code == CBN_KILLFOCUS || code == CBN_SELCHANGE) {
            if (code == CBN_SELCHANGE) {
                // The edit part follows the list only after this notification: take the chosen line.
                const int sel = static_cast<int>(sendDlgItemMessage(dlg, id, CB_GETCURSEL));
                if (sel >= 0) {
                    m_filling = true;
                    setDlgItemText(dlg, id, itemText(dlg, id, true, sel));
                    m_filling = false;
                }
            }
            storeFields(dlg);
            showText(dlg);
        }
        return;
    case IdNumber:
        if (code == EN_KILLFOCUS) {
            storeFields(dlg);
            showText(dlg);
        }
        return;
    case IdIsArray:
        if (code == BN_CLICKED) storeFields(dlg);
        return;
    case IdRaw:
        if (code == BN_CLICKED) showText(dlg);
        return;
    case IdSavePosition:
        // Ignored without a selected slot, since the box has no slot to record into.
        if (code != BN_CLICKED || m_model.selected() < 0) return;
        storeFields(dlg);
        try {
            m_model.setSavePosition(isDlgButtonChecked(dlg, IdSavePosition) == BST_CHECKED);
        } catch (const std::exception& e) {
            report(dlg, e);
        }
        // The box shows what the slot holds now (a failed recording leaves it as it was).
        m_filling = true;
        // The box is reset to what the slot holds after the attempt. A failed recording therefore
        // shows the old state again.
        checkDlgButton(dlg, IdSavePosition, m_model.fields().savePosition ? BST_CHECKED : 0);
        m_filling = false;
        return;
    case IdEditor:
        if (code != BN_CLICKED) return;
        storeFields(dlg);
        try {
            m_model.openEditor();
        } catch (const std::exception& e) {
            report(dlg, e);
        }
        return;
    case IdClear:
        if (code != BN_CLICKED) return;
        m_model.clear();
        fillLists(dlg);
        showFields(dlg);
        return;
    case IDOK:
        // The dialog closes only when apply succeeds, so a failed write-back leaves the page open
        // with its message shown.
        if (code == BN_CLICKED && apply(dlg)) endDialog(dlg, IDOK);
        return;
    case IDCANCEL:
        if (code == BN_CLICKED) endDialog(dlg, IDCANCEL);
        return;
    default:
        return; // "&Save RC" and "&Refresh" have no action: saving is the editor's own command
    }
}

// ---------------------------------------------------------------------------------------------------
// The design control's page in a frame's tabbed dialog
// ---------------------------------------------------------------------------------------------------

void* CZbLang2Ctrl::queryMore(const plat::com::Guid& iid)
{
    // The only extra interface this control answers is IPropertyPageWindows; every other IID gets
    // null.
    return iid == plat::com::IPropertyPageWindows::IID ? static_cast<plat::com::IPropertyPageWindows*>(this) : nullptr;
}

// Only page 0 exists. Its size is the template's width and height in dialog units; any other page
// reports an empty size.
Size CZbLang2Ctrl::pageSize(std::size_t page)
{
    if (page != 0) return {};
    const DialogTemplate t = CZbLang2PropPage::pageTemplate();
    return {t.cx, t.cy};
}

// Any earlier page is closed first, so at most one model and page exist. The page holds a
// reference to the model, which is built from this control's own dispatch interface and the form's
// objects. If window creation fails, both are released and 0 is returned.
HWND CZbLang2Ctrl::createPageWindow(std::size_t page, HWND parent, const Rect& rect)
{
    if (page != 0) return 0;
    closePageWindows();
    // The page works on copies of the slots, read from this control through automation.
    m_pageModel = std::make_unique<LangPageModel>(plat::com::RefPtr<plat::com::IDispatch>(static_cast<plat::com::IDispatch*>(this)), formObjects());
    // On a tab among others the page opens on its first localized control, so its fields show at once.
    if (!m_pageModel->localized().empty()) m_pageModel->select(0);
    m_page = std::make_unique<CZbLang2PropPage>(*m_pageModel);
    m_pageWindow = m_page->createChild(parent, rect);
    if (!m_pageWindow) closePageWindows();
    return m_pageWindow;
}

bool CZbLang2Ctrl::applyPageWindows()
{
    // With no live page window there is nothing to apply, which counts as success.
    if (!m_page || !isWindow(m_pageWindow)) return true;
    return m_page->apply(m_pageWindow);
}

// The page is released before the model because it holds a reference to the model.
void CZbLang2Ctrl::closePageWindows()
{
    if (m_pageWindow && isWindow(m_pageWindow)) destroyWindow(m_pageWindow);
    m_pageWindow = 0;
    m_page.reset();
    m_pageModel.reset();
}

} // namespace zblang
