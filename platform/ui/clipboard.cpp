// The clipboard's text: the back end's when it shares one with other programs, else our own.

#include "platform/ui/clipboard.h"

#include "platform/ui/internal.h"

namespace plat {

namespace {
// A function-local static, so the fallback text exists on first use; it starts with no value, so
// getClipboardText gives nothing here until something is set.
std::optional<std::string>& localClipboard()
{
    static std::optional<std::string> text;
    return text;
}
} // namespace

bool setClipboardText(const std::string& text)
{
    ui::Backend& b = ui::state().backend();
    // When the back end shares a clipboard its answer is passed on unchanged; storing locally
    // cannot fail, hence the plain true below.
    if (b.hasClipboard()) return b.setClipboardText(text);
    localClipboard() = text;
    return true;
}

std::optional<std::string> getClipboardText()
{
    ui::Backend& b = ui::state().backend();
    // Both sources go through sanitizeUtf8, so even text this process stored itself comes back
    // without NULs and as valid UTF-8.
    std::optional<std::string> text = b.hasClipboard() ? b.clipboardText() : localClipboard();
    if (text) *text = sanitizeUtf8(*text);
    return text;
}

std::string sanitizeUtf8(std::string_view in)
{
    // The mark each broken sequence becomes, as the three bytes the header names.
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == 0) {
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Lead bytes 0xC0, 0xC1 and 0xF5..0xFF, and a continuation byte met here, leave length 0
        // and fail below. 0xC2 as the lowest two-byte lead already rules out two-byte overlongs.
        // E.g. 0xC3 0xA9: length 2, cp = (0x03 << 6) | 0x29 = 0xE9, kept as it stands.
        int length = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        }
        // A sequence cut short by the end of the input fails here, before any byte past the end is
        // read.
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= in.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(in[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and anything past U+10FFFF are no characters.
        if (ok && ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp < 0xE000)))
            ok = false;
        if (ok) {
            out.append(in.substr(i, static_cast<std::size_t>(length)));
            i += static_cast<std::size_t>(length);
        } else {
            out += kReplacement;
            ++i;
            // Skip the continuation bytes of the broken sequence, so one bad character gives one mark.
            while (i < in.size() && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80) ++i;
        }
    }
    return out;
}

} // namespace plat
