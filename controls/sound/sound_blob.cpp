// Reading and writing the connector's array blobs.

#include "controls/sound/sound_blob.h"

namespace zbsnd {

namespace {

// The head is the 32-bit byte count followed by 4 more bytes, so the values always start at offset
// 8.
constexpr std::size_t kHead = 8;

// Builds a value from four bytes at `at`, low byte first: bytes 01 02 00 00 give 0x0201 = 513. The
// caller must already know that at + 4 is within the span.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 | static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The values after the head, as far as the count says; nullopt when the count runs past the end.
std::optional<std::span<const std::uint8_t>> body(std::span<const std::uint8_t> blob)
{
    // A blob shorter than 8 bytes cannot hold a head, so it is refused.
    if (blob.size() < kHead) return std::nullopt;
    // The count is widened before the comparison, and blob.size() - kHead cannot wrap once the
    // size check has passed. A 20-byte blob allows a count of up to 12; a count of 13 is refused.
    // Bytes past the count are ignored.
    const std::uint64_t count = u32(blob, 0);
    if (count > blob.size() - kHead) return std::nullopt;
    return blob.subspan(kHead, static_cast<std::size_t>(count));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> withHead(std::vector<std::uint8_t> values)
{
    std::vector<std::uint8_t> out;
    put32(out, static_cast<std::uint32_t>(values.size()));
    // The second word of the head is written as zero, and body never reads it.
    put32(out, 0);
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

} // namespace

std::optional<std::vector<std::int32_t>> readNumberBlob(std::span<const std::uint8_t> blob, std::size_t slots, int width)
{
    const auto values = body(blob);
    if (!values || (width != 2 && width != 4)) return std::nullopt;
    const auto w = static_cast<std::size_t>(width);
    // Only whole values count. A 7-byte body at width 2 holds 3 values, so asking for 4 slots
    // refuses it. Values beyond `slots` are ignored.
    if (values->size() / w < slots) return std::nullopt;
    std::vector<std::int32_t> out(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        const auto& b = *values;
        if (width == 2) {
            // The two bytes combine low first and are then read as signed 16-bit, so FF FF gives
            // 0xFFFF, which is -1.
            out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[i * 2] | b[i * 2 + 1] << 8));
        } else {
            out[i] = static_cast<std::int32_t>(u32(b, i * 4));
        }
    }
    return out;
}

std::optional<std::vector<std::string>> readStringBlob(std::span<const std::uint8_t> blob, std::size_t slots)
{
    const auto values = body(blob);
    if (!values) return std::nullopt;
    std::vector<std::string> out(slots);
    std::size_t at = 0;
    for (std::size_t i = 0; i < slots; ++i) {
        // Each string needs 4 bytes for its length. Testing what remains, rather than at + 4,
        // cannot overflow, because at never passes the body's size.
        if (values->size() - at < 4) return std::nullopt;
        const std::uint64_t length = u32(*values, at);
        at += 4;
        if (length > values->size() - at) return std::nullopt;
        out[i].assign(reinterpret_cast<const char*>(values->data() + at), static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
    }
    return out;
}

std::vector<std::uint8_t> writeNumberBlob(std::span<const std::int32_t> values, int width)
{
    std::vector<std::uint8_t> b;
    for (const std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        // Each value is written as `width` bytes, low first. Width 2 keeps only the low 16 bits,
        // so 70000 is stored as 4464.
        for (int i = 0; i < width; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    return withHead(std::move(b));
}

std::vector<std::uint8_t> writeStringBlob(std::span<const std::string> values)
{
    std::vector<std::uint8_t> b;
    for (const std::string& s : values) {
        put32(b, static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    return withHead(std::move(b));
}

} // namespace zbsnd
