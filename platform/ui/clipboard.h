#pragma once
// The clipboard's text. With the X11 back end it is the display's CLIPBOARD selection (so text
// moves to and from other programs); headless it lives in this process.

#include <optional>
#include <string>

namespace plat {

// UTF-8 text; replaces whatever the clipboard held. False when the clipboard cannot be taken.
bool setClipboardText(const std::string& text);
// The clipboard's text, or nothing when it holds none.
std::optional<std::string> getClipboardText();

} // namespace plat
