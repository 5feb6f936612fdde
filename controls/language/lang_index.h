#pragma once
// The string index of one language in an RC file, and its index file, as plain functions over bytes so
// the control, the tests, the fuzzers and the benchmark share them.
//
// An index maps a string number to the byte offset, in the file as stored, of the line holding it; 0
// means no such string. The index file is a 12-byte stamp field (the file's version stamp and a NUL)
// followed by the entries as 32-bit little-endian offsets for numbers 0, 1, 2, ...

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zblang {

using Index = std::vector<std::uint32_t>;

inline constexpr std::size_t kStampField = 12;
// Longest stamp the field holds with its NUL; a longer one is stored cut and never matches.
inline constexpr std::size_t kStampMax = kStampField - 1;
// String numbers run to 99999; the table holds number + 3 entries, so no index file is longer.
inline constexpr std::uint32_t kMaxNumber = 99999;
inline constexpr std::size_t kMaxEntries = 100003;

// The characters after the first comma of the first line holding "FILEVERSION" (any case), without
// blanks and BEL characters; empty without such a line or comma.
std::string versionStamp(std::string_view bytes);

// One line from `offset`: up to CR, LF or the end.
std::string_view lineAt(std::string_view bytes, std::size_t offset);

// Number of a line holding the key: the decimal digits after the first "+" ahead of the first quote,
// blanks skipped; 0 without a "+"; -1 when the number is missing or above 99999 (the line is skipped).
long entryNumber(std::string_view line);

// Case-insensitive (ASCII) search.
bool containsKey(std::string_view line, std::string_view key);

// Scans every line holding `key`. The table grows in steps of 256 entries to number + 3 entries.
Index scan(std::string_view bytes, std::string_view key);

// The index file's bytes for a stamp and a table.
std::string indexFileBytes(std::string_view stamp, const Index& index);

enum class IndexFileResult { Ok, Malformed, StampDiffers };
// Reads an index file for a language file of `fileSize` bytes whose stamp is `stamp`. Malformed: not
// 12 + 4n bytes, n above kMaxEntries, or an offset at or past the end of the language file.
IndexFileResult readIndexFile(std::string_view bytes, std::string_view stamp, std::size_t fileSize, Index& out);

// Whether `offset` starts a line that holds `key` and number `number` (an index taken from a file is
// checked so before it is trusted).
bool entryHolds(std::string_view bytes, std::size_t offset, std::string_view key, std::uint32_t number);

// The text between the first and the last quote of a line; empty with fewer than two quotes.
std::string_view quotedText(std::string_view line);

// "\\" to "||", "\r", "\n", "\t" to their characters, then "||" to a backslash, in that order.
std::string decodeEscapes(std::string text);

} // namespace zblang
