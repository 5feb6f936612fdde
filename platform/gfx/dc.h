#pragma once
// Device contexts: the drawing state (pen, brush, font, palette, colours, modes, mapping, clip) over
// a 32-bit surface, and every drawing primitive with the platform's integer rules.
//
// A Dc draws into one of three things:
//   - a surface owned by someone else (a window's back buffer, a print page), optionally with a device
//     origin inside that surface and a base clip region the program's own clip cannot escape — this is
//     how a child window's context draws into its top-level window's surface;
//   - the bitmap selected into a memory context (createCompatible);
//   - a metafile recorder, which writes records instead of pixels (see metafile.h).
// A Dc keeps its own copies (shared handles) of the selected objects, so a pen going out of scope
// while selected leaves nothing dangling. Coordinates given to drawing calls are logical units,
// mapped by the mapping mode to device units, then moved by the device origin onto the surface.
//
// Text output is implemented in dc_text.cpp. It reaches this class's state through the private
// accessors in the "for the text renderer" block and, on a recording context, must call the
// DcRecorder's text hooks (recorder()->textOut / extTextOut) instead of drawing.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/color.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/types.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// What a recording context hands to its recorder. The metafile recorder implements it; coordinates
// are logical units, as the calls received them.
class DcRecorder {
public:
    virtual ~DcRecorder() = default;
    // A record with no object references: function number and parameter words in record order.
    virtual void record(WORD function, std::span<const WORD> params) = 0;
    // Object selection: the recorder creates the object in its handle table on first use.
    virtual void selectPen(const Pen& pen) = 0;
    virtual void selectBrush(const Brush& brush) = 0;
    virtual void selectFont(const Font& font) = 0;
    virtual void selectPalette(const Palette& palette) = 0;
    virtual void selectClipRegion(const Region* region) = 0;
    virtual void fillRegion(const Region& region, const Brush& brush) = 0;
    virtual void frameRegion(const Region& region, const Brush& brush, Size border) = 0;
    virtual void invertRegion(const Region& region) = 0;
    virtual void paintRegion(const Region& region) = 0;
    // Blits carry their pixels as a device-independent bitmap; src == nullptr for pattern-only ones.
    virtual void stretchBlt(const Rect& dest, const Surface* src, const Rect& srcRect, DWORD rop) = 0;
    // Text hooks, called by the text output members on a recording context.
    virtual void textOut(Point p, std::string_view text) = 0;
    virtual void extTextOut(Point p, UINT options, const Rect* rect, std::string_view text, std::span<const int> dx) = 0;
};

// Where a context over a foreign surface draws.
struct DcOptions {
    Point origin{};                 // the context's device (0,0) on the surface
    std::optional<Region> baseClip; // surface coordinates; the whole surface when absent
    int dpiX = 96;
    int dpiY = 96;
    int technology = DT_RASDISPLAY;
    // A device whose surface comes and goes (a printer's page) reports its own size: the drawable area
    // (HORZRES, VERTRES), the whole sheet and the area's offset on it (PHYSICALWIDTH … OFFSETY).
    // Zero sizes mean: the surface's size, no sheet.
    Size resolution{};
    Size physicalSize{};
    Point physicalOffset{};
};

class Dc;

// Puts the previously selected object back when it goes out of scope.
template <class T>
class [[nodiscard]] SelectGuard {
public:
    SelectGuard(Dc* dc, T old) : m_dc(dc), m_old(std::move(old)) {}
    SelectGuard(SelectGuard&& o) noexcept : m_dc(std::exchange(o.m_dc, nullptr)), m_old(std::move(o.m_old)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    SelectGuard& operator=(SelectGuard&&) = delete;
    ~SelectGuard();
    // Keep the new selection: the guard will not put the old object back.
    void release() { m_dc = nullptr; }
    const T& previous() const { return m_old; }

private:
    Dc* m_dc;
    T m_old;
};

class Dc {
public:
    explicit Dc(Surface& surface, const DcOptions& options = {});
    // A recording context (used by MetafileRecorder).
    explicit Dc(std::shared_ptr<DcRecorder> recorder, int dpi = 96);
    // A memory context like `like` (or like the display), with a 1×1 monochrome bitmap selected.
    static Dc createCompatible(const Dc* like = nullptr);

