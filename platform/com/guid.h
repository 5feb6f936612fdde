#pragma once
// Globally unique identifiers: class, interface and type library identities. Parsed and formatted in
// the registry's brace form "{5C90BBC4-84F8-11D1-8D97-58A405C10000}". Parsing is constexpr so member
// tables can hold identities as compile-time constants.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat::com {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Accepts "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional, hex digits in either case).
    static constexpr std::optional<Guid> parse(std::string_view text);
    // Brace form, upper-case hex.
    std::string toString() const;
    constexpr bool isNull() const { return *this == Guid{}; }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};

namespace detail {
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace detail

constexpr std::optional<Guid> Guid::parse(std::string_view text) {
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}') return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36) return std::nullopt;
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '-') { ++i; continue; }
        const int hi = detail::hexDigit(text[i]);
        const int lo = i + 1 < text.size() ? detail::hexDigit(text[i + 1]) : -1;
        if (hi < 0 || lo < 0 || n >= bytes.size()) return std::nullopt;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    if (n != bytes.size()) return std::nullopt;
    Guid g;
    g.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
    g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (std::size_t i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
    return g;
}

// For constants written in source: a malformed literal fails to compile when used in a constexpr context.
consteval Guid guid(std::string_view text) {
    const auto g = Guid::parse(text);
    if (!g) throw "malformed GUID literal";
    return *g;
}

struct GuidHash {
    std::size_t operator()(const Guid& g) const noexcept {
        std::uint64_t h = (std::uint64_t{g.data1} << 32) ^ (std::uint64_t{g.data2} << 16) ^ g.data3;
        for (auto b : g.data4) h = h * 1099511628211ull ^ b;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

} // namespace plat::com

template <>
struct std::hash<plat::com::Guid> : plat::com::GuidHash {};
