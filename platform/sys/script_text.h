#pragma once
// Messages that quote outside bytes (a line of a file, a path) must stay valid UTF-8 wherever they go:
// the bus refuses a reply that is not, and the caller would wait for its timeout instead.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::sys {

// The bytes as UTF-8, each byte that does not start or continue a well-formed character replaced by
// U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// The longest start of a UTF-8 text that is at most maxBytes long and does not split a character.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace plat::sys