    Dc(Dc&&) noexcept;
    Dc& operator=(Dc&&) noexcept;
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;
    ~Dc();

    // ---- device ------------------------------------------------------------------------------
    int getDeviceCaps(int index) const;
    bool isMemoryDc() const { return m_memory; }
    DcRecorder* recorder() const { return m_recorder.get(); }
    // The surface drawn into (the selected bitmap's for memory contexts); null when recording.
    Surface* surface() const { return m_surface; }
    // Repositions the context on its surface (windows move); the program's clip moves with it.
    void setDeviceOrigin(Point origin);
    Point deviceOrigin() const { return m_origin; }
    void setBaseClip(std::optional<Region> surfaceClip);
    // The surface changed size under the context (a print page starting or ending): the clip follows.
    void surfaceChanged() { setBaseClip(m_baseClip); }

    // A bitmap that blits to this context without conversion: monochrome when the context draws into
    // a monochrome bitmap (as a fresh memory context does), 32-bit otherwise.
    Bitmap createCompatibleBitmap(int width, int height) const;

    // ---- objects -------------------------------------------------------------------------------
    Pen selectObject(const Pen& pen);
    Brush selectObject(const Brush& brush);
    Font selectObject(const Font& font);
    // Memory contexts only; returns the previous bitmap (null bitmap elsewhere, selection refused).
    Bitmap selectObject(const Bitmap& bitmap);
    SelectGuard<Pen> select(const Pen& pen) { return {this, selectObject(pen)}; }
    SelectGuard<Brush> select(const Brush& brush) { return {this, selectObject(brush)}; }
    SelectGuard<Font> select(const Font& font) { return {this, selectObject(font)}; }
    SelectGuard<Bitmap> select(const Bitmap& bitmap) { return {this, selectObject(bitmap)}; }
    Palette selectPalette(const Palette& palette, bool forceBackground = false);
    // Number of entries mapped into the device palette: 0, since 32-bit surfaces need none.
    UINT realizePalette();
    const Pen& currentPen() const { return m_state.pen; }
    const Brush& currentBrush() const { return m_state.brush; }
    const Font& currentFont() const { return m_state.font; }
    const Bitmap& currentBitmap() const { return m_bitmap; }
    const Palette& currentPalette() const { return m_state.palette; }

    // ---- state ---------------------------------------------------------------------------------
    COLORREF setTextColor(COLORREF color);
    COLORREF getTextColor() const { return m_state.textColor; }
    COLORREF setBkColor(COLORREF color);
    COLORREF getBkColor() const { return m_state.bkColor; }
    int setBkMode(int mode); // TRANSPARENT or OPAQUE; 0 for anything else
    int getBkMode() const { return m_state.bkMode; }
    int setROP2(int mode);   // R2_BLACK … R2_WHITE; 0 for anything else
    int getROP2() const { return m_state.rop2; }
    int setPolyFillMode(int mode);
    int getPolyFillMode() const { return m_state.polyFillMode; }
    int setStretchBltMode(int mode);
    int getStretchBltMode() const { return m_state.stretchMode; }
    UINT setTextAlign(UINT align);
    UINT getTextAlign() const { return m_state.textAlign; }
    int setTextCharacterExtra(int extra);
    int getTextCharacterExtra() const { return m_state.charExtra; }
    // Brush origin in device units: pattern and hatch cell (0,0) lies there.
    Point setBrushOrg(Point origin);
    Point getBrushOrg() const { return m_state.brushOrg; }
    Point getCurrentPosition() const { return m_state.curPos; }

    // Pushes the whole state; returns the new depth (1 for the first save), 0 on failure.
    int saveDC();
    // Positive: back to that depth (that save is consumed). Negative: relative, -1 is the last save.
    BOOL restoreDC(int saved);

