#pragma once
// Pens: a cheap shared handle to an immutable description. A default-constructed Pen is the stock
// black pen. Width 0 or 1 is a one-pixel (cosmetic) pen whatever the mapping; styled patterns apply
// only to it, wider pens draw solid lines with round ends.

#include "platform/gfx/constants.h"
#include "platform/types.h"

#include <memory>

namespace plat {

class Pen {
public:
    Pen() = default;
    Pen(int style, int width, COLORREF color);
    static Pen stock(int which); // WHITE_PEN, BLACK_PEN, NULL_PEN

    int style() const { return m_data ? m_data->style : PS_SOLID; }
    int width() const { return m_data ? m_data->width : 0; }
    COLORREF color() const { return m_data ? m_data->color : 0; }
    bool isNullPen() const { return style() == PS_NULL; }

    // Identity: two handles are the same object when they share it (copies of one pen).
    bool sameObject(const Pen& o) const { return m_data == o.m_data; }
    const void* id() const { return m_data.get(); }

private:
    struct Data {
        int style;
        int width;
        COLORREF color;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace plat
