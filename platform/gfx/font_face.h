#pragma once
// The realised face behind a Font: one FreeType face at one pixel size, its metrics and a glyph cache.
// Only platform/gfx code sees this header; everything above it goes through Font and the Dc.
//
// Advances are whole pixels and text has no kerning, so the width of a string is the sum of the
// widths of its characters: the controls split strings at tabs and prefixes, measure the pieces and
// expect the sums to agree with one measurement of the whole.

#include "platform/gfx/font.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

// One rendered character: coverage 0..255 per pixel (only 0 and 255 for aliased fonts), placed
// relative to the pen position on the baseline.
struct Glyph {
    int advance = 0;  // pixels to the next pen position
    int left = 0;     // bitmap's left edge relative to the pen
    int top = 0;      // bitmap's top row above the baseline (positive is up)
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // width * height, rows top to bottom
};

class FontFace {
public:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const LogFont& logFont() const { return m_logFont; }
    const std::string& familyName() const { return m_family; }
    const TextMetrics& metrics() const { return m_metrics; }
    bool aliased() const { return m_aliased; }

    // Decorations, in pixels relative to the baseline (positive is down for the underline, up for
    // the strike-out line).
    int underlinePosition() const { return m_underlinePos; }
    int underlineThickness() const { return m_underlineThickness; }
    int strikeOutPosition() const { return m_strikePos; }
    int strikeOutThickness() const { return m_strikeThickness; }

    // Rendered once, then served from the cache; the reference stays valid for the face's life.
    const Glyph& glyph(char32_t ch) const;
    int advance(char32_t ch) const { return glyph(ch).advance; }
    int textWidth(std::u32string_view text) const;

private:
    friend class FontFactory;
    std::unique_ptr<Impl> m_impl;
    LogFont m_logFont;
    std::string m_family;
    TextMetrics m_metrics;
    bool m_aliased = false;
    int m_underlinePos = 1;
    int m_underlineThickness = 1;
    int m_strikePos = 0;
    int m_strikeThickness = 1;
    mutable std::mutex m_mutex;
    mutable std::unordered_map<char32_t, Glyph> m_glyphs; // nodes never move: references stay valid
    // Latin-1 glyphs once rendered, read without the lock: text is mostly these, and a lookup per
    // glyph under a mutex costs more than drawing a small one.
    mutable std::array<std::atomic<const Glyph*>, 256> m_latin1{};
};

// UTF-8 to code points; a byte that does not start a valid sequence becomes U+FFFD, so any bytes a
// control hands over draw as something instead of vanishing or reading past the end.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

} // namespace plat
