#pragma once
// Logical palettes. Every surface here holds 32-bit colour, so realising a palette changes nothing;
// palettes still exist as objects because programs create, select and pass them around.

#include "platform/types.h"

#include <memory>
#include <span>
#include <vector>

namespace plat {

struct PaletteEntry {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

class Palette {
public:
    Palette() = default; // the default (stock) palette
    explicit Palette(std::span<const PaletteEntry> entries);
    static Palette stock();

    std::span<const PaletteEntry> entries() const;
    // Index of the entry closest to the colour (squared distance), 0 for an empty palette.
    UINT nearestIndex(COLORREF color) const;

    bool sameObject(const Palette& o) const { return m_data == o.m_data; }
    const void* id() const { return m_data.get(); }

private:
    std::shared_ptr<const std::vector<PaletteEntry>> m_data;
};

} // namespace plat
