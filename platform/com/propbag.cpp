/*
 * Converts property-bag values between kinds and stores them in MemoryPropertyBag, a list of name
 * and value pairs looked up without regard to case. The list is turned into a little-endian binary
 * form and back. serialize writes the signature, a 32-bit entry count, then for each entry a kind
 * byte, a 16-bit name length, the name and a payload that depends on the kind. deserialize reads
 * the same layout and checks every length against the bytes that remain. It rejects duplicate
 * names, invalid UTF-8 and trailing bytes, and replaces the entries only when the whole input
 * parses.
 */
#include "platform/com/propbag.h"
#include "platform/sys/rc_text.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/com/typeinfo.h"

namespace plat::com {

// ---------------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------------

std::optional<BagValue> BagValue::as(BagKind want) const {
    // The same kind comes back unchanged. Otherwise the source is first reduced to a double:
    // integers and Booleans directly, Single widened, String parsed. Blob, Picture and Font
    // sources never convert.
    if (want == kind) return *this;
    auto isInteger = [](BagKind k) { return k == BagKind::Short || k == BagKind::Long || k == BagKind::Bool || k == BagKind::Color; };
    double number = 0;
    if (isInteger(kind)) {
        number = static_cast<double>(integer);
        // A colour is read through its low 32 bits as unsigned, so a stored -1 becomes 4294967295.
        if (kind == BagKind::Color) number = static_cast<double>(static_cast<std::uint32_t>(integer));
    } else if (kind == BagKind::Single) {
        number = single;
    } else if (kind == BagKind::String) {
        // Text never becomes binary data. For Bool, the words True and False in any case are
        // matched before numeric parsing, while "1" takes the number path.
        if (want == BagKind::Blob || want == BagKind::Picture || want == BagKind::Font) return std::nullopt;
        if (want == BagKind::Bool && (equalsIgnoreCase(text, "True") || equalsIgnoreCase(text, "False"))) {
            return ofBool(equalsIgnoreCase(text, "True"));
        }
        if (!parseDouble(text, number)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Not-a-number stands for no integer, Boolean or colour.
    if (std::isnan(number) && want != BagKind::Single && want != BagKind::String) return std::nullopt;
    switch (want) {
    case BagKind::Short:
        // The range is checked before rounding, so 32767.6 is rejected rather than wrapped.
        if (number < -32768 || number > 32767) return std::nullopt;
        return ofShort(static_cast<std::int16_t>(bankersRound(number)));
    case BagKind::Long:
        if (number < -2147483648.0 || number > 2147483647.0) return std::nullopt;
        return ofLong(static_cast<std::int32_t>(bankersRound(number)));
    // Any nonzero number is true, including 0.5 and negatives.
    case BagKind::Bool: return ofBool(number != 0);
    case BagKind::Color:
        // Both the signed and the unsigned 32-bit ranges are accepted; -1 passes through int64 to
        // uint32 and becomes 4294967295.
        if (number < -2147483648.0 || number > 4294967295.0) return std::nullopt;
        return ofColor(static_cast<std::uint32_t>(static_cast<std::int64_t>(bankersRound(number))));
    case BagKind::Single:
        // NaN skipped the earlier check for Single and is refused here, together with infinities.
        if (!std::isfinite(number)) return std::nullopt;
        return ofSingle(static_cast<float>(number));
    case BagKind::String:
        if (kind == BagKind::Single) return ofString(formatDouble(single, 7));
        if (kind == BagKind::Bool) return ofString(integer ? "True" : "False");
        // A colour prints as its unsigned value, and other integers print as they stand.
        return ofString(std::to_string(kind == BagKind::Color ? static_cast<std::int64_t>(static_cast<std::uint32_t>(integer)) : integer));
    default: return std::nullopt;
    }
}

const BagValue* MemoryPropertyBag::read(std::string_view name) const {
    for (const auto& [n, v] : m_entries) {
        if (equalsIgnoreCase(n, name)) return &v;
    }
    return nullptr;
}

// An existing match is replaced in place, so a bag filled only by write holds one entry per name.
// New names are appended, keeping first-write order, which serialize preserves.
void MemoryPropertyBag::write(std::string_view name, BagValue value) {
    for (auto& [n, v] : m_entries) {
        if (equalsIgnoreCase(n, name)) { v = std::move(value); return; }
    }
    m_entries.emplace_back(std::string(name), std::move(value));
}

bool isValidUtf8(std::string_view s) { return plat::sys::isValidUtf8(s); }

// ---------------------------------------------------------------------------------------------------
// Binary form
// ---------------------------------------------------------------------------------------------------

namespace {

// Every serialized bag starts with these four bytes, and deserialize rejects data that does not.
constexpr char kMagic[4] = {'Q', 'P', 'B', '1'};

class Writer {
public:
    void u8(std::uint8_t v) { m_out.push_back(v); }
    // Multi-byte integers go out least significant byte first, whatever the host byte order.
    void u16(std::uint16_t v) { for (int i = 0; i < 2; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i))); }
    void u32(std::uint32_t v) { for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i))); }
    void u64(std::uint64_t v) { for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i))); }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : m_in(in) {}
    // Reader checks no bounds itself. deserialize calls need before each le or take, which keeps
    // m_pos within the span and keeps this subtraction from wrapping.
    bool need(std::size_t n) const { return m_in.size() - m_pos >= n; }
    std::size_t pos() const { return m_pos; }
    bool atEnd() const { return m_pos == m_in.size(); }
    // Little-endian read: bytes 34 12 with n = 2 give 0x1234.
    std::uint64_t le(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t{m_in[m_pos + i]} << (8 * i);
        m_pos += n;
        return v;
    }
    std::span<const std::uint8_t> take(std::size_t n) {
        auto s = m_in.subspan(m_pos, n);
        m_pos += n;
        return s;
    }