    // ---- mapping -------------------------------------------------------------------------------
    int setMapMode(int mode); // returns the previous mode, 0 for an unknown mode
    int getMapMode() const { return m_state.mapMode; }
    Point setWindowOrg(int x, int y);
    Point offsetWindowOrg(int dx, int dy);
    Size setWindowExt(int cx, int cy);   // ignored (returns the old extent) outside the two scalable modes
    Point setViewportOrg(int x, int y);
    Point offsetViewportOrg(int dx, int dy);
    Size setViewportExt(int cx, int cy); // in MM_ISOTROPIC the extent is adjusted to keep units square
    Point getWindowOrg() const { return m_state.winOrg; }
    Size getWindowExt() const { return m_state.winExt; }
    Point getViewportOrg() const { return m_state.vpOrg; }
    Size getViewportExt() const { return m_state.vpExt; }
    // Logical <-> device units of this context (device origin not included), rounded to nearest.
    void lpToDp(std::span<Point> points) const;
    void dpToLp(std::span<Point> points) const;
    Point lpToDp(Point p) const;
    Point dpToLp(Point p) const;

    // ---- clipping (results are NULLREGION, SIMPLEREGION, COMPLEXREGION or RGN_ERROR) -----------
    // The region is in device units of this context; null removes the program's clip.
    int selectClipRgn(const Region* region);
    int selectClipRgn(const Region& region) { return selectClipRgn(&region); }
    int intersectClipRect(const Rect& logical);
    int excludeClipRect(const Rect& logical);
    int offsetClipRgn(int dx, int dy); // logical units
    // Bounding box of what can be drawn, in logical units.
    int getClipBox(Rect& logical) const;
    // 1 and the program's clip (device units) when one is set, 0 when none.
    int getClipRgn(Region& region) const;
    bool ptVisible(Point logical) const;
    bool rectVisible(const Rect& logical) const;

    // ---- lines and shapes -------------------------------------------------------------------------
    BOOL moveTo(int x, int y, Point* previous = nullptr);
    BOOL lineTo(int x, int y);
    BOOL polyline(std::span<const Point> points);
    BOOL polygon(std::span<const Point> points);
    BOOL polyPolygon(std::span<const Point> points, std::span<const int> counts);
    BOOL rectangle(const Rect& r);
    BOOL roundRect(const Rect& r, Size corner);
    BOOL ellipse(const Rect& r);
    // Counter-clockwise from the radial through `start` to the radial through `end`; the whole
    // outline when both radials coincide.
    BOOL arc(const Rect& r, Point start, Point end);
    BOOL chord(const Rect& r, Point start, Point end);
    BOOL pie(const Rect& r, Point start, Point end);
    COLORREF setPixel(int x, int y, COLORREF color); // the colour set, CLR_INVALID outside the clip
    COLORREF getPixel(int x, int y) const;           // CLR_INVALID outside the clip
    int fillRect(const Rect& r, const Brush& brush);
    int frameRect(const Rect& r, const Brush& brush);
    BOOL invertRect(const Rect& r);
    // A dotted XOR frame: drawing it again restores the surface.
    BOOL drawFocusRect(const Rect& r);
    BOOL fillRgn(const Region& region, const Brush& brush);  // region in logical units (MM_TEXT)
    BOOL frameRgn(const Region& region, const Brush& brush, int width, int height);
    BOOL invertRgn(const Region& region);
    BOOL paintRgn(const Region& region);
    BOOL floodFill(int x, int y, COLORREF border);
    BOOL extFloodFill(int x, int y, COLORREF color, UINT type);

