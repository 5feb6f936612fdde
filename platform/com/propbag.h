#pragma once
// Named, typed property values: what a control's property exchange writes and reads. PropertyBag is the
// storage interface (the form-file bag of the host implements it too); MemoryPropertyBag keeps the values
// in memory in write order and has a compact binary form for tests and clipboard-like copies.
//
// Binary form, little-endian:
//   "QPB1"  u32 count
//   count × { u8 kind, u16 name length, name (UTF-8), payload }
//   payload by kind: Short i16 · Long i32 · Bool u8 (0/1) · Color u32 · Single f32 ·
//                    String / Blob / Picture u32 length + bytes ·
//                    Font u16 name length + name, i64 size (points × 10000), i16 weight, i16 charset,
//                         u8 flags (1 italic, 2 underline, 4 strikethrough)
// The reader rejects anything else: unknown kinds, lengths past the end, bad UTF-8 in names and
// strings, duplicate names, trailing bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/picture.h"

namespace plat::com {

enum class BagKind : std::uint8_t { Short = 1, Long, Bool, Color, Single, String, Blob, Picture, Font };

struct BagValue {
    BagKind kind = BagKind::Long;
    std::int64_t integer = 0;        // Short, Long, Bool (0/1), Color (bit pattern)
    float single = 0;
    std::string text;                // String
    std::vector<std::uint8_t> bytes; // Blob, Picture
    FontDesc font;                   // Font

    static BagValue ofShort(std::int16_t v) { BagValue b; b.kind = BagKind::Short; b.integer = v; return b; }
    static BagValue ofLong(std::int32_t v) { BagValue b; b.kind = BagKind::Long; b.integer = v; return b; }
    static BagValue ofBool(bool v) { BagValue b; b.kind = BagKind::Bool; b.integer = v ? 1 : 0; return b; }
    static BagValue ofColor(std::uint32_t v) { BagValue b; b.kind = BagKind::Color; b.integer = v; return b; }
    static BagValue ofSingle(float v) { BagValue b; b.kind = BagKind::Single; b.single = v; return b; }
    static BagValue ofString(std::string v) { BagValue b; b.kind = BagKind::String; b.text = std::move(v); return b; }
    static BagValue ofBlob(std::vector<std::uint8_t> v) { BagValue b; b.kind = BagKind::Blob; b.bytes = std::move(v); return b; }
    static BagValue ofPicture(std::vector<std::uint8_t> v) { BagValue b; b.kind = BagKind::Picture; b.bytes = std::move(v); return b; }
    static BagValue ofFont(FontDesc f) { BagValue b; b.kind = BagKind::Font; b.font = std::move(f); return b; }

    // The value as another kind where the meaning carries over (numbers, Booleans and their text);
    // nullopt where it does not.
    std::optional<BagValue> as(BagKind want) const;
    friend bool operator==(const BagValue&, const BagValue&) = default;
};

class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // Null when the bag holds no value of that name (names compare without regard to case).
    virtual const BagValue* read(std::string_view name) const = 0;
    virtual void write(std::string_view name, BagValue value) = 0;
};

class MemoryPropertyBag : public PropertyBag {
public:
    const BagValue* read(std::string_view name) const override;
    void write(std::string_view name, BagValue value) override;

    std::size_t size() const { return m_entries.size(); }
    const std::vector<std::pair<std::string, BagValue>>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    std::vector<std::uint8_t> serialize() const;
    struct ParseResult {
        bool ok = false;
        std::string error;   // what was wrong and at which byte offset
    };
    // Replaces the contents only when the whole input is valid.
    ParseResult deserialize(std::span<const std::uint8_t> bytes);

private:
    std::vector<std::pair<std::string, BagValue>> m_entries;
};

bool isValidUtf8(std::string_view s);

} // namespace plat::com
