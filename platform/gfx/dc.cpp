// Device context state: construction, object selection, colours and modes, save/restore, mapping
// modes and clipping. Drawing lives in dc_shapes.cpp and dc_blit.cpp, text in dc_text.cpp.

#include "platform/gfx/dc.h"

#include "platform/gfx/dc_painter.h"
#include "platform/gfx/metarecords.h"
#include "platform/gfx/syscolor.h"

#include <climits>
#include <cstdlib>

namespace plat {

namespace {

// Tracks a device context's drawing state and turns it into either surface coordinates and clips
// or metafile records. A Dc draws into a Surface (a caller's surface, or a memory DC's selected
// Bitmap), or forwards each state change to a DcRecorder as a record of 16-bit words and then
// updates its own state. Most setters record first, then exchange the field in m_state and return
// the old value. saveDC and restoreDC copy m_state onto and off the m_saved stack. Points map from
// logical to device coordinates through the window and viewport origins and extents, then add
// m_origin to reach the surface. The effective clip is the surface bounds, intersected with the
// base clip and the DC's own clip, so updateClip must run after any of these or the origin
// changes.
WORD w16(int v) { return static_cast<WORD>(static_cast<std::int16_t>(v)); }

// Rounds a * b / c to the nearest integer, halves away from zero, without overflow for 32-bit inputs.
long long mulDivRound(long long a, long long b, long long c)
{
    // A zero divisor yields 0 instead of dividing, so a degenerate extent maps to zero.
    if (c == 0) return 0;
    // Two 32-bit inputs multiply within 64 bits, and rounding works on magnitudes: a=-7, b=1, c=2
    // gives an=7, q=(7+1)/2=4, result -4.
    const long long n = a * b;
    const bool neg = (n < 0) != (c < 0);
    const long long an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
    const long long q = (an + ac / 2) / ac;
    return neg ? -q : q;
}

// A rectangle larger than any surface, standing for "everything" in device units.
constexpr Rect kEverything{-(1 << 27), -(1 << 27), 1 << 27, 1 << 27};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

Dc::Dc(Surface& surface, const DcOptions& options)
    : m_surface(&surface)
    , m_origin(options.origin)
    , m_baseClip(options.baseClip)
    , m_dpiX(options.dpiX > 0 ? options.dpiX : 96)
    , m_dpiY(options.dpiY > 0 ? options.dpiY : 96)
    , m_technology(options.technology)
    , m_resolution(options.resolution)
    , m_physicalSize(options.physicalSize)
    , m_physicalOffset(options.physicalOffset)
{
    // The effective clip has to exist before the first draw; it starts as the surface bounds cut
    // by the base clip.
    updateClip();
}

// No surface is attached and updateClip is not run; the clip methods take their recorder branches
// instead.
Dc::Dc(std::shared_ptr<DcRecorder> recorder, int dpi)
    : m_recorder(std::move(recorder))
    , m_dpiX(dpi > 0 ? dpi : 96)
    , m_dpiY(dpi > 0 ? dpi : 96)
    , m_technology(DT_METAFILE)
{
}

// A memory DC starts with a 1×1 monochrome bitmap selected. It copies the resolution of `like`,
// and its technology too unless `like` is a metafile DC.
Dc Dc::createCompatible(const Dc* like)
{
    Dc dc;
    dc.m_memory = true;
    if (like) {
        dc.m_dpiX = like->m_dpiX;
        dc.m_dpiY = like->m_dpiY;
        if (like->m_technology != DT_METAFILE) dc.m_technology = like->m_technology;
    }
    dc.m_bitmap = Bitmap::create(1, 1, 1);
    // The pointer targets the bitmap's shared pixel data, which stays put while m_bitmap holds a
    // reference to it.
    dc.m_surface = &dc.m_bitmap.surface();
    dc.updateClip();
    return dc;
}

// Moving a memory DC moves the shared_ptr inside m_bitmap without moving the data, so m_surface
// still points at live pixels.
Dc::Dc(Dc&&) noexcept = default;
Dc& Dc::operator=(Dc&&) noexcept = default;
Dc::~Dc() = default;

int Dc::getDeviceCaps(int index) const
{
    // A configured resolution wins, otherwise the surface size is used, otherwise 0.
    const int width = m_resolution.cx > 0 ? m_resolution.cx : m_surface ? m_surface->width() : 0;
    const int height = m_resolution.cy > 0 ? m_resolution.cy : m_surface ? m_surface->height() : 0;
    switch (index) {
    case DRIVERVERSION: return 0x0400;
    case TECHNOLOGY: return m_technology;
    // Millimetres are pixels × 25.4 / dpi, rounded: 1920 pixels at 96 dpi gives 1920×254/960 =
    // 508.
    case HORZSIZE: return static_cast<int>(mulDivRound(width, 254, 10LL * m_dpiX));
    case VERTSIZE: return static_cast<int>(mulDivRound(height, 254, 10LL * m_dpiY));
    case HORZRES: return m_resolution.cx > 0 ? m_resolution.cx : width;
    case VERTRES: return m_resolution.cy > 0 ? m_resolution.cy : height;
    case PHYSICALWIDTH: return m_physicalSize.cx;
    case PHYSICALHEIGHT: return m_physicalSize.cy;
    case PHYSICALOFFSETX: return m_physicalOffset.x;
    case PHYSICALOFFSETY: return m_physicalOffset.y;
    case BITSPIXEL: return monoTarget() ? 1 : 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    // Two colours on a monochrome target, otherwise -1.
    case NUMCOLORS: return monoTarget() ? 2 : -1;
    case NUMFONTS: return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    case LOGPIXELSX: return m_dpiX;
    case LOGPIXELSY: return m_dpiY;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

Bitmap Dc::createCompatibleBitmap(int width, int height) const
{
    return Bitmap::create(width, height, monoTarget() ? 1 : 32);
}

void Dc::setDeviceOrigin(Point origin)
{
    m_origin = origin;
    updateClip();
}

void Dc::setBaseClip(std::optional<Region> surfaceClip)
{
    m_baseClip = std::move(surfaceClip);
    updateClip();
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

Pen Dc::selectObject(const Pen& pen)
{
    Pen old = std::exchange(m_state.pen, pen);
    if (m_recorder) m_recorder->selectPen(pen);
    return old;
}

Brush Dc::selectObject(const Brush& brush)
{
    Brush old = std::exchange(m_state.brush, brush);
    if (m_recorder) m_recorder->selectBrush(brush);
    return old;
}

Font Dc::selectObject(const Font& font)
{
    Font old = std::exchange(m_state.font, font);
    if (m_recorder) m_recorder->selectFont(font);
    return old;
}

Bitmap Dc::selectObject(const Bitmap& bitmap)
{
    // Only a memory DC takes a bitmap; otherwise, or for a null bitmap, the null bitmap is
    // returned and nothing changes.
    if (!m_memory || bitmap.isNull()) return {};
    Bitmap old = std::exchange(m_bitmap, bitmap);
    // The previous bitmap, now returned to the caller, keeps its own pixels; the clip is rebuilt
    // for the new surface size.
    m_surface = &m_bitmap.surface();
    updateClip();
    return old;
}

Palette Dc::selectPalette(const Palette& palette, bool)
{
    Palette old = std::exchange(m_state.palette, palette);
    if (m_recorder) m_recorder->selectPalette(palette);
    return old;
}

UINT Dc::realizePalette()
{
    // The record carries no parameters, and no colours are reported as mapped.
    if (m_recorder) m_recorder->record(META_REALIZEPALETTE, {});
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Colours and modes
// ---------------------------------------------------------------------------------------------

COLORREF Dc::setTextColor(COLORREF color)
{
    if (m_recorder) {
        // The COLORREF goes into the record as two words, low word first.
        const WORD p[2] = {LOWORD(color), HIWORD(color)};
        m_recorder->record(META_SETTEXTCOLOR, p);
    }
    return std::exchange(m_state.textColor, color);
}

COLORREF Dc::setBkColor(COLORREF color)
{
    if (m_recorder) {
        const WORD p[2] = {LOWORD(color), HIWORD(color)};
        m_recorder->record(META_SETBKCOLOR, p);
    }
    return std::exchange(m_state.bkColor, color);
}

int Dc::setBkMode(int mode)
{
    // An unknown mode returns 0 without recording or changing the state, as the other mode setters
    // below do.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    if (m_recorder) {
        const WORD p[2] = {w16(mode), 0};
        m_recorder->record(META_SETBKMODE, p);
    }
    return std::exchange(m_state.bkMode, mode);
}

int Dc::setROP2(int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    if (m_recorder) {
        const WORD p[2] = {w16(mode), 0};
        m_recorder->record(META_SETROP2, p);
    }
    return std::exchange(m_state.rop2, mode);
}

int Dc::setPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING) return 0;
    if (m_recorder) {
        const WORD p[2] = {w16(mode), 0};
        m_recorder->record(META_SETPOLYFILLMODE, p);
    }
    return std::exchange(m_state.polyFillMode, mode);
}

int Dc::setStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    if (m_recorder) {
        const WORD p[2] = {w16(mode), 0};
        m_recorder->record(META_SETSTRETCHBLTMODE, p);
    }
    return std::exchange(m_state.stretchMode, mode);
}

UINT Dc::setTextAlign(UINT align)
{
    if (m_recorder) {
        const WORD p[2] = {static_cast<WORD>(align), 0};
        m_recorder->record(META_SETTEXTALIGN, p);
    }
    return std::exchange(m_state.textAlign, align);
}

int Dc::setTextCharacterExtra(int extra)
{
    if (m_recorder) {
        const WORD p[1] = {w16(extra)};
        m_recorder->record(META_SETTEXTCHAREXTRA, p);
    }
    return std::exchange(m_state.charExtra, extra);
}

// The brush origin is kept in the state but is not recorded.
Point Dc::setBrushOrg(Point origin) { return std::exchange(m_state.brushOrg, origin); }

int Dc::saveDC()
{
    if (m_recorder) m_recorder->record(META_SAVEDC, {});
    // The whole state is copied, and the new stack depth is returned, counting from 1.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

BOOL Dc::restoreDC(int saved)
{
    const int depth = static_cast<int>(m_saved.size());
    // A negative value counts back from the top: at depth 3, -1 targets 3 and -3 targets 1.
    const int target = saved < 0 ? depth + saved + 1 : saved; // the save to return to
    if (saved == 0 || target < 1 || target > depth) return 0;
    if (m_recorder) {
        const WORD p[1] = {w16(saved)};
        m_recorder->record(META_RESTOREDC, p);
    }
    // Restoring consumes that save and every later one, since the stack is cut to target-1
    // entries. The record keeps the caller's original value.
    m_state = std::move(m_saved[static_cast<std::size_t>(target - 1)]);
    m_saved.resize(static_cast<std::size_t>(target - 1));
    // A recording DC has no surface clip, so updateClip is skipped.
    if (m_recorder) return 1; // recorders keep no clip to recompute
    updateClip();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Mapping
// ---------------------------------------------------------------------------------------------

int Dc::setMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    if (m_recorder) {
        const WORD p[1] = {w16(mode)};
        m_recorder->record(META_SETMAPMODE, p);
    }
    const int old = std::exchange(m_state.mapMode, mode);
    // Fixed modes map unitsPerInch logical units to one inch of device pixels, with y negated so
    // it grows upward. At 96 dpi MM_LOMETRIC maps (254,254) to (96,-96) when both origins are
    // zero.
    auto fixed = [&](int unitsPerInch) {
        m_state.winExt = {unitsPerInch, unitsPerInch};
        m_state.vpExt = {m_dpiX, -m_dpiY};
    };
    switch (mode) {
    case MM_TEXT: m_state.winExt = m_state.vpExt = {1, 1}; break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    // MM_ANISOTROPIC keeps the current extents; MM_ISOTROPIC keeps them but evens out their
    // scales.
    case MM_ISOTROPIC: adjustIsotropic(); break;
    default: break;
    }
    return old;
}

Point Dc::setWindowOrg(int x, int y)
{
    if (m_recorder) {
        // The record stores y before x.
        const WORD p[2] = {w16(y), w16(x)};
        m_recorder->record(META_SETWINDOWORG, p);
    }
    return std::exchange(m_state.winOrg, Point{x, y});
}

Point Dc::offsetWindowOrg(int dx, int dy)
{
    if (m_recorder) {
        const WORD p[2] = {w16(dy), w16(dx)};
        m_recorder->record(META_OFFSETWINDOWORG, p);
    }
    const Point old = m_state.winOrg;
    m_state.winOrg = {old.x + dx, old.y + dy};
    return old;
}

Size Dc::setWindowExt(int cx, int cy)
{
    const Size old = m_state.winExt;
    if (m_recorder) {
        const WORD p[2] = {w16(cy), w16(cx)};
        m_recorder->record(META_SETWINDOWEXT, p);
    }
    // Outside the two scalable modes the call is still recorded, but the extent is unchanged.
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) return old;
    // A zero extent would make mulDivRound return 0 for every point, so it is ignored.
    if (cx == 0 || cy == 0) return old;
    m_state.winExt = {cx, cy};
    adjustIsotropic();
    return old;
}

Point Dc::setViewportOrg(int x, int y)
{
    if (m_recorder) {
        const WORD p[2] = {w16(y), w16(x)};
        m_recorder->record(META_SETVIEWPORTORG, p);
    }
    return std::exchange(m_state.vpOrg, Point{x, y});
}

Point Dc::offsetViewportOrg(int dx, int dy)
{
    if (m_recorder) {
        const WORD p[2] = {w16(dy), w16(dx)};
        m_recorder->record(META_OFFSETVIEWPORTORG, p);
    }
    const Point old = m_state.vpOrg;
    m_state.vpOrg = {old.x + dx, old.y + dy};
    return old;
}

Size Dc::setViewportExt(int cx, int cy)
{
    const Size old = m_state.vpExt;
    if (m_recorder) {
        const WORD p[2] = {w16(cy), w16(cx)};
        m_recorder->record(META_SETVIEWPORTEXT, p);
    }
    if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) return old;
    if (cx == 0 || cy == 0) return old;
    m_state.vpExt = {cx, cy};
    adjustIsotropic();
    return old;
}

// In MM_ISOTROPIC one logical unit must span the same device distance on both axes: the viewport
// extent of the axis with the larger scale is shrunk to the other axis's scale, keeping its sign.
void Dc::adjustIsotropic()
{
    if (m_state.mapMode != MM_ISOTROPIC) return;
    Size& vp = m_state.vpExt;
    const Size& win = m_state.winExt;
    const long long wx = std::llabs(win.cx), wy = std::llabs(win.cy);
    const long long vx = std::llabs(vp.cx), vy = std::llabs(vp.cy);
    if (wx == 0 || wy == 0) return;
    // The ratios are compared by cross-multiplying. For win (100,100) and vp (200,-50), xScale
    // 20000 beats yScale 5000, so vp.cx becomes 100×50/100 = 50, giving vp (50,-50).
    const long long xScale = vx * wy, yScale = vy * wx; // vx/wx against vy/wy
    if (xScale > yScale) {
        const long long n = mulDivRound(wx, vy, wy);
        vp.cx = static_cast<int>(vp.cx < 0 ? -n : n);
    } else if (yScale > xScale) {
        const long long n = mulDivRound(wy, vx, wx);
        vp.cy = static_cast<int>(vp.cy < 0 ? -n : n);
    }
}

Point Dc::lpToDp(Point p) const
{
    const State& s = m_state;
    // MM_TEXT uses only the origins, skipping the division.
    if (s.mapMode == MM_TEXT) return {p.x - s.winOrg.x + s.vpOrg.x, p.y - s.winOrg.y + s.vpOrg.y};
    // device = (logical − winOrg) × vpExt / winExt + vpOrg, rounded half away from zero.
    return {static_cast<int>(mulDivRound(static_cast<long long>(p.x) - s.winOrg.x, s.vpExt.cx, s.winExt.cx) + s.vpOrg.x),
            static_cast<int>(mulDivRound(static_cast<long long>(p.y) - s.winOrg.y, s.vpExt.cy, s.winExt.cy) + s.vpOrg.y)};
}

Point Dc::dpToLp(Point p) const
{
    const State& s = m_state;
    if (s.mapMode == MM_TEXT) return {p.x - s.vpOrg.x + s.winOrg.x, p.y - s.vpOrg.y + s.winOrg.y};
    return {static_cast<int>(mulDivRound(static_cast<long long>(p.x) - s.vpOrg.x, s.winExt.cx, s.vpExt.cx) + s.winOrg.x),
            static_cast<int>(mulDivRound(static_cast<long long>(p.y) - s.vpOrg.y, s.winExt.cy, s.vpExt.cy) + s.winOrg.y)};
}

void Dc::lpToDp(std::span<Point> points) const
{
    for (Point& p : points) p = lpToDp(p);
}

void Dc::dpToLp(std::span<Point> points) const
{
    for (Point& p : points) p = dpToLp(p);
}

// Surface coordinates add the device origin of this DC within its surface.
Point Dc::toSurface(Point logical) const { return lpToDp(logical) + m_origin; }

int Dc::scaleX(int logical) const
{
    // The sign is dropped so that lengths on a flipped axis stay positive.
    return static_cast<int>(std::llabs(mulDivRound(logical, m_state.vpExt.cx, m_state.winExt.cx)));
}

int Dc::scaleY(int logical) const
{
    return static_cast<int>(std::llabs(mulDivRound(logical, m_state.vpExt.cy, m_state.winExt.cy)));
}

Rect Dc::toSurfaceRect(const Rect& logical) const
{
    const Point a = toSurface(logical.topLeft());
    const Point b = toSurface(logical.bottomRight());
    // Negative extents can swap the corners, hence normalized.
    return Rect{a.x, a.y, b.x, b.y}.normalized();
}

// ---------------------------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------------------------

void Dc::updateClip()
{
    if (!m_surface) {
        m_effClip = {};
        return;
    }
    Region eff(m_surface->bounds());
    if (m_baseClip) eff = eff.intersected(*m_baseClip);
    // The DC's own clip is stored in device units without m_origin, so it is shifted into surface
    // units here.
    if (m_state.clip) eff = eff.intersected(m_state.clip->offset(m_origin.x, m_origin.y));
    m_effClip = std::move(eff);
}

int Dc::selectClipRgn(const Region* region)
{
    if (m_recorder) {
        m_recorder->selectClipRegion(region);
        // Only the given region's own complexity is known here, or SIMPLEREGION when there is no
        // region or it is empty; the recorder decides the rest.
        return region && !region->isEmpty() ? region->complexity() : SIMPLEREGION;
    }
    if (region) m_state.clip = *region;
    else m_state.clip.reset();
    updateClip();
    return m_effClip.complexity();
}

int Dc::intersectClipRect(const Rect& logical)
{
    if (m_recorder) {
        const WORD p[4] = {w16(logical.bottom), w16(logical.right), w16(logical.top), w16(logical.left)};
        m_recorder->record(META_INTERSECTCLIPRECT, p);
        return SIMPLEREGION;
    }
    // The rectangle is stored in the same device space as m_state.clip, so the origin added by
    // toSurfaceRect is taken off again.
    const Rect d = toSurfaceRect(logical).offset(-m_origin.x, -m_origin.y);
    m_state.clip = m_state.clip ? m_state.clip->intersected(Region(d)) : Region(d);
    updateClip();
    return m_effClip.complexity();
}

int Dc::excludeClipRect(const Rect& logical)
{
    if (m_recorder) {
        const WORD p[4] = {w16(logical.bottom), w16(logical.right), w16(logical.top), w16(logical.left)};
        m_recorder->record(META_EXCLUDECLIPRECT, p);
        return SIMPLEREGION;
    }
    const Rect d = toSurfaceRect(logical).offset(-m_origin.x, -m_origin.y);
    // With no clip yet, the rectangle is cut from a region covering everything, leaving the whole
    // device except that rectangle.
    const Region base = m_state.clip ? *m_state.clip : Region(kEverything);
    m_state.clip = base.subtracted(Region(d));
    updateClip();
    return m_effClip.complexity();
}

int Dc::offsetClipRgn(int dx, int dy)
{
    if (m_recorder) {
        const WORD p[2] = {w16(dy), w16(dx)};
        m_recorder->record(META_OFFSETCLIPRGN, p);
        return SIMPLEREGION;
    }
    if (m_state.clip) {
        // Taking the difference of two mapped points cancels the origins and keeps only scale and
        // sign. MM_LOMETRIC at 96 dpi turns (254,254) into (96,-96).
        const Point d = lpToDp(Point{dx, dy}) - lpToDp(Point{0, 0});
        m_state.clip = m_state.clip->offset(d.x, d.y);
        updateClip();
    }
    // With no clip selected, nothing moves and the current complexity is returned.
    return m_effClip.complexity();
}

int Dc::getClipBox(Rect& logical) const
{
    if (m_recorder) {
        logical = {};
        return RGN_ERROR;
    }
    // The effective clip's bounds are mapped back from surface to logical units, so the base clip
    // and surface bounds narrow the box.
    const Rect b = m_effClip.bounds().offset(-m_origin.x, -m_origin.y);
    if (m_effClip.isEmpty()) {
        logical = {};
        return NULLREGION;
    }
    const Point a = dpToLp(b.topLeft());
    const Point c = dpToLp(b.bottomRight());
    logical = Rect{a.x, a.y, c.x, c.y}.normalized();
    return m_effClip.complexity();
}

int Dc::getClipRgn(Region& region) const
{
    // Only the DC's own clip is reported, in device units; the base clip and surface bounds are
    // not included. 0 means none is selected.
    if (!m_state.clip) return 0;
    region = *m_state.clip;
    return 1;
}

bool Dc::ptVisible(Point logical) const { return m_effClip.contains(toSurface(logical)); }

bool Dc::rectVisible(const Rect& logical) const { return m_effClip.intersects(toSurfaceRect(logical)); }

// ---------------------------------------------------------------------------------------------
// Colours on the target
// ---------------------------------------------------------------------------------------------

Pixel Dc::mapColor(COLORREF c) const
{
    // Colours with the high bit set go through translateColor first; then the top byte is cleared.
    if (c & 0x80000000u) c = translateColor(c);
    c &= 0xFFFFFF;
    if (!monoTarget()) return toPixel(c);
    // Luminance uses weights of 30/59/11 percent against a threshold of 12800: gray 128 sums to
    // 12800 and maps to white, while gray 127 sums to 12700 and maps to black.
    const int lum = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
    return lum >= 128 * 100 ? 0xFFFFFF : 0;
}

void Dc::fillSurfaceRect(const Rect& surfaceRect, COLORREF color)
{
    DcPainter painter(*this);
    // The rectangle is in surface units, and the fill copies regardless of the DC's ROP2.
    painter.fillSolid(surfaceRect, mapColor(color), R2_COPYPEN);
}

} // namespace plat
