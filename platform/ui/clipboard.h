#pragma once
// The clipboard's text. With the X11 back end it is the display's CLIPBOARD selection (so text
// moves to and from other programs); headless it lives in this process.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 text; replaces whatever the clipboard held. False when the clipboard cannot be taken.
bool setClipboardText(const std::string& text);
// The clipboard's text, or nothing when it holds none. Text from other programs arrives as valid
// UTF-8: bytes that are no UTF-8 become U+FFFD and NUL bytes are dropped.
std::optional<std::string> getClipboardText();

// Valid UTF-8 for any bytes: invalid, overlong, surrogate or out-of-range sequences become U+FFFD,
// NUL bytes go.
std::string sanitizeUtf8(std::string_view bytes);

} // namespace plat
