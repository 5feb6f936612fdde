#pragma once
// Brushes: solid, null (hollow), hatched (HS_* drawn in the brush colour over the background colour,
// or over nothing in transparent background mode) and pattern brushes made from a bitmap (a
// monochrome pattern takes the text colour for 0 bits and the background colour for 1 bits).
// A default-constructed Brush is the stock white brush.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/constants.h"
#include "platform/types.h"

#include <memory>

namespace plat {

class Brush {
public:
    Brush() = default;
    explicit Brush(COLORREF color);
    static Brush hatched(int hatch, COLORREF color);
    static Brush pattern(const Bitmap& bitmap);
    static Brush null();
    static Brush stock(int which); // WHITE_BRUSH … NULL_BRUSH

    int style() const { return m_data ? m_data->style : BS_SOLID; }
    COLORREF color() const { return m_data ? m_data->color : 0xFFFFFF; }
    int hatch() const { return m_data ? m_data->hatch : 0; }
    const Bitmap& patternBitmap() const;
    bool isNullBrush() const { return style() == BS_NULL; }

    bool sameObject(const Brush& o) const { return m_data == o.m_data; }
    const void* id() const { return m_data.get(); }

private:
    struct Data {
        int style;
        COLORREF color;
        int hatch;
        Bitmap pattern;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace plat
