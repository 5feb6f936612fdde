// Dialogs: creation from templates, the "#32770" window procedure, the dialog keys, the modal
// run (a loop only with a person to ask) and the headless answer.

#include "platform/ui/dialog.h"

#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/control_common.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/internal.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/metrics.h"
#include "platform/ui/modal_answer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

namespace plat {

using namespace ui;
using ui::controls::PerWindow;

namespace {

// Per-dialog record, built on the creating stack by createDialog, moved into the registry at
// WM_NCCREATE and dropped at WM_NCDESTROY; after that, every states().get for the window returns
// null, which is why callers look it up again after any message that may destroy the dialog.
struct DialogState {
    DLGPROC proc;
    Font font;
    int unitX = 0; // average character width of the font (4 dialog units)
    int unitY = 0; // character height (8 dialog units)
    // Set by runModalDialog; endDialog does nothing for a dialog without it.
    bool modal = false;
    // Set by endDialog; the modal loop and the headless run stop once it is true.
    bool ended = false;
    LRESULT result = 0;
    // Id of the default push button, 0 for none: taken from the first BS_DEFPUSHBUTTON item of the
    // template or from DM_SETDEFID.
    int defId = 0;
    // The item that had the focus when the dialog last went inactive; WM_ACTIVATE and WM_SETFOCUS
    // give it back if it is still a live child.
    HWND savedFocus = 0;
    // Only items with a non-empty template name appear here; headless answers and dialogItemName
    // find items by these names.
    std::map<HWND, std::string> names;
    std::vector<HWND> order; // items in template order
};

// Function-local static, so the registry exists before the first dialog message arrives.
PerWindow<DialogState>& states()
{
    static PerWindow<DialogState> s;
    return s;
}

// The state a dialog being created takes over in WM_NCCREATE.
DialogState* g_pending = nullptr;

// For these messages the procedure's return value is itself the answer; for all others a handled
// message answers with the DWL_MSGRESULT slot.
bool answersDirectly(UINT msg)
{
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM
           || msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM;
}

LONG styleOf(HWND h) { return getWindowLong(h, GWL_STYLE); }
bool hasStyle(HWND h, DWORD bits) { return (static_cast<DWORD>(styleOf(h)) & bits) != 0; }
// Visible and enabled by its own style: items count before their dialog is shown too.
bool usable(HWND h)
{
    const auto style = static_cast<DWORD>(styleOf(h));
    return isWindow(h) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Direct children in z-order, which createDialog keeps equal to template order, so Tab, groups and
// mnemonics follow the template.
std::vector<HWND> itemsOf(HWND dlg)
{
    std::vector<HWND> out;
    for (HWND h = getWindow(dlg, GW_CHILD); h; h = getWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// The dialog an item belongs to: its nearest "#32770" ancestor.
HWND dialogOf(HWND h)
{
    // The walk stops at the first window without WS_CHILD, so it never climbs out of a top-level
    // window into its owner.
    for (HWND p = h; p; p = getParent(p)) {
        if (states().get(p)) return p;
        if (!(getWindowLong(p, GWL_STYLE) & static_cast<LONG>(WS_CHILD))) break;
    }
    return 0;
}

// The direct child of dlg that contains h (h itself when it is one).
HWND itemOf(HWND dlg, HWND h)
{
    // Returns 0 for a null h or when the climb reaches a non-child window before reaching dlg.
    while (h && getParent(h) != dlg) {
        if (!(getWindowLong(h, GWL_STYLE) & static_cast<LONG>(WS_CHILD))) return 0;
        h = getParent(h);
    }
    return h;
}

// A null msg asks with wParam and lParam both 0, which is how the code asks an item what kind it
// is rather than about one key.
LRESULT dlgCode(HWND h, MSG* msg)
{
    return sendMessage(h, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// Moves the focus to an item as the dialog keys do: text fields get their whole text selected,
// and the default-button look follows the focus among push buttons.
void focusItem(HWND dlg, HWND item)
{
    if (!item) return;
    DialogState* st = states().get(dlg);
    const LRESULT code = dlgCode(item, nullptr);
    setFocus(item);
    if (code & DLGC_HASSETSEL) sendMessage(item, EM_SETSEL, 0, -1);
    if (!st) return;
    // The button that should look default when the focus is not on a push button.
    const HWND def = st->defId ? getDlgItem(dlg, st->defId) : 0;
    for (HWND h : itemsOf(dlg)) {
        const LRESULT c = dlgCode(h, nullptr);
        if (!(c & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        // Example: defId is IDOK and the focus moves to Cancel; Cancel gets BS_DEFPUSHBUTTON and
        // OK BS_PUSHBUTTON; moving on to an edit restores OK and plainness to Cancel. Only buttons
        // whose look differs get a message.
        const bool pushFocused = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
        const bool shouldBeDefault = pushFocused ? h == item : h == def;
        const bool isDefault = (c & DLGC_DEFPUSHBUTTON) != 0;
        if (shouldBeDefault != isDefault)
            sendMessage(h, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

// A disabled button ignores the press; a null button still sends WM_COMMAND with lParam 0, so
// IDCANCEL reaches the procedure even where no Cancel button exists.
void pressButton(HWND dlg, int id, HWND button)
{
    if (button && !isWindowEnabled(button)) return;
    sendMessage(dlg, WM_COMMAND, MAKELONG(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(button));
}

// The item whose mnemonic is ch: a button is clicked (push buttons) or focused and clicked
// (check boxes, radio buttons); a label hands the focus to the next item that takes it.
bool mnemonic(HWND dlg, char ch)
{
    // A zero character never matches, so text without a mnemonic cannot be triggered.
    if (!ch) return false;
    const std::vector<HWND> items = itemsOf(dlg);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HWND h = items[i];
        if (!usable(h)) continue;
        const LRESULT code = dlgCode(h, nullptr);
        if (code & DLGC_STATIC) {
            if (hasStyle(h, 0x0080) /* SS_NOPREFIX */ || controls::mnemonicOf(getWindowText(h)) != ch) continue;
            if (controls::classKey(h) == "BUTTON") continue; // a group box's caption leads nowhere
            // The label's target is the next usable non-static item in template order; when none
            // follows, the key is still consumed.
            for (std::size_t j = i + 1; j < items.size(); ++j)
                if (usable(items[j]) && !(dlgCode(items[j], nullptr) & DLGC_STATIC)) {
                    focusItem(dlg, items[j]);
                    return true;
                }
            return true;
        }
        if (!(code & DLGC_BUTTON) || controls::mnemonicOf(getWindowText(h)) != ch) continue;
        // A push button is clicked where it stands, and the focus does not move to it.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            sendMessage(h, BM_CLICK);
        } else {
            focusItem(dlg, h);
            sendMessage(h, BM_CLICK);
        }
        return true;
    }
    return false;
}

void fail(const std::string& why)
{
    std::fprintf(stderr, "dialog: %s\n", why.c_str());
}

Font dialogFont(const DialogTemplate& tpl)
{
    // A template with neither face nor size uses the shared control font, which lets baseUnits use
    // its cached measurement.
    if (tpl.fontFace.empty() && tpl.pointSize <= 0) return controls::defaultControlFont();
    LogFont lf;
    const int points = tpl.pointSize > 0 ? tpl.pointSize : 8;
    // Points to pixels rounded half up, then negated: 8 points at 96 dpi gives (768 + 36) / 72 =
    // 11, so height -11.
    lf.height = -((points * screenDpi() + 36) / 72);
    lf.faceName = tpl.fontFace.empty() ? std::string("MS Sans Serif") : tpl.fontFace;
    return Font(lf);
}

// Base units of a font: the average width of the 52 Latin letters (rounded half up) and the
// character height.
void baseUnits(const Font& font, int& x, int& y)
{
    // The default font's units are asked for by almost every dialog: measured once.
    static int defaultX = 0, defaultY = 0;
    // Only the default control font is cached; any other font is measured on every call.
    const bool isDefault = font == controls::defaultControlFont();
    if (isDefault && defaultX) {
        x = defaultX;
        y = defaultY;
        return;
    }
    Dc dc = Dc::createCompatible();
    dc.selectObject(font);
    const int width = dc.getTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cx;
    // The width of 52 letters divided by 26 is twice the average, so +1 then /2 rounds half up:
    // 338 pixels gives 13, then 7 (6.5 rounded); 312 gives 12, then 6. Both units are at least 1.
    x = std::max(1, (width / 26 + 1) / 2);
    y = std::max(1, dc.getTextMetrics().height);
    if (isDefault) {
        defaultX = x;
        defaultY = y;
    }
}

LRESULT dialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is the first message the new window receives, so the state is in place before
    // anything else reaches the procedure; the procedure itself never sees WM_NCCREATE.
    if (msg == WM_NCCREATE && g_pending) {
        DialogState& st = states().create(hwnd);
        st = std::move(*g_pending);
        g_pending = nullptr;
    }
    DialogState* st = states().get(hwnd);
    if (st && st->proc && msg != WM_NCCREATE) {
        // Copied out because the call may destroy the dialog, and st with it.
        DLGPROC proc = st->proc; // the procedure may end or destroy its own dialog
        const LRESULT handled = proc(hwnd, msg, wParam, lParam);
        if (handled) {
            if (answersDirectly(msg)) return handled;
            return getWindowLong(hwnd, DWL_MSGRESULT);
        }
        // An unhandled WM_INITDIALOG answers 0, which tells createDialog not to move the focus.
        if (msg == WM_INITDIALOG) return 0;
    }
    return defDlgProc(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT defDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* st = states().get(dlg);
    // Windows without dialog state get plain window behaviour.
    if (!st) return defWindowProc(dlg, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY: states().drop(dlg); return defWindowProc(dlg, msg, wParam, lParam);
    case WM_ERASEBKGND: {
        // Here wParam carries a WindowDc pointer; a null one paints nothing.
        auto* dc = reinterpret_cast<WindowDc*>(wParam);
        if (!dc) return 0;
        Brush brush(sysColor(COLOR_BTNFACE));
        if (st->proc) {
            DLGPROC proc = st->proc;
            // The procedure may supply a background by answering WM_CTLCOLORDLG with a Brush
            // pointer; a zero answer keeps the button-face colour.
            if (const LRESULT r = proc(dlg, WM_CTLCOLORDLG, wParam, static_cast<LPARAM>(dlg)))
                brush = *reinterpret_cast<const Brush*>(r);
        }
        Rect r;
        getClientRect(dlg, r);
        dc->dc().fillRect(r, brush);
        return 1;
    }
    case WM_CLOSE: {
        // Closing counts as pressing Cancel, even without a Cancel button (see pressButton).
        const HWND cancel = getDlgItem(dlg, IDCANCEL);
        pressButton(dlg, IDCANCEL, cancel);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) {
            const HWND f = getFocus();
            if (f && isChild(dlg, f)) st->savedFocus = f;
        } else {
            // Reactivation restores the saved focus or, failing that, the first tab stop; a plain
            // setFocus here, without focusItem's text selection.
            const HWND f = isWindow(st->savedFocus) && isChild(dlg, st->savedFocus) ? st->savedFocus
                                                                                  : getNextDlgTabItem(dlg, 0, false);
            if (f) setFocus(f);
        }
        return 0;
    case WM_SETFOCUS: {
        // Unlike WM_ACTIVATE, this goes through focusItem, so text gets selected and the
        // default-button look follows.
        const HWND f = isWindow(st->savedFocus) && isChild(dlg, st->savedFocus) ? st->savedFocus : getNextDlgTabItem(dlg, 0, false);
        if (f) focusItem(dlg, f);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND target = 0;
        // A nonzero lParam means wParam names the target window; otherwise a nonzero wParam asks
        // for the previous tab stop from the focused item.
        if (lParam) target = static_cast<HWND>(wParam);
        else target = getNextDlgTabItem(dlg, itemOf(dlg, getFocus()), wParam != 0);
        if (target && isChild(dlg, target)) focusItem(dlg, target);
        return 0;
    }
    // Answers MAKELONG(id, DC_HASDEFID), or 0 when no default is set.
    case DM_GETDEFID: return st->defId ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->defId), DC_HASDEFID)) : 0;
    case DM_SETDEFID: {
        const int old = st->defId;
        st->defId = static_cast<int>(wParam);
        // Each button is restyled only if its look disagrees with the new default; the answer is
        // TRUE even when the id names no item.
        if (const HWND h = old ? getDlgItem(dlg, old) : 0; h && (dlgCode(h, nullptr) & DLGC_DEFPUSHBUTTON))
            sendMessage(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (const HWND h = st->defId ? getDlgItem(dlg, st->defId) : 0; h && (dlgCode(h, nullptr) & DLGC_UNDEFPUSHBUTTON))
            sendMessage(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    // The answer points into the state, so it stays valid only while the dialog lives.
    case WM_GETFONT: return reinterpret_cast<LRESULT>(&st->font);
    case WM_SETFONT:
        if (const auto* f = reinterpret_cast<const Font*>(wParam); f && !f->isNull()) {
            st->font = *f;
            // A new font re-measures the base units used by mapDialogRect; items already created
            // keep their own font.
            baseUnits(st->font, st->unitX, st->unitY);
        }
        return 0;
    default: return defWindowProc(dlg, msg, wParam, lParam);
    }
}

// Creates a dialog from a template: checks item classes, measures the font, sizes and places the
// frame, creates the window with its state handed over through g_pending, then the items, sends
// WM_INITDIALOG, and finally shows and focuses.
HWND createDialog(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM initParam)
{
    // A template naming a class nobody registered fails whole, before any window exists.
    for (std::size_t i = 0; i < tpl.items.size(); ++i) {
        WNDCLASS wc;
        if (!getClassInfo(tpl.items[i].className, wc)) {
            fail("item " + std::to_string(i) + (tpl.items[i].name.empty() ? "" : " (" + tpl.items[i].name + ")")
                 + " names the window class \"" + tpl.items[i].className + "\", which is not registered");
            return 0;
        }
    }
    DialogState pending;
    pending.proc = std::move(proc);
    pending.font = dialogFont(tpl);
    baseUnits(pending.font, pending.unitX, pending.unitY);
    const int ux = pending.unitX;
    const int uy = pending.unitY;
    // Dialog units to pixels: x units are quarters of the base width, y units eighths of the
    // height. With units 6 and 13, 100 units across give 150 pixels and 50 down give 81.
    auto px = [&](int v) { return v * ux / 4; };
    auto py = [&](int v) { return v * uy / 8; };

    // Hidden until the items exist and WM_INITDIALOG has run; shown further down if the template
    // asked for it.
    DWORD style = tpl.style & ~WS_VISIBLE;
    if (!(style & WS_CHILD)) style |= WS_POPUP;
    DWORD exStyle = tpl.exStyle | WS_EX_CONTROLPARENT;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;

    // The window's size and place before it exists: made once at its final size, its surface is
    // never made twice.
    const Size frame = nonClientExtent(style, exStyle);
    int w = px(tpl.cx) + frame.cx;
    int h = py(tpl.cy) + frame.cy;
    Point at{px(tpl.x), py(tpl.y)};
    // A child dialog keeps the template position relative to its parent; a top-level one is
    // centred or placed relative to the owner's client origin.
    if (!(style & WS_CHILD)) {
        if (style & DS_CENTER) {
            Rect around{0, 0, getSystemMetrics(SM_CXSCREEN), getSystemMetrics(SM_CYSCREEN)};
            if (owner && isWindow(owner)) getWindowRect(owner, around);
            // Example: a 1024 by 768 screen and a 300 by 200 window give a top-left of (362, 284).
            at = {around.left + (around.width() - w) / 2, around.top + (around.height() - h) / 2};
        } else if (owner && isWindow(owner)) {
            clientToScreen(owner, at);
        }
    }
    // pending lives in this frame, so the pointer is set only around the one createWindowEx whose
    // WM_NCCREATE consumes it.
    g_pending = &pending;
    const HWND dlg = createWindowEx(exStyle, "#32770", tpl.caption, style, at.x, at.y, w, h, owner);
    g_pending = nullptr;
    if (!dlg) {
        fail("the dialog window could not be created");
        return 0;
    }
    // Scroll bars and the like take room the estimate did not know of: the client keeps its size.
    Rect cr;
    getClientRect(dlg, cr);
    // Example: the client came out 4 pixels short of 150; the window grows by 4 so the client is
    // exactly the template size.
    if (cr.width() != px(tpl.cx) || cr.height() != py(tpl.cy)) {
        w += px(tpl.cx) - cr.width();
        h += py(tpl.cy) - cr.height();
        setWindowPos(dlg, 0, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    DialogState* st = states().get(dlg);
    for (const DialogItem& item : tpl.items) {
        const HWND h2 = createWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD | WS_VISIBLE,
                                       px(item.x), py(item.y), px(item.cx), py(item.cy), dlg, static_cast<UINT_PTR>(item.id));
        if (!h2) {
            fail("item \"" + (item.name.empty() ? item.text : item.name) + "\" of class \"" + item.className
                 + "\" could not be created");
            destroyWindow(dlg);
            return 0;
        }
        // Items keep template order in the z-order: Tab walks them that way.
        setWindowPos(h2, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Fetched again for each item because messages sent while an item is created may destroy
        // the dialog.
        if ((st = states().get(dlg))) {
            // Items receive a pointer into the dialog's state rather than a font of their own,
            // without a redraw.
            sendMessage(h2, WM_SETFONT, reinterpret_cast<WPARAM>(&st->font), FALSE);
            if (!item.name.empty()) st->names[h2] = item.name;
            st->order.push_back(h2);
            // Only the first default push button in the template becomes the default; later ones
            // keep their style but not the id.
            if (!st->defId && controls::classKey(h2) == "BUTTON" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                st->defId = item.id;
        }
    }
    if (!isWindow(dlg)) return 0;
    const HWND first = getNextDlgTabItem(dlg, 0, false);
    // wParam carries the first tab stop; a nonzero answer asks for the focus to go there after
    // showing.
    const LRESULT focusIt = sendMessage(dlg, WM_INITDIALOG, static_cast<WPARAM>(first), initParam);
    if (!isWindow(dlg)) return 0;
    if (tpl.style & WS_VISIBLE) showWindow(dlg, SW_SHOW);
    if (focusIt && first && isWindow(first)) focusItem(dlg, first);
    return dlg;
}

// Records the result and hides the dialog without destroying it; the modal run notices ended,
// destroys the window and returns the result. Non-modal dialogs are refused.
bool endDialog(HWND dlg, LRESULT result)
{
    DialogState* st = states().get(dlg);
    if (!st || !st->modal) return false;
    st->ended = true;
    st->result = result;
    // The owner comes back before the dialog hides, so activation returns to it.
    if (const HWND owner = getParent(dlg); owner && isWindow(owner)) enableWindow(owner, true);
    showWindow(dlg, SW_HIDE);
    return true;
}

namespace {

// Class names compare without case ("ListBox" is the class "LISTBOX").
bool isClass(const std::string& cls, std::string_view upper)
{
    // upper must already be uppercase; only cls is folded.
    if (cls.size() != upper.size()) return false;
    for (std::size_t i = 0; i < cls.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(cls[i])) != upper[i]) return false;
    return true;
}

bool isListClass(const std::string& cls) { return isClass(cls, "LISTBOX") || isClass(cls, "COMBOBOX"); }

// Child dialogs of a dialog (a page window a frame holds): their named items answer with the
// frame's own, and their buttons stay theirs.
std::vector<HWND> nestedDialogs(HWND dlg)
{
    // Only direct children carrying dialog state count; deeper dialogs are reached by recursion in
    // addFields and findNamed.
    std::vector<HWND> out;
    enumChildWindows(dlg, [&](HWND h) {
        if (getParent(h) == dlg && states().get(h)) out.push_back(h);
        return true;
    });
    return out;
}

// Builds the request a headless handler sees: buttons come from the top dialog only, fields from
// named items at every level. Checks and radios report BM_GETCHECK, lists and combos their
// selected index plus text, everything else its text.
void addFields(HWND dlg, ModalRequest& r, bool nested)
{
    DialogState* st = states().get(dlg);
    if (!st) return;
    for (HWND h : st->order) {
        if (!isWindow(h)) continue;
        const std::string cls = controls::classKey(h);
        const LRESULT code = dlgCode(h, nullptr);
        // Button text loses its mnemonic prefixes; ids are stored at the same index, so buttons[i]
        // belongs to buttonIds[i].
        if (!nested && cls == "BUTTON" && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            r.buttons.push_back(controls::withoutPrefixes(getWindowText(h)));
            r.buttonIds.push_back(getDlgCtrlID(h));
        }
        auto named = st->names.find(h);
        if (named == st->names.end()) continue;
        ModalField f;
        f.name = named->second;
        f.className = cls;
        f.id = getDlgCtrlID(h);
        if (cls == "BUTTON" && !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_STATIC))) {
            f.kind = ModalField::Kind::Check;
            f.value = static_cast<int>(sendMessage(h, BM_GETCHECK));
        } else if (isListClass(cls)) {
            f.kind = ModalField::Kind::Selection;
            f.value = static_cast<int>(sendMessage(h, isClass(cls, "LISTBOX") ? LB_GETCURSEL : CB_GETCURSEL));
            f.text = getWindowText(h);
        } else {
            f.text = getWindowText(h);
        }
        r.fields.push_back(std::move(f));
    }
    for (HWND child : nestedDialogs(dlg)) addFields(child, r, true);
}

// The owner reported is the window getParent returns for the dialog.
ModalRequest requestFor(HWND dlg)
{
    ModalRequest r;
    r.kind = ModalRequest::Kind::Dialog;
    r.dialog = dlg;
    r.owner = getParent(dlg);
    r.caption = getWindowText(dlg);
    addFields(dlg, r, false);
    return r;
}

// The item a headless answer names: the dialog's own first, then its child dialogs'.
HWND findNamed(HWND dlg, const std::string& name)
{
    DialogState* st = states().get(dlg);
    if (!st) return 0;
    // Names are searched in handle order, so if two items share a name, the match does not follow
    // template order.
    for (const auto& [h, n] : st->names)
        if (n == name && isWindow(h)) return h;
    for (HWND child : nestedDialogs(dlg))
        if (const HWND h = findNamed(child, name)) return h;
    return 0;
}

// Writes one answered value back into an item: a check or radio takes a number, or text that is
// "1" or "true" for checked and anything else for unchecked; a list takes a number as its
// selection index; everything else, lists answered with text included, gets the value as window
// text.
void applyValue(HWND item, const ModalValue& v)
{
    const std::string cls = controls::classKey(item);
    const LRESULT code = dlgCode(item, nullptr);
    if (cls == "BUTTON" && !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_STATIC))) {
        int n = v.number;
        if (!v.isNumber) n = (v.text == "1" || v.text == "true") ? 1 : 0;
        // A radio button set on goes through a click, so its group follows.
        if ((code & DLGC_RADIOBUTTON) && n) sendMessage(item, BM_CLICK);
        else sendMessage(item, BM_SETCHECK, static_cast<WPARAM>(n));
    } else if (isListClass(cls) && v.isNumber) {
        sendMessage(item, isClass(cls, "LISTBOX") ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(v.number));
    } else {
        setWindowText(item, v.isNumber ? std::to_string(v.number) : v.text);
    }
}

// The headless run: the handler answers (or the default does), the dialog ends Cancel when the
// answer left it open.
void answerHeadless(HWND dlg)
{
    // Without a handler the answer stays empty and the dialog ends Cancel after a note on stderr.
    const ModalHandler handler = modalHandler();
    std::optional<ModalAnswer> answer;
    if (handler) answer = handler(requestFor(dlg));
    DialogState* st = states().get(dlg);
    if (!st) return;
    if (answer) {
        for (const auto& [name, value] : answer->values) {
            // Each applied value may trigger procedure code that destroys the dialog, so its state
            // is checked before every item.
            if (!(st = states().get(dlg))) return;
            if (const HWND h = findNamed(dlg, name)) applyValue(h, value);
        }
        // The button is chosen against a request taken after the values were applied, so it sees
        // the updated fields.
        const ModalRequest after = requestFor(dlg);
        // The id from answerButtonId is preferred; the answer's own id is the fallback when that
        // gives 0.
        int id = answerButtonId(*answer, after);
        if (!id && answer->id) id = answer->id;
        if (id && (st = states().get(dlg)) && !st->ended) pressButton(dlg, id, getDlgItem(dlg, id));
    } else {
        std::fprintf(stderr, "dialogBox [%s] -> Cancel (no one to ask)\n", getWindowText(dlg).c_str());
    }
    // If the dialog is still open, Cancel is pressed first so the procedure may react, and
    // endDialog closes it only when the procedure did not.
    if ((st = states().get(dlg)) && !st->ended) {
        pressButton(dlg, IDCANCEL, getDlgItem(dlg, IDCANCEL));
        if ((st = states().get(dlg)) && !st->ended) endDialog(dlg, IDCANCEL);
    }
}

// Visible and enabled all the way up to its top-level window.
bool canTakeFocus(HWND h)
{
    if (!isWindow(h) || !isWindowVisible(h)) return false;
    // The walk climbs parents only while the window is a child, so the top-level window is the
    // last one checked.
    for (HWND p = h; p; p = hasStyle(p, WS_CHILD) ? getParent(p) : 0)
        if (!isWindowEnabled(p)) return false;
    return true;
}

} // namespace

FocusBeforeBox ui::focusBeforeBox()
{
    FocusBeforeBox f;
    f.window = getFocus();
    // The top-level window is recorded too, so giveFocusBack can tell whether the focus has since
    // moved to another window.
    f.top = f.window ? getAncestorTopLevel(f.window) : 0;
    return f;
}

void ui::giveFocusBack(const FocusBeforeBox& before, HWND owner)
{
    // Focus is restored only if it now lies nowhere, or within the earlier top-level window or the
    // owner's; focus that moved to some other top-level window is left alone. The owner is the
    // fallback when the earlier window can no longer take it.
    if (!before.window) return; // nobody had it: nothing to give back
    const HWND now = getFocus();
    if (now == before.window) return;
    if (now) {
        const HWND nowTop = getAncestorTopLevel(now);
        if (nowTop != before.top && (!owner || nowTop != getAncestorTopLevel(owner))) return;
    }
    if (canTakeFocus(before.window)) setFocus(before.window);
    else if (owner && canTakeFocus(owner)) setFocus(owner);
}

LRESULT dialogBox(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM initParam)
{
    // A message loop runs only if the backend is interactive and no modal handler is installed;
    // otherwise the headless answer decides.
    return ui::runModalDialog(tpl, owner, std::move(proc), initParam, state().backend().interactive() && !modalHandler());
}

LRESULT ui::runModalDialog(const DialogTemplate& tpl, HWND owner, DLGPROC proc, LPARAM initParam, bool person)
{
    // Modal from the first message on: endDialog may come from WM_INITDIALOG already.
    DLGPROC wrapped = std::move(proc);
    bool markedModal = false;
    // Marks the state modal on the first message the procedure receives, so an endDialog from
    // WM_INITDIALOG or earlier already works. It captures locals of this frame, so it is replaced
    // once creation returns.
    DLGPROC marking = [&wrapped, &markedModal](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (!markedModal) {
            if (DialogState* st = states().get(h)) st->modal = true;
            markedModal = true;
        }
        return wrapped ? wrapped(h, m, w, l) : 0;
    };
    const FocusBeforeBox focus = focusBeforeBox();
    DialogTemplate visible = tpl;
    visible.style &= ~WS_VISIBLE; // shown below, after the owner is disabled
    // Only an owner that was enabled is disabled, so re-enabling it later restores its earlier
    // state.
    const bool disable = owner && isWindow(owner) && isWindowEnabled(owner);
    if (disable) enableWindow(owner, false);
    const HWND dlg = createDialog(visible, owner, marking, initParam);
    if (!dlg) {
        if (disable && isWindow(owner)) enableWindow(owner, true);
        // A dialog that could not be created answers -1.
        return -1;
    }
    DialogState* st = states().get(dlg);
    if (st) {
        st->modal = true;
        st->proc = wrapped; // the marker has done its work
    }
    // A dialog ended during WM_INITDIALOG is never shown; its result is returned at once.
    if (st && !st->ended) {
        // Shown in both cases: an answering handler may look at it (windows, pixels, screenshots).
        showWindow(dlg, SW_SHOW);
        setActiveWindow(dlg);
        updateWindow(dlg);
        enumChildWindows(dlg, [](HWND h) {
            updateWindow(h);
            return true;
        });
        if (!person) {
            answerHeadless(dlg);
        } else {
            MSG msg;
            bool quit = false;
            int quitCode = 0;
            // State is fetched again each round: a dispatched message may destroy the dialog,
            // which ends the loop with the result IDCANCEL.
            while ((st = states().get(dlg)) && !st->ended) {
                const int r = getMessage(msg);
                // 0 means WM_QUIT arrived and ends the dialog Cancel; a negative value leaves the
                // loop without ending it.
                if (r <= 0) {
                    quit = r == 0;
                    quitCode = static_cast<int>(msg.wParam);
                    break;
                }
                if (!isDialogMessage(dlg, msg)) {
                    translateMessage(msg);
                    dispatchMessage(msg);
                }
            }
            if (quit) {
                if ((st = states().get(dlg)) && !st->ended) endDialog(dlg, IDCANCEL);
                postQuitMessage(quitCode); // the caller's loop still has to see it
            }
        }
    }
    LRESULT result = IDCANCEL;
    if ((st = states().get(dlg))) result = st->result;
    // The owner is enabled before the dialog is destroyed, so it can be activated again.
    if (disable && isWindow(owner)) enableWindow(owner, true);
    if (isWindow(dlg)) destroyWindow(dlg);
    if (disable && isWindow(owner) && state().backend().interactive()) setActiveWindow(owner);
    giveFocusBack(focus, owner);
    return result;
}

// Returns false only when the message is not for this dialog or its items; every other message is
// dispatched here, keys after the dialog keys have had their turn.
bool isDialogMessage(HWND dlg, MSG& msg)
{
    if (!states().get(dlg) || !msg.hwnd || (msg.hwnd != dlg && !isChild(dlg, msg.hwnd))) return false;
    const bool keyDown = msg.message == WM_KEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!keyDown && !character) {
        if (msg.message == WM_SYSKEYDOWN) translateMessage(msg); // Alt+letter becomes WM_SYSCHAR
        dispatchMessage(msg);
        return true;
    }
    // The key is offered to the focused window first; DLGC_WANTMESSAGE gives it the key with no
    // dialog handling.
    const LRESULT code = dlgCode(msg.hwnd, &msg);
    if (code & DLGC_WANTMESSAGE) {
        translateMessage(msg);
        dispatchMessage(msg);
        return true;
    }
    const HWND item = itemOf(dlg, msg.hwnd);
    if (keyDown) {
        switch (msg.wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            // Shift held walks the tab stops backwards.
            focusItem(dlg, getNextDlgTabItem(dlg, item, getKeyState(VK_SHIFT) < 0));
            return true;
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            // Left and Up move to the previous group item, Right and Down to the next; when none
            // is usable, the key is used up anyway.
            const HWND next = getNextDlgGroupItem(dlg, item, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
            if (!next || next == item) return true;
            focusItem(dlg, next);
            // Moving onto an automatic radio button checks it, as a click would.
            if ((dlgCode(next, nullptr) & DLGC_RADIOBUTTON) && controls::classKey(next) == "BUTTON"
                && (styleOf(next) & static_cast<LONG>(BS_TYPEMASK)) == static_cast<LONG>(BS_AUTORADIOBUTTON))
                sendMessage(next, BM_CLICK);
            return true;
        }
        case VK_RETURN: {
            // Since focusItem gives a focused push button the default look, Enter presses whatever
            // push button has the focus.
            if (code & DLGC_DEFPUSHBUTTON) {
                pressButton(dlg, getDlgCtrlID(item), item);
                return true;
            }
            // Asked by message so that a procedure handling DM_GETDEFID can override the stored
            // id; without a default, IDOK is pressed.
            const LRESULT def = sendMessage(dlg, DM_GETDEFID);
            const int id = HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK;
            pressButton(dlg, id, getDlgItem(dlg, id));
            return true;
        }
        case VK_ESCAPE: pressButton(dlg, IDCANCEL, getDlgItem(dlg, IDCANCEL)); return true;
        default: break;
        }
        // Keys the dialog does not use reach the item, translated so that characters follow.
        translateMessage(msg);
        dispatchMessage(msg);
        return true;
    }
    // Characters: Alt+letter always looks for a mnemonic, a plain letter only where the focus
    // takes no characters.
    const bool alt = msg.message == WM_SYSCHAR;
    // Only printable ASCII above space is tried, lower-cased, so mnemonic matching ignores case.
    if ((alt || !(code & DLGC_WANTCHARS)) && msg.wParam < 0x80 && msg.wParam > ' ') {
        const char ch = static_cast<char>(std::tolower(static_cast<int>(msg.wParam)));
        if (mnemonic(dlg, ch)) return true;
    }
    dispatchMessage(msg);
    return true;
}

// Searches direct children only; items of a nested dialog are not found by the outer dialog's id.
HWND getDlgItem(HWND dlg, int id)
{
    for (HWND h = getWindow(dlg, GW_CHILD); h; h = getWindow(h, GW_HWNDNEXT))
        if (getDlgCtrlID(h) == id) return h;
    return 0;
}

LRESULT sendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND h = getDlgItem(dlg, id);
    // A missing item answers 0, the same as an item answering 0.
    return h ? sendMessage(h, msg, wParam, lParam) : 0;
}

bool setDlgItemText(HWND dlg, int id, std::string_view text)
{
    const HWND h = getDlgItem(dlg, id);
    return h && setWindowText(h, text);
}

std::string getDlgItemText(HWND dlg, int id)
{
    return getWindowText(getDlgItem(dlg, id));
}

bool setDlgItemInt(HWND dlg, int id, int value)
{
    return setDlgItemText(dlg, id, std::to_string(value));
}

// Only spaces are trimmed and the rest must parse completely: " 42 " gives 42, while "4x", empty
// text, a leading '+' or an out-of-range number give 0 with *ok false.
int getDlgItemInt(HWND dlg, int id, bool* ok)
{
    const std::string text = getDlgItemText(dlg, id);
    std::size_t a = text.find_first_not_of(' ');
    std::size_t b = text.find_last_not_of(' ');
    int value = 0;
    bool good = false;
    if (a != std::string::npos) {
        const char* first = text.data() + a;
        const char* last = text.data() + b + 1;
        auto [p, ec] = std::from_chars(first, last, value);
        good = ec == std::errc() && p == last;
    }
    if (ok) *ok = good;
    return good ? value : 0;
}

bool checkDlgButton(HWND dlg, int id, UINT check)
{
    const HWND h = getDlgItem(dlg, id);
    if (!h) return false;
    sendMessage(h, BM_SETCHECK, check);
    return true;
}

UINT isDlgButtonChecked(HWND dlg, int id)
{
    return static_cast<UINT>(sendDlgItemMessage(dlg, id, BM_GETCHECK));
}

// Every direct child whose id lies in [first, last] is set, checked only when its id equals check;
// a check outside the range unchecks them all. The result is true when at least one such item
// exists.
bool checkRadioButton(HWND dlg, int first, int last, int check)
{
    bool any = false;
    for (HWND h = getWindow(dlg, GW_CHILD); h; h = getWindow(h, GW_HWNDNEXT)) {
        const int id = getDlgCtrlID(h);
        if (id < first || id > last) continue;
        sendMessage(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED);
        any = true;
    }
    return any;
}

bool mapDialogRect(HWND dlg, Rect& rect)
{
    DialogState* st = states().get(dlg);
    if (!st) return false;
    // Same scaling as createDialog: with units 6 and 13, {10, 8, 100, 50} becomes {15, 13, 150,
    // 81}.
    rect = {rect.left * st->unitX / 4, rect.top * st->unitY / 8, rect.right * st->unitX / 4, rect.bottom * st->unitY / 8};
    return true;
}

// Circular search starting after ctl (or at the first item): items A, B, C with ctl B give C, then
// A, then B itself. Returns ctl when nothing is a usable tab stop.
HWND getNextDlgTabItem(HWND dlg, HWND ctl, bool previous)
{
    std::vector<HWND> items = itemsOf(dlg);
    if (items.empty()) return 0;
    if (previous) std::reverse(items.begin(), items.end());
    std::size_t start = 0;
    if (ctl) {
        auto it = std::find(items.begin(), items.end(), itemOf(dlg, ctl));
        if (it != items.end()) start = static_cast<std::size_t>(it - items.begin()) + 1;
    }
    for (std::size_t n = 0; n < items.size(); ++n) {
        const HWND h = items[(start + n) % items.size()];
        if (usable(h) && hasStyle(h, WS_TABSTOP)) return h;
    }
    return ctl;
}

// Moves within ctl's group, skipping statics and unusable items; returns 0 when ctl is not in the
// dialog and ctl's item when nothing else qualifies.
HWND getNextDlgGroupItem(HWND dlg, HWND ctl, bool previous)
{
    const std::vector<HWND> items = itemsOf(dlg);
    const HWND item = itemOf(dlg, ctl);
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return 0;
    // The group: from the nearest item at or before ctl with WS_GROUP to the next WS_GROUP.
    std::size_t begin = static_cast<std::size_t>(it - items.begin());
    while (begin > 0 && !hasStyle(items[begin], WS_GROUP)) --begin;
    // Example: r1 (WS_GROUP), r2, r3, OK (WS_GROUP) with ctl r3 gives begin 0, end 3; forward
    // wraps to r1, backward gives r2.
    std::size_t end = begin + 1;
    while (end < items.size() && !hasStyle(items[end], WS_GROUP)) ++end;
    const std::size_t count = end - begin;
    const std::size_t at = static_cast<std::size_t>(it - items.begin()) - begin;
    for (std::size_t n = 1; n < count; ++n) {
        const std::size_t i = previous ? (at + count - n) % count : (at + n) % count;
        const HWND h = items[begin + i];
        if (usable(h) && !(dlgCode(h, nullptr) & DLGC_STATIC)) return h;
    }
    return item;
}

std::string dialogItemName(HWND item)
{
    // The search starts at the item's parent, so an item inside a nested dialog resolves to that
    // dialog's names.
    const HWND dlg = dialogOf(getParent(item));
    DialogState* st = dlg ? states().get(dlg) : nullptr;
    if (!st) return {};
    auto it = st->names.find(item);
    return it == st->names.end() ? std::string() : it->second;
}

namespace ui::controls {
// createDialog makes its window with the "#32770" class, so this registration must succeed before
// any dialog is created.
bool registerDialogClass()
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &dialogWndProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = ClassBackground::systemColor(COLOR_BTNFACE);
    wc.lpszClassName = "#32770";
    return registerClass(wc) != 0;
}
} // namespace ui::controls

} // namespace plat
