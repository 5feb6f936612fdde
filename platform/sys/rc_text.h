#pragma once
// The one rule for reading the text of RC files, shared by the editor's reader and the language
// controls: a file that is valid UTF-8 as a whole is UTF-8; any other file is Windows-1252 and is
// converted to UTF-8 (its five unassigned bytes become the C1 controls of the same value, U+0081 and
// so on, so no byte is ever lost); a leading UTF-8 byte-order mark is skipped; UTF-16 is refused.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::sys {

enum class RcEncoding { Utf8, Windows1252 };

// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// Length of a leading UTF-8 byte-order mark (3), else 0.
std::size_t utf8BomLength(std::string_view bytes);

// True for text that starts with a UTF-16 byte-order mark (either byte order).
bool looksLikeUtf16(std::string_view bytes);

// How the stored bytes after the byte-order mark are to be read.
RcEncoding detectRcEncoding(std::string_view bytes);

// One Windows-1252 byte string as UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);
// UTF-8 as Windows-1252; false when a character has no Windows-1252 byte (out is then unusable).
bool utf8ToCp1252(std::string_view utf8, std::string& out);

struct RcText {
    std::string utf8;       // the text, byte-order mark removed
    RcEncoding encoding = RcEncoding::Utf8;
    bool ok = true;         // false: refused (UTF-16); `error` says why
    std::string error;
};
RcText decodeRcText(std::string_view bytes);

} // namespace plat::sys
