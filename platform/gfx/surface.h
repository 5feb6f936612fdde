#pragma once
// A 32-bit pixel buffer: the storage behind every device context, memory bitmap and window.

#include "platform/gfx/color.h"
#include "platform/gfx/geometry.h"

#include <cstddef>
#include <span>
#include <vector>

namespace plat {

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = 0)
        : m_width(width > 0 ? width : 0)
        , m_height(height > 0 ? height : 0)
        , m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
    {
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return {m_width, m_height}; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    bool isNull() const { return m_pixels.empty(); }

    Pixel* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width); }
    const Pixel* row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width); }
    std::span<Pixel> pixels() { return m_pixels; }
    std::span<const Pixel> pixels() const { return m_pixels; }

    // Unchecked: callers clip first. Use bounds().contains() where a point may lie outside.
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, Pixel p) { row(y)[x] = p; }

    bool operator==(const Surface&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

} // namespace plat
