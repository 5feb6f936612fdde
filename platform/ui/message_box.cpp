#include "platform/ui/message_box.h"

#include "platform/ui/window.h"

#include <cstdio>
#include <utility>

namespace plat {

namespace {

MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}

bool isButtonOf(UINT type, int answer)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    default: return answer == IDOK;
    }
}

} // namespace

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler h)
{
    return std::exchange(handler(), std::move(h));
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

int messageBox(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    const std::string t(text);
    const std::string c(caption.empty() ? std::string_view("Error") : caption);
    int answer = 0;
    if (handler()) {
        // The owner is disabled while the box is up, as a modal box does, and enabled again after.
        const bool disable = owner && isWindow(owner) && isWindowEnabled(owner);
        if (disable) enableWindow(owner, false);
        MessageBoxHandler h = handler();
        answer = h(owner, t, c, type);
        if (disable && isWindow(owner)) enableWindow(owner, true);
    }
    if (!isButtonOf(type, answer)) {
        answer = defaultMessageBoxAnswer(type);
        std::fprintf(stderr, "messageBox [%s] %s -> %d (no one to ask)\n", c.c_str(), t.c_str(), answer);
    }
    return answer;
}

} // namespace plat
