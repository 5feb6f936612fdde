#pragma once
// The array form of the connector's slots, as older forms stored them: one blob per array, a 32-bit
// byte count of what follows the 8-byte head, 4 further bytes, then one value per slot: little-endian
// numbers of a fixed width, or strings as a 32-bit length and that many bytes. A blob whose count,
// value or string length runs past its end is refused whole (nullopt).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zbsnd {

std::optional<std::vector<std::int32_t>> readNumberBlob(std::span<const std::uint8_t> blob, std::size_t slots, int width);
std::optional<std::vector<std::string>> readStringBlob(std::span<const std::uint8_t> blob, std::size_t slots);

// Writers of the same layout, for tests and for tools that make such forms.
std::vector<std::uint8_t> writeNumberBlob(std::span<const std::int32_t> values, int width);
std::vector<std::uint8_t> writeStringBlob(std::span<const std::string> values);

} // namespace zbsnd
