#pragma once
// Text files written by people on other systems (resource scripts, the language list) come either as
// UTF-8 or in the Western single-byte code page 1252. Inside the program every text is UTF-8, so each
// such file is decoded once, as a whole, on reading: a file that is valid UTF-8 throughout is taken as
// UTF-8 (a leading byte-order mark dropped), any other file is read byte by byte as code page 1252. A
// file marked as UTF-16 is refused rather than read as garbage.

#include <stdexcept>
#include <string>
#include <string_view>

namespace plat::sys {

class TextEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text as UTF-8. Throws TextEncodingError for a UTF-16 byte-order mark (FF FE or FE FF).
std::string decodeScriptText(std::string_view bytes);

// True when bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The bytes as UTF-8, each byte that does not start or continue a well-formed character replaced by
// U+FFFD. For messages that quote outside bytes and must travel where only UTF-8 is accepted.
std::string toValidUtf8(std::string_view bytes);

// The longest start of a UTF-8 text that is at most maxBytes long and does not split a character.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace plat::sys
