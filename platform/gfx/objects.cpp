// Pens, brushes and palettes: immutable descriptions behind shared handles.

#include "platform/gfx/brush.h"
#include "platform/gfx/color.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/pen.h"

namespace plat {

// Out-of-range styles fall back to PS_SOLID and negative widths to 0, so Data always holds a
// listed style and a non-negative width.
Pen::Pen(int style, int width, COLORREF color)
    : m_data(std::make_shared<const Data>(Data{(style < PS_SOLID || style > PS_INSIDEFRAME) ? PS_SOLID : style,
                                               width < 0 ? 0 : width, color}))
{
}

Pen Pen::stock(int which)
{
    // One shared object per stock pen, so selecting a stock pen twice is the same object.
    static const Pen white(PS_SOLID, 0, RGB(255, 255, 255));
    static const Pen black(PS_SOLID, 0, 0);
    static const Pen null(PS_NULL, 0, 0);
    switch (which) {
    case WHITE_PEN: return white;
    case NULL_PEN: return null;
    // Any value other than WHITE_PEN or NULL_PEN gives the black pen.
    default: return black;
    }
}

// A solid brush has hatch 0 and no pattern bitmap.
Brush::Brush(COLORREF color) : m_data(std::make_shared<const Data>(Data{BS_SOLID, color, 0, {}})) {}

Brush Brush::hatched(int hatch, COLORREF color)
{
    Brush b;
    // Hatch values outside HS_HORIZONTAL..HS_DIAGCROSS become HS_HORIZONTAL.
    b.m_data = std::make_shared<const Data>(Data{BS_HATCHED, color, (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) ? HS_HORIZONTAL : hatch, {}});
    return b;
}

Brush Brush::pattern(const Bitmap& bitmap)
{
    // A null or zero-sized bitmap gives the shared null brush instead of a pattern brush.
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) return null();
    Brush b;
    b.m_data = std::make_shared<const Data>(Data{BS_PATTERN, 0, 0, bitmap});
    return b;
}

Brush Brush::null()
{
    // Built once, so every null brush shares this data and counts as one object, reusing one
    // metafile slot.
    static const Brush hollow = [] {
        Brush b;
        b.m_data = std::make_shared<const Data>(Data{BS_NULL, 0, 0, {}});
        return b;
    }();
    return hollow;
}

Brush Brush::stock(int which)
{
    static const Brush white(RGB(255, 255, 255));
    static const Brush ltgray(RGB(192, 192, 192));
    static const Brush gray(RGB(128, 128, 128));
    static const Brush dkgray(RGB(64, 64, 64));
    static const Brush black(RGB(0, 0, 0));
    switch (which) {
    case LTGRAY_BRUSH: return ltgray;
    case GRAY_BRUSH: return gray;
    case DKGRAY_BRUSH: return dkgray;
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return null();
    // Any value not listed above gives white.
    default: return white;
    }
}

const Bitmap& Brush::patternBitmap() const
{
    static const Bitmap none;
    // A brush without data returns the static empty bitmap.
    return m_data ? m_data->pattern : none;
}

Palette::Palette(std::span<const PaletteEntry> entries)
    : m_data(std::make_shared<const std::vector<PaletteEntry>>(entries.begin(), entries.end()))
{
}

namespace {

// The twenty colours every display palette reserves.
const std::vector<PaletteEntry>& defaultEntries()
{
    static const std::vector<PaletteEntry> entries = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return entries;
}

} // namespace

// Each call builds a new vector, so two stock() palettes are different objects. A
// default-constructed Palette has no data but reads the same entries.
Palette Palette::stock() { return Palette(defaultEntries()); }

std::span<const PaletteEntry> Palette::entries() const
{
    // A palette without data reads as the default entries.
    if (!m_data) return defaultEntries();
    return *m_data;
}

UINT Palette::nearestIndex(COLORREF color) const
{
    const auto e = entries();
    UINT best = 0;
    // -1 marks that there is no candidate yet, and the strict < keeps the first of equal
    // distances. For RGB(130,0,0), black scores 16900 and (128,0,0) scores 4, giving index 1.
    long bestDist = -1;
    for (std::size_t i = 0; i < e.size(); ++i) {
        const long dr = static_cast<long>(e[i].peRed) - GetRValue(color);
        const long dg = static_cast<long>(e[i].peGreen) - GetGValue(color);
        const long db = static_cast<long>(e[i].peBlue) - GetBValue(color);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}

} // namespace plat