private:
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
};

} // namespace

std::vector<std::uint8_t> MemoryPropertyBag::serialize() const {
    Writer w;
    w.bytes(kMagic, 4);
    w.u32(static_cast<std::uint32_t>(m_entries.size()));
    for (const auto& [name, v] : m_entries) {
        w.u8(static_cast<std::uint8_t>(v.kind));
        w.u16(static_cast<std::uint16_t>(name.size()));
        w.bytes(name.data(), name.size());
        switch (v.kind) {
        // Short keeps its low 16 bits, Long and Colour their low 32, Bool one byte of 0 or 1, and
        // Single its raw float bits.
        case BagKind::Short: w.u16(static_cast<std::uint16_t>(v.integer)); break;
        case BagKind::Long:
        case BagKind::Color: w.u32(static_cast<std::uint32_t>(v.integer)); break;
        case BagKind::Bool: w.u8(v.integer ? 1 : 0); break;
        case BagKind::Single: w.u32(std::bit_cast<std::uint32_t>(v.single)); break;
        case BagKind::String:
            w.u32(static_cast<std::uint32_t>(v.text.size()));
            w.bytes(v.text.data(), v.text.size());
            break;
        case BagKind::Blob:
        case BagKind::Picture:
            w.u32(static_cast<std::uint32_t>(v.bytes.size()));
            w.bytes(v.bytes.data(), v.bytes.size());
            break;
        case BagKind::Font:
            w.u16(static_cast<std::uint16_t>(v.font.name.size()));
            w.bytes(v.font.name.data(), v.font.name.size());
            w.u64(static_cast<std::uint64_t>(v.font.size.scaled));
            w.u16(static_cast<std::uint16_t>(v.font.weight));
            w.u16(static_cast<std::uint16_t>(v.font.charset));
            // Styles pack into one byte: italic 1, underline 2, strikethrough 4, so italic with
            // strikethrough is 5.
            w.u8(static_cast<std::uint8_t>((v.font.italic ? 1 : 0) | (v.font.underline ? 2 : 0) | (v.font.strikethrough ? 4 : 0)));
            break;
        }
    }
    return w.take();
}