    // ---- blits -----------------------------------------------------------------------------------
    BOOL patBlt(int x, int y, int width, int height, DWORD rop);
    BOOL bitBlt(int x, int y, int width, int height, const Dc* src, int xSrc, int ySrc, DWORD rop);
    BOOL bitBlt(int x, int y, int width, int height, const Dc& src, int xSrc, int ySrc, DWORD rop)
    {
        return bitBlt(x, y, width, height, &src, xSrc, ySrc, rop);
    }
    // Negative sizes mirror. The stretch mode decides how dropped rows and columns combine.
    BOOL stretchBlt(int x, int y, int width, int height, const Dc& src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
    // Copies scan lines [start, start + lines) of the bitmap into `bits` in the format of `info`
    // (colour table written into info). With empty `bits` only the header (size, image size, colour
    // table) is filled in. Returns the number of lines copied (for a header query: the height), 0
    // on failure.
    int getDIBits(const Bitmap& bitmap, UINT start, UINT lines, std::span<BYTE> bits, BitmapInfo& info, UINT usage) const;
    int setDIBits(Bitmap& bitmap, UINT start, UINT lines, std::span<const BYTE> bits, const BitmapInfo& info, UINT usage);
    // Draws part of a DIB stretched to the destination. As on the platform, ySrc of a bottom-up DIB
    // counts from the picture's bottom edge and of a top-down DIB from its top edge. Returns the number of scan lines, 0 on failure.
    int stretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc,
                      std::span<const BYTE> bits, const BitmapInfo& info, UINT usage, DWORD rop);

    // ---- text (implemented by the text renderer in dc_text.cpp) ------------------------------------
    BOOL textOut(int x, int y, std::string_view text);
    BOOL extTextOut(int x, int y, UINT options, const Rect* rect, std::string_view text, std::span<const int> dx = {});
    LONG tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin);
    int drawText(std::string_view text, Rect& rect, UINT format);
    Size getTextExtent(std::string_view text);
    DWORD getTabbedTextExtent(std::string_view text, std::span<const int> tabStops);
    TextMetrics getTextMetrics();
    std::string getTextFace();

private:
    // ---- for the text renderer -----------------------------------------------------------------
    // Logical -> surface coordinates (mapping plus device origin).
    Point toSurface(Point logical) const;
    // Logical lengths -> device lengths (absolute values, at least 0).
    int scaleX(int logical) const;
    int scaleY(int logical) const;
    // Everything drawing may touch, in surface coordinates (base clip, program clip, surface bounds).
    const Region& effectiveClip() const { return m_effClip; }
    // Fills a surface rectangle with a colour (R2_COPYPEN), clipped.
    void fillSurfaceRect(const Rect& surfaceRect, COLORREF color);
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }
    void setCurrentPosition(Point logical) { m_state.curPos = logical; }

    // ---- state ---------------------------------------------------------------------------------
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        Palette palette;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int stretchMode = BLACKONWHITE;
        UINT textAlign = 0;
        int charExtra = 0;
        Point brushOrg{};
        Point curPos{};
        int mapMode = MM_TEXT;
        Point winOrg{};
        Size winExt{1, 1};
        Point vpOrg{};
        Size vpExt{1, 1};
        std::optional<Region> clip; // device units of this context
    };

    Dc() = default;
    void updateClip();
    void adjustIsotropic();
    Pixel mapColor(COLORREF c) const; // monochrome targets take black or white
    bool monoTarget() const { return m_bitmap.isMonochrome(); }
    Rect toSurfaceRect(const Rect& logical) const;
    int penDeviceWidth() const;

    // Painting helpers (dc_shapes.cpp).
    friend class DcPainter;
    friend struct DcBlitter;

    Surface* m_surface = nullptr;
    Bitmap m_bitmap;       // memory contexts: the selected bitmap
    bool m_memory = false;
    std::shared_ptr<DcRecorder> m_recorder;
    Point m_origin{};
    std::optional<Region> m_baseClip;
    Region m_effClip;
    int m_dpiX = 96;
    int m_dpiY = 96;
    int m_technology = DT_RASDISPLAY;
    Size m_resolution{};
    Size m_physicalSize{};
    Point m_physicalOffset{};
    int m_styleCounter = 0; // position in the dash pattern, carried along a polyline
    State m_state;
    std::vector<State> m_saved;
};

template <class T>
SelectGuard<T>::~SelectGuard()
{
    if (m_dc) (void)m_dc->selectObject(m_old);
}

} // namespace plat
