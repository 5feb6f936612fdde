/*
 * Reads and writes little-endian integers for the image codecs. ByteReader moves a cursor over a
 * borrowed span. Every read goes through need() first, so the cursor never passes the end, and a
 * failure throws ImageError prefixed with the label given at construction. ByteWriter appends to a
 * vector it owns, low byte first. patch32 overwrites four bytes already written, so a size known
 * only after the body can be filled in afterwards. The reader stores the span and the label
 * pointer without copying, so both must outlive it.
 */
#pragma once
// Little-endian byte reading and writing for the image codecs. Reads are bounds-checked and throw
// ImageError naming what was being read, so a truncated file reports where it ended.

#include "platform/gfx/image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, const char* what) : m_bytes(bytes), m_what(what) {}

    std::size_t size() const { return m_bytes.size(); }
    std::size_t pos() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    // pos may equal size(); remaining() is then 0 and any further read fails.
    void seek(std::size_t pos)
    {
        if (pos > m_bytes.size()) fail("offset beyond the end of the data");
        m_pos = pos;
    }
    void skip(std::size_t n)
    {
        need(n);
        m_pos += n;
    }
    std::uint8_t u8()
    {
        need(1);
        return m_bytes[m_pos++];
    }
    std::uint16_t u16()
    {
        need(2);
        // Bytes 0x34, 0x12 give 0x1234.
        auto v = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    std::uint32_t u32()
    {
        need(4);
        std::uint32_t v = static_cast<std::uint32_t>(m_bytes[m_pos]) | (static_cast<std::uint32_t>(m_bytes[m_pos + 1]) << 8) |
                          (static_cast<std::uint32_t>(m_bytes[m_pos + 2]) << 16) | (static_cast<std::uint32_t>(m_bytes[m_pos + 3]) << 24);
        m_pos += 4;
        return v;
    }
    // The cast keeps the bits, so bytes FF FF FF FF read as -1.
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::span<const std::uint8_t> bytes(std::size_t n)
    {
        need(n);
        auto s = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return s;
    }
    [[noreturn]] void fail(const std::string& why) const { throw ImageError(std::string(m_what) + ": " + why); }

private:
    void need(std::size_t n) const
    {
        // Comparing against remaining() rather than computing m_pos + n means a huge n cannot wrap
        // the sum past the check.
        if (n > remaining()) fail("truncated data");
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    const char* m_what;
};

class ByteWriter {
public:
    // Returns a reference so a caller can move the finished buffer out, as encodeIco does.
    std::vector<std::uint8_t>& data() { return m_data; }
    void u8(std::uint8_t v) { m_data.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void bytes(std::span<const std::uint8_t> b) { m_data.insert(m_data.end(), b.begin(), b.end()); }
    // at + 4 must not exceed data().size(); the vector is indexed directly and never grows here.
    void patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) m_data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    std::vector<std::uint8_t> m_data;
};

} // namespace plat
