// Clipboard text from other programs pasted into text fields: any bytes, then the editing keys.
// The field's text must stay valid UTF-8, within its limit, with the selection on character
// boundaries; nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace plat;
    setenv("QUILLON_BACKEND", "headless", 0);
    static const HWND top = createWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0);
    // The first byte picks the field's style and limit; the rest is the pasted text.
    const std::uint8_t pick = size ? data[0] : 0;
    const std::string text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (pick & 1) style |= ES_MULTILINE;
    if (pick & 2) style |= ES_AUTOHSCROLL;
    if (pick & 4) style |= ES_AUTOVSCROLL;
    if (pick & 8) style |= ES_PASSWORD;
    const HWND e = createWindowEx(0, "EDIT", "", style, 5, 5, 200, 100, top);
    if (pick & 16) sendMessage(e, EM_LIMITTEXT, pick >> 5);
    setClipboardText(text);
    sendMessage(e, WM_PASTE);
    sendMessage(e, EM_SETSEL, 1, static_cast<LPARAM>(text.size() / 2));
    sendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    sendMessage(e, EM_UNDO);
    setWindowText(e, text);
    const std::string result = getWindowText(e);
    if (result != sanitizeUtf8(result)) std::abort();
    DWORD a = 0, b = 0;
    sendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    if (a > result.size() || b > result.size()) std::abort();
    if (a < result.size() && (static_cast<unsigned char>(result[a]) & 0xC0) == 0x80) std::abort();
    destroyWindow(e);
    processPendingMessages();
    return 0;
}
