#pragma once
// Internal to the metafile code: record validation shared by the reader and the player, and the
// region object layout.

#include "platform/gfx/metafile.h"

#include <string>
#include <vector>

namespace plat::meta {

inline int s16(WORD w) { return static_cast<std::int16_t>(w); }
inline WORD w16(int v) { return static_cast<WORD>(static_cast<std::int16_t>(v)); }
inline DWORD dword(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }

// Bytes of words (little-endian), and words of bytes (padded to an even length).
std::vector<BYTE> bytesOf(std::span<const WORD> words);
void appendBytes(std::vector<WORD>& words, std::span<const BYTE> bytes);

// Empty when the record's parameters are consistent with its function (counts inside the record,
// embedded bitmaps and regions well formed), else the reason.
std::string validate(const MetaRecord& record);

// The region object of CREATEREGION records.
std::vector<WORD> encodeRegion(const Region& region);
bool decodeRegion(std::span<const WORD> words, Region& out, std::string* error = nullptr);

// LOGFONT as the format stores it: five 16-bit fields, eight bytes, a 32-byte face name.
std::vector<WORD> encodeLogFont(const LogFont& font);
LogFont decodeLogFont(std::span<const WORD> words);

// Offset (in words) of the embedded DIB of a bitmap record, or -1 when the record has none.
int dibOffset(const MetaRecord& record);

} // namespace plat::meta
