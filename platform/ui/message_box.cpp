// The message box: the pluggable answer, the default answer, and the box window with its modal loop.

#include "platform/ui/message_box.h"

#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/frame_painter.h"
#include "platform/ui/internal.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"
#include "platform/ui/modal_answer.h"
#include "platform/ui/vkeys.h"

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

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 12;
constexpr int kGap = 6;

struct BoxState {
    std::string text;
    UINT type = 0;
    std::vector<int> buttons;
    std::vector<Rect> buttonRects; // client coordinates
    Rect textRect;
    int focused = 0;               // index of the default / focused button
    int pressed = -1;              // button held down with the mouse
    int answer = 0;
};

BoxState* g_box = nullptr; // one modal box at a time; nested boxes keep their own on the stack

const Font& boxFont()
{
    static const Font font([] {
        LogFont lf;
        lf.height = -11;
        return lf;
    }());
    return font;
}

int hitButton(const BoxState& b, Point p)
{
    for (std::size_t i = 0; i < b.buttonRects.size(); ++i)
        if (b.buttonRects[i].contains(p)) return static_cast<int>(i);
    return -1;
}

void finish(HWND hwnd, int answer)
{
    if (!g_box || g_box->answer) return;
    g_box->answer = answer;
    showWindow(hwnd, SW_HIDE);
}

LRESULT boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    BoxState* b = g_box;
    if (!b) return defWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        beginPaint(hwnd, ps);
        Dc& d = ps.hdc.dc();
        auto font = d.select(boxFont());
        d.setBkMode(TRANSPARENT);
        d.setTextColor(sysColor(COLOR_WINDOWTEXT));
        Rect r = b->textRect;
        d.drawText(b->text, r, DT_WORDBREAK | DT_NOPREFIX);
        for (std::size_t i = 0; i < b->buttons.size(); ++i) {
            const Rect br = b->buttonRects[i];
            const bool down = b->pressed == static_cast<int>(i);
            FramePainter::buttonFace(ps.hdc, br, down);
            if (static_cast<int>(i) == b->focused) {
                // The default button's dark outline, as the classic look marks it.
                ps.hdc.fillRect({br.left, br.top, br.right, br.top + 1}, 0);
                ps.hdc.fillRect({br.left, br.bottom - 1, br.right, br.bottom}, 0);
                ps.hdc.fillRect({br.left, br.top, br.left + 1, br.bottom}, 0);
                ps.hdc.fillRect({br.right - 1, br.top, br.right, br.bottom}, 0);
            }
            Rect label = down ? br.offset(1, 1) : br;
            d.setTextColor(sysColor(COLOR_BTNTEXT));
            d.drawText(labelOf(b->buttons[i]), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        font.release();
        endPaint(hwnd, ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        b->pressed = hitButton(*b, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (b->pressed >= 0) {
            setCapture(hwnd);
            invalidateRect(hwnd, nullptr, false);
        }
        return 0;
    case WM_LBUTTONUP: {
        const int was = std::exchange(b->pressed, -1);
        if (getCapture() == hwnd) releaseCapture();
        invalidateRect(hwnd, nullptr, false);
        if (was >= 0 && hitButton(*b, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == was)
            finish(hwnd, b->buttons[static_cast<std::size_t>(was)]);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) finish(hwnd, b->buttons[static_cast<std::size_t>(b->focused)]);
        if (wParam == VK_ESCAPE) finish(hwnd, defaultMessageBoxAnswer(b->type));
        if (wParam == VK_TAB || wParam == VK_RIGHT || wParam == VK_LEFT) {
            const int n = static_cast<int>(b->buttons.size());
            const bool back = wParam == VK_LEFT || (wParam == VK_TAB && (getKeyState(VK_SHIFT) & 0x8000));
            b->focused = (b->focused + (back ? n - 1 : 1)) % n;
            invalidateRect(hwnd, nullptr, false);
        }
        return 0;
    case WM_CLOSE: finish(hwnd, defaultMessageBoxAnswer(b->type)); return 0;
    default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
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
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = &boxProc;
        wc.hCursor = loadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = ClassBackground::systemColor(COLOR_BTNFACE);
        wc.lpszClassName = "QuillonMessageBox";
        return registerClass(wc) != 0;
    }();
    if (!registered) return defaultMessageBoxAnswer(type);

    BoxState box;
    box.text = std::string(text);
    box.type = type;
    box.buttons = buttonsOf(type);
    box.focused = std::min<int>(static_cast<int>((type >> 8) & 0x0F), static_cast<int>(box.buttons.size()) - 1);
    BoxState* outer = std::exchange(g_box, &box);

    const bool disable = owner && isWindow(owner) && isWindowEnabled(owner);
    if (disable) enableWindow(owner, false);
    const HWND hwnd = createWindowEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, "QuillonMessageBox",
                                     caption.empty() ? std::string_view("Error") : caption,
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100, owner);
    int answer = defaultMessageBoxAnswer(type);
    if (hwnd) {
        // Measure the text in a box at most 400 pixels wide, then lay out buttons under it.
        Rect measured{0, 0, 400, 0};
        {
            WindowDc dc = getDC(hwnd);
            auto font = dc.dc().select(boxFont());
            dc.dc().drawText(box.text, measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        }
        const int n = static_cast<int>(box.buttons.size());
        const int buttonsWidth = n * kButtonWidth + (n - 1) * kGap;
        const int clientW = std::max(measured.width(), buttonsWidth) + 2 * kMargin;
        const int clientH = kMargin + measured.height() + kMargin + kButtonHeight + kMargin;
        box.textRect = Rect::fromSize({kMargin, kMargin}, {clientW - 2 * kMargin, measured.height()});
        const int left = (clientW - buttonsWidth) / 2;
        for (int i = 0; i < n; ++i)
            box.buttonRects.push_back(Rect::fromSize({left + i * (kButtonWidth + kGap), clientH - kMargin - kButtonHeight},
                                                     {kButtonWidth, kButtonHeight}));
        Rect wr, cr;
        getWindowRect(hwnd, wr);
        getClientRect(hwnd, cr);
        const int w = clientW + wr.width() - cr.width();
        const int h = clientH + wr.height() - cr.height();
        Rect around{0, 0, getSystemMetrics(SM_CXSCREEN), getSystemMetrics(SM_CYSCREEN)};
        if (owner && isWindow(owner)) getWindowRect(owner, around);
        setWindowPos(hwnd, HWND_TOPMOST, around.left + (around.width() - w) / 2, around.top + (around.height() - h) / 2, w, h,
                     SWP_SHOWWINDOW);
        setFocus(hwnd);

        MSG msg;
        bool quit = false;
        int quitCode = 0;
        while (!box.answer && isWindow(hwnd)) {
            const int r = getMessage(msg);
            if (r <= 0) {
                quit = r == 0;
                quitCode = static_cast<int>(msg.wParam);
                break;
            }
            translateMessage(msg);
            dispatchMessage(msg);
        }
        if (box.answer) answer = box.answer;
        destroyWindow(hwnd);
        if (quit) postQuitMessage(quitCode); // the caller's loop still has to see it
    }
    if (disable && isWindow(owner)) {
        enableWindow(owner, true);
        setActiveWindow(owner);
    }
    g_box = outer;
    return answer;
}

int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    const std::string t(text);
    const std::string c(caption.empty() ? std::string_view("Error") : caption);
    int answer = 0;
    if (const ModalHandler h = modalHandler()) {
        // The owner is disabled while the box is up, as a modal box does, and enabled again after.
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
