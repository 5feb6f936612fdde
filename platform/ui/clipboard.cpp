// The clipboard's text: the back end's when it shares one with other programs, else our own.

#include "platform/ui/clipboard.h"

#include "platform/ui/internal.h"

namespace plat {

namespace {
std::optional<std::string>& localClipboard()
{
    static std::optional<std::string> text;
    return text;
}
} // namespace

bool setClipboardText(const std::string& text)
{
    ui::Backend& b = ui::state().backend();
    if (b.hasClipboard()) return b.setClipboardText(text);
    localClipboard() = text;
    return true;
}

std::optional<std::string> getClipboardText()
{
    ui::Backend& b = ui::state().backend();
    if (b.hasClipboard()) return b.clipboardText();
    return localClipboard();
}

} // namespace plat