MemoryPropertyBag::ParseResult MemoryPropertyBag::deserialize(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    // The message carries the reader position at failure; a zero-length first name gives "bad
    // property name at byte 11".
    auto fail = [&](const std::string& what) { return ParseResult{false, what + " at byte " + std::to_string(r.pos())}; };
    // Eight bytes cover the signature and the count, so both reads stay in bounds.
    if (!r.need(8) || std::memcmp(r.take(4).data(), kMagic, 4) != 0) return {false, "not a property bag (bad signature)"};
    const auto count = static_cast<std::uint32_t>(r.le(4));
    // Each entry takes at least four bytes, so a count beyond that is forged; no allocation trusts it.
    if (count > bytes.size() / 4) return fail("entry count larger than the data");
    // Entries collect in a local vector, so a failure part-way leaves the bag's contents
    // untouched.
    std::vector<std::pair<std::string, BagValue>> entries;
    std::unordered_set<std::string> seen;
    auto readText = [&](std::size_t len, std::string& out) {
        if (!r.need(len)) return false;
        auto s = r.take(len);
        out.assign(reinterpret_cast<const char*>(s.data()), s.size());
        // A length past the remaining bytes fails before anything is taken, and the text must be
        // valid UTF-8.
        return isValidUtf8(out);
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        // Three bytes hold the kind and the 16-bit name length.
        if (!r.need(3)) return fail("truncated entry header");
        const auto kind = static_cast<std::uint8_t>(r.le(1));
        if (kind < static_cast<std::uint8_t>(BagKind::Short) || kind > static_cast<std::uint8_t>(BagKind::Font)) {
            return fail("unknown value kind " + std::to_string(kind));
        }
        std::string name;
        const auto nameLen = static_cast<std::size_t>(r.le(2));
        if (nameLen == 0 || !readText(nameLen, name)) return fail("bad property name");
        std::string folded = name;
        // Only ASCII letters are folded, so "Caption" and "CAPTION" collide as duplicates.
        for (auto& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        if (!seen.insert(std::move(folded)).second) return fail("duplicate property \"" + name + "\"");
        BagValue v;
        v.kind = static_cast<BagKind>(kind);
        switch (v.kind) {
        case BagKind::Short:
            if (!r.need(2)) return fail("truncated value");
            // Sign-extends through int16, so bytes FF FF read back as -1.
            v.integer = static_cast<std::int16_t>(r.le(2));
            break;
        case BagKind::Long:
            if (!r.need(4)) return fail("truncated value");
            v.integer = static_cast<std::int32_t>(r.le(4));
            break;
        case BagKind::Color:
            if (!r.need(4)) return fail("truncated value");
            // A colour is kept unsigned, so FF FF FF FF reads as 4294967295, not -1.
            v.integer = static_cast<std::uint32_t>(r.le(4));
            break;
        case BagKind::Bool: {
            if (!r.need(1)) return fail("truncated value");
            const auto b = r.le(1);
            // Only the two values serialize writes are accepted.
            if (b > 1) return fail("Boolean is neither 0 nor 1");
            v.integer = static_cast<std::int64_t>(b);
            break;
        }
        case BagKind::Single:
            if (!r.need(4)) return fail("truncated value");
            // The bits are taken as written, so NaN and infinities load unchanged.
            v.single = std::bit_cast<float>(static_cast<std::uint32_t>(r.le(4)));
            break;
        case BagKind::String: {
            if (!r.need(4)) return fail("truncated length");
            const auto len = static_cast<std::size_t>(r.le(4));
            if (!readText(len, v.text)) return fail("bad string value");
            break;
        }
        case BagKind::Blob:
        case BagKind::Picture: {
            if (!r.need(4)) return fail("truncated length");
            const auto len = static_cast<std::size_t>(r.le(4));
            if (!r.need(len)) return fail("value runs past the end");
            auto s = r.take(len);
            v.bytes.assign(s.begin(), s.end());
            break;
        }
        case BagKind::Font: {
            if (!r.need(2)) return fail("truncated font");
            const auto len = static_cast<std::size_t>(r.le(2));
            if (!readText(len, v.font.name)) return fail("bad font name");
            // The 13 bytes are 8 for size, 2 for weight, 2 for charset and 1 for flags.
            if (!r.need(13)) return fail("truncated font");
            v.font.size.scaled = static_cast<std::int64_t>(r.le(8));
            v.font.weight = static_cast<std::int16_t>(r.le(2));
            v.font.charset = static_cast<std::int16_t>(r.le(2));
            const auto flags = r.le(1);
            if (flags > 7) return fail("unknown font flags");
            // Size must be positive and weight from 0 to 1000.
            if (v.font.size.scaled <= 0 || v.font.weight < 0 || v.font.weight > 1000) return fail("font size or weight out of range");
            v.font.italic = flags & 1;
            v.font.underline = flags & 2;
            v.font.strikethrough = flags & 4;
            break;
        }
        }
        entries.emplace_back(std::move(name), std::move(v));
    }
    // Every byte must be consumed, so a count smaller than the entries present is caught here.
    if (!r.atEnd()) return fail("trailing bytes after the last entry");
    m_entries = std::move(entries);
    return {true, {}};
}

} // namespace plat::com
