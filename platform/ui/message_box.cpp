// The message box: the pluggable answer, the default answer, and the box window with its modal loop.

#include "platform/ui/message_box.h"

#include "platform/gfx/font.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/internal.h"
#include "platform/ui/metrics.h"
#include "platform/ui/modal_answer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace plat {

namespace {

std::vector<int> buttonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

bool isButtonOf(UINT type, int answer)
{
    const std::vector<int> b = buttonsOf(type);
    return std::find(b.begin(), b.end(), answer) != b.end();
}

const char* labelOf(int id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
    }
}

// ---- The box window ------------------------------------------------------------------------------
//
// A dialog of STATIC text and BUTTON children, so the dialog keys (Enter for the default button, Tab
// and arrows between buttons, the buttons' access keys) work as in any dialog, and whoever looks at
// the window tree sees the text and the buttons as windows.

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 12;
constexpr int kGap = 6;
constexpr int kTextId = 0xFFFF; // the text's item id, as the classic box numbers it
constexpr int kMaxTextWidth = 400;

// The captions the buttons carry: the access keys the classic box gives them.
const char* captionOf(int id)
{
    switch (id) {
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    default: return labelOf(id);
    }
}

struct BoxSetup {
    std::string text;
    UINT type = 0;
    std::vector<int> buttons;
    int defaultButton = 0; // index into buttons
};

// Measures the text with the dialog's font and lays the text, the buttons and the box around them.
void layOutBox(HWND dlg, const BoxSetup& box, HWND owner)
{
    const auto* font = reinterpret_cast<const Font*>(sendMessage(dlg, WM_GETFONT));
    Rect measured{0, 0, kMaxTextWidth, 0};
    {
        WindowDc dc = getDC(dlg);
        if (font) dc.dc().selectObject(*font);
        dc.dc().drawText(box.text, measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    const int n = static_cast<int>(box.buttons.size());
    const int buttonsWidth = n * kButtonWidth + (n - 1) * kGap;
    const int clientW = std::max(measured.width(), buttonsWidth) + 2 * kMargin;
    const int clientH = kMargin + measured.height() + kMargin + kButtonHeight + kMargin;
    moveWindow(getDlgItem(dlg, kTextId), kMargin, kMargin, clientW - 2 * kMargin, measured.height(), false);
    const int left = (clientW - buttonsWidth) / 2;
    for (int i = 0; i < n; ++i)
        moveWindow(getDlgItem(dlg, box.buttons[static_cast<std::size_t>(i)]), left + i * (kButtonWidth + kGap),
                   clientH - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, false);
    Rect wr, cr;
    getWindowRect(dlg, wr);
    getClientRect(dlg, cr);
    const int w = clientW + wr.width() - cr.width();
    const int h = clientH + wr.height() - cr.height();
    Rect around{0, 0, getSystemMetrics(SM_CXSCREEN), getSystemMetrics(SM_CYSCREEN)};
    if (owner && isWindow(owner)) getWindowRect(owner, around);
    setWindowPos(dlg, HWND_TOPMOST, around.left + (around.width() - w) / 2, around.top + (around.height() - h) / 2, w,
                 h, SWP_NOACTIVATE);
}

} // namespace

namespace {
// What setMessageBoxHandler installed, so that it can hand it back.
MessageBoxHandler& boxOnlyHandler()
{
    static MessageBoxHandler h;
    return h;
}
} // namespace

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler h)
{
    MessageBoxHandler previous = std::exchange(boxOnlyHandler(), h);
    if (!h) {
        setModalHandler({});
        return previous;
    }
    setModalHandler([h = std::move(h)](const ModalRequest& r) -> std::optional<ModalAnswer> {
        if (r.kind != ModalRequest::Kind::MessageBox) return std::nullopt;
        ModalAnswer a;
        a.id = h(r.owner, r.text, r.caption, r.type);
        return a;
    });
    return previous;
}

int defaultMessageBoxAnswer(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

int showMessageBoxWindow(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    BoxSetup box;
    box.text = std::string(text);
    box.type = type;
    box.buttons = buttonsOf(type);
    box.defaultButton = std::min<int>(static_cast<int>((type >> 8) & 0x0F), static_cast<int>(box.buttons.size()) - 1);

    DialogTemplate tpl;
    tpl.caption = std::string(caption.empty() ? std::string_view("Error") : caption);
    tpl.exStyle = WS_EX_TOPMOST;
    // Laid out in pixels once the font is known (layOutBox); the template only names the items.
    tpl.cx = 100;
    tpl.cy = 40;
    tpl.items.push_back({"STATIC", box.text, kTextId, "text", SS_LEFT | SS_NOPREFIX, 0, 0, 1, 1});
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        DWORD style = WS_TABSTOP | (static_cast<int>(i) == box.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (i == 0) style |= WS_GROUP; // the arrows walk the buttons
        tpl.items.push_back({"BUTTON", captionOf(box.buttons[i]), box.buttons[i], {}, style, 0, 0, 1, 1});
    }

    const int giveUp = defaultMessageBoxAnswer(type);
    const LRESULT result = ui::runModalDialog(
        tpl, owner,
        [&box, owner, giveUp](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
            switch (msg) {
            case WM_INITDIALOG: {
                layOutBox(dlg, box, owner);
                const int def = box.buttons[static_cast<std::size_t>(box.defaultButton)];
                sendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(def));
                setFocus(getDlgItem(dlg, def));
                return FALSE; // the focus is set
            }
            case WM_COMMAND: {
                const int id = LOWORD(static_cast<DWORD>(wParam));
                // Escape and the close box mean IDCANCEL, which a box without Cancel reads as its
                // "give up" answer.
                if (isButtonOf(box.type, id)) endDialog(dlg, id);
                else if (id == IDCANCEL) endDialog(dlg, giveUp);
                return TRUE;
            }
            default: return FALSE;
            }
        },
        0, true);
    if (result == -1) return giveUp; // the box could not be made
    return isButtonOf(type, static_cast<int>(result)) ? static_cast<int>(result) : giveUp;
}

int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    const std::string t(text);
    const std::string c(caption.empty() ? std::string_view("Error") : caption);
    int answer = 0;
    if (const ModalHandler h = modalHandler()) {
        // The owner is disabled while the box is up, as a modal box does, and enabled again after.
        const ui::FocusBeforeBox focus = ui::focusBeforeBox();
        const bool disable = owner && isWindow(owner) && isWindowEnabled(owner);
        if (disable) enableWindow(owner, false);
        ModalRequest request;
        request.kind = ModalRequest::Kind::MessageBox;
        request.owner = owner;
        request.caption = c;
        request.text = t;
        request.type = type;
        for (int id : buttonsOf(type)) {
            request.buttons.push_back(labelOf(id));
            request.buttonIds.push_back(id);
        }
        if (const std::optional<ModalAnswer> a = h(request)) {
            answer = answerButtonId(*a, request);
            // A handler giving a bare number that is no button of the box still gets the default.
            if (!answer && a->id) answer = a->id;
        }
        if (disable && isWindow(owner)) enableWindow(owner, true);
        ui::giveFocusBack(focus, owner);
    } else if (ui::state().backend().interactive()) {
        answer = showMessageBoxWindow(owner, t, c, type);
    }
    if (!isButtonOf(type, answer)) {
        answer = defaultMessageBoxAnswer(type);
        std::fprintf(stderr, "messageBox [%s] %s -> %d (no one to ask)\n", c.c_str(), t.c_str(), answer);
    }
    return answer;
}

} // namespace plat
