// Renders one page that shows the raster core at work and writes it as a PNG.

#include "platform/gfx/dc.h"
#include "platform/gfx/image.h"
#include "platform/gfx/image_png.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

using namespace plat;

namespace {

// Nine panels in three columns and three rows fit this page; main computes each panel's rectangle.
constexpr int kWidth = 960;
constexpr int kHeight = 720;

// Builds a font from the few LogFont fields the showcase varies; all other fields keep their
// defaults.
Font font(int height, const char* face, int weight = FW_NORMAL, bool italic = false, bool underline = false, bool strike = false)
{
    LogFont lf;
    lf.height = height;
    lf.weight = weight;
    lf.italic = italic;
    lf.underline = underline;
    lf.strikeOut = strike;
    lf.faceName = face;
    return Font(lf);
}

// A titled panel: a sunken frame with a caption above it; returns the inner area.
Rect panel(Dc& dc, const Rect& r, const char* title)
{
    dc.fillRect(r, Brush(sysColor(COLOR_WINDOW)));
    // A shadow frame on the edge plus a highlight frame one pixel outside it gives the sunken
    // look.
    dc.frameRect(r, Brush(sysColor(COLOR_BTNSHADOW)));
    dc.frameRect(r.inflated(1, 1), Brush(sysColor(COLOR_BTNHIGHLIGHT)));
    auto f = dc.select(font(-12, "DejaVu Sans", FW_BOLD));
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(sysColor(COLOR_WINDOWTEXT));
    // The caption goes 16 pixels above the frame, into the 40-pixel gap that main leaves between
    // rows of panels.
    dc.textOut(r.left, r.top - 16, title);
    // The returned area is 6 pixels in from each side; main clips the section's drawing to it.
    return r.inflated(-6, -6);
}

void shapes(Dc& dc, Rect a)
{
    auto pen = dc.select(Pen(PS_SOLID, 1, RGB(0, 0, 128)));
    {
        // Each brush lives in its own block, so its guard restores the previous brush before the
        // next one is selected.
        auto b = dc.select(Brush(RGB(255, 220, 120)));
        dc.rectangle({a.left, a.top, a.left + 60, a.top + 45});
        dc.roundRect({a.left + 70, a.top, a.left + 130, a.top + 45}, {16, 16});
        dc.ellipse({a.left + 140, a.top, a.left + 200, a.top + 45});
    }
    {
        auto b = dc.select(Brush(RGB(150, 200, 255)));
        dc.pie({a.left, a.top + 55, a.left + 60, a.top + 115}, {a.left + 60, a.top + 85}, {a.left + 30, a.top + 55});
        dc.chord({a.left + 70, a.top + 55, a.left + 130, a.top + 115}, {a.left + 130, a.top + 70}, {a.left + 70, a.top + 70});
        dc.arc({a.left + 140, a.top + 55, a.left + 200, a.top + 115}, {a.left + 200, a.top + 85}, {a.left + 140, a.top + 85});
    }
    auto b = dc.select(Brush(RGB(120, 200, 120)));
    Point star[5];
    for (int k = 0; k < 5; ++k) {
        // Stepping 4π/5 per point visits every second corner of a pentagon, starting at the top,
        // so the five points make a star whose edges cross.
        const double t = k * 4 * 3.14159265358979 / 5 - 3.14159265358979 / 2;
        star[k] = {a.left + 235 + static_cast<int>(30 * std::cos(t)), a.top + 30 + static_cast<int>(30 * std::sin(t))};
    }
    // ALTERNATE leaves the inner pentagon unfilled and WINDING fills it, so the copy 60 pixels
    // lower shows the difference between the rules.
    dc.setPolyFillMode(ALTERNATE);
    dc.polygon(star);
    for (Point& p : star) p.y += 60;
    dc.setPolyFillMode(WINDING);
    dc.polygon(star);
}

void pens(Dc& dc, Rect a)
{
    // One line per style, 10 pixels apart; the transparent background leaves the gaps of the
    // broken styles unpainted.
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    dc.setBkMode(TRANSPARENT);
    int y = a.top + 4;
    for (int s : styles) {
        auto p = dc.select(Pen(s, 1, 0));
        dc.moveTo(a.left, y);
        dc.lineTo(a.left + 120, y);
        y += 10;
    }
    // Widths 2 to 10 in steps of 2, each line slightly sloped and spaced by its width plus 8
    // pixels.
    for (int w = 2; w <= 10; w += 2) {
        auto p = dc.select(Pen(PS_SOLID, w, RGB(160, 0, 0)));
        dc.moveTo(a.left + 10, y + 4);
        dc.lineTo(a.left + 110, y + 12);
        y += w + 8;
    }
    // A fan of one-pixel lines: the Bresenham rules at every slope.
    auto p = dc.select(Pen(PS_SOLID, 1, RGB(0, 96, 0)));
    const Point c{a.left + 200, a.top + 70};
    // 32 spokes, 11.25 degrees apart and 60 pixels long, all drawn from one centre.
    for (int k = 0; k < 32; ++k) {
        const double t = k * 2 * 3.14159265358979 / 32;
        dc.moveTo(c.x, c.y);
        dc.lineTo(c.x + static_cast<int>(60 * std::cos(t)), c.y + static_cast<int>(60 * std::sin(t)));
    }
}

void brushes(Dc& dc, Rect a)
{
    // The opaque mode fills the gaps between hatch lines with this pale yellow.
    dc.setBkColor(RGB(255, 255, 200));
    dc.setBkMode(OPAQUE);
    for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h) {
        const Rect r{a.left + h * 45, a.top, a.left + h * 45 + 40, a.top + 40};
        dc.fillRect(r, Brush::hatched(h, RGB(0, 0, 160)));
        dc.frameRect(r, Brush(0));
    }
    Bitmap checker = Bitmap::create(8, 8, 1);
    // (x / 2 + y / 2) % 2 alternates 2 by 2 pixel blocks: pixels (0,0) to (1,1) stay 0 and (2,0)
    // is set white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (((x / 2) + (y / 2)) % 2) checker.surface().setPixel(x, y, 0xFFFFFF);
    // These two colours are set just before filling with the one-bit pattern.
    dc.setTextColor(RGB(200, 0, 120));
    dc.setBkColor(RGB(255, 240, 250));
    dc.fillRect({a.left, a.top + 50, a.left + 130, a.top + 90}, Brush::pattern(checker));
    Bitmap colour(4, 4);
    // A 4 by 4 colour ramp in which, for example, pixel (3, 1) is RGB(180, 60, 200).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) colour.surface().setPixel(x, y, toPixel(RGB(60 * x, 60 * y, 200)));
    dc.fillRect({a.left + 140, a.top + 50, a.left + 265, a.top + 90}, Brush::pattern(colour));
    for (int i = 0; i < 8; ++i) dc.fillRect({a.left + i * 33, a.top + 100, a.left + i * 33 + 30, a.top + 115}, Brush(0x80000000u + static_cast<DWORD>(i + 13)));
}

void rop2(Dc& dc, Rect a)
{
    // Each operation draws a thick bar over a two-colour background.
    for (int r = R2_BLACK; r <= R2_WHITE; ++r) {
        // Operation r gets cell r - 1 of an 8-wide grid, 33 pixels across and 55 down. Each cell
        // is half yellow and half blue, so every result shows over two colours.
        const int col = (r - 1) % 8, row = (r - 1) / 8;
        const Rect cell{a.left + col * 33, a.top + row * 55, a.left + col * 33 + 30, a.top + row * 55 + 50};
        dc.fillRect({cell.left, cell.top, cell.right, cell.top + 25}, Brush(RGB(255, 200, 0)));
        dc.fillRect({cell.left, cell.top + 25, cell.right, cell.bottom}, Brush(RGB(0, 80, 200)));
        const int old = dc.setROP2(r);
        auto p = dc.select(Pen(PS_SOLID, 10, RGB(200, 0, 200)));
        dc.moveTo(cell.left + 15, cell.top + 5);
        dc.lineTo(cell.left + 15, cell.bottom - 5);
        // The previous mode is restored so the next cell's backgrounds and the later sections draw
        // normally.
        dc.setROP2(old);
    }
}

void blits(Dc& dc, Rect a)
{
    // The tile is drawn in a memory DC compatible with the page and then copied onto the page with
    // each operation.
    Dc mem = Dc::createCompatible(&dc);
    Bitmap tile(32, 32);
    auto g = mem.select(tile);
    mem.fillRect({0, 0, 32, 32}, Brush(RGB(255, 255, 255)));
    {
        auto b = mem.select(Brush(RGB(220, 40, 40)));
        auto p = mem.select(Pen::stock(NULL_PEN));
        mem.ellipse({2, 2, 31, 31});
    }
    const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGECOPY, PATINVERT, DSTINVERT};
    // The hatched brush on the page serves the operations in the list that combine a brush.
    auto hatch = dc.select(Brush::hatched(HS_DIAGCROSS, RGB(0, 120, 0)));
    for (int i = 0; i < 8; ++i) {
        const int x = a.left + i * 36;
        // Each cell is filled blue first, giving the operation a destination to combine with.
        dc.fillRect({x, a.top, x + 32, a.top + 32}, Brush(RGB(120, 160, 255)));
        dc.bitBlt(x, a.top, 32, 32, mem, 0, 0, rops[i]);
    }
    // The same 32-pixel tile is stretched to 80 by 56 in each mode, COLORONCOLOR on the left and
    // HALFTONE 180 pixels to the right, so the two can be compared.
    for (int mode : {COLORONCOLOR, HALFTONE}) {
        dc.setStretchBltMode(mode);
        dc.stretchBlt(a.left + (mode == HALFTONE ? 180 : 0), a.top + 40, 80, 56, mem, 0, 0, 32, 32, SRCCOPY);
        dc.stretchBlt(a.left + (mode == HALFTONE ? 279 : 99), a.top + 40, -16, 56, mem, 0, 0, 32, 32, SRCCOPY); // mirrored
    }
    dc.drawFocusRect({a.left, a.top + 100, a.left + 280, a.top + 112});
}

Metafile recordedPicture()
{
    MetafileRecorder rec;
    Dc& m = rec.dc();
    // The picture is drawn in a 1000 by 600 logical space, and the player maps that space to
    // whatever size it chooses.
    m.setMapMode(MM_ANISOTROPIC);
    m.setWindowExt(1000, 600);
    {
        auto b = m.select(Brush(RGB(255, 250, 210)));
        auto p = m.select(Pen(PS_SOLID, 20, RGB(90, 60, 0)));
        m.roundRect({20, 20, 980, 580}, {120, 120});
    }
    auto b = m.select(Brush(RGB(80, 140, 220)));
    auto p = m.select(Pen(PS_SOLID, 8, RGB(0, 40, 100)));
    const Point roof[] = {{200, 300}, {500, 80}, {800, 300}};
    m.polygon(roof);
    {
        auto w = m.select(Brush(RGB(230, 120, 90)));
        m.rectangle({260, 300, 740, 540});
    }
    auto f = m.select(font(-90, "DejaVu Serif", FW_BOLD, true));
    m.setBkMode(TRANSPARENT);
    m.setTextColor(RGB(255, 255, 255));
    m.setTextAlign(TA_CENTER);
    m.textOut(500, 380, "WMF");
    return rec.close();
}

void metafiles(Dc& dc, Rect a)
{
    // The recording goes through toBytes and fromBytes, so what plays is the serialized form.
    const Metafile mf = Metafile::fromBytes(recordedPicture().toBytes(true));
    // Played twice at different sizes through the mapping mode.
    const int saved = dc.saveDC();
    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowExt(1000, 600);
    dc.setViewportOrg(a.left, a.top);
    // 180 by 108 keeps the 1000:600 ratio, so the text anchor at (500, 380) lands 90 and 68 pixels
    // from the viewport origin.
    dc.setViewportExt(180, 108);
    mf.play(dc);
    // The first copy restores the saved state by its number; the second uses -1, meaning the state
    // saved last.
    dc.restoreDC(saved);
    dc.saveDC();
    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowExt(1000, 600);
    dc.setViewportOrg(a.left + 190, a.top + 30);
    dc.setViewportExt(100, 60);
    mf.play(dc);
    dc.restoreDC(-1);
}

void text(Dc& dc, Rect a)
{
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(0);
    int y = a.top;
    struct Line {
        Font f;
        const char* s;
    };
    const Line lines[] = {
        {font(-13, "DejaVu Sans"), "DejaVu Sans 10 pt: the quick brown fox"},
        {font(-16, "DejaVu Serif", FW_BOLD), "DejaVu Serif bold, 12 pt"},
        {font(-16, "DejaVu Sans Mono", FW_NORMAL, true), "Monospaced italic 0123456789"},
        {font(-14, "DejaVu Sans", FW_NORMAL, false, true, true), "Underlined and struck out"},
        {font(-24, "DejaVu Sans", FW_BOLD), "Large heading"},
    };
    for (const Line& l : lines) {
        auto f = dc.select(l.f);
        dc.textOut(a.left, y, l.s);
        // Each line moves down by the height of the font just selected plus 2 pixels, so lines of
        // different sizes do not overlap.
        y += dc.getTextMetrics().height + 2;
    }
    auto f = dc.select(font(-13, "DejaVu Sans"));
    Rect box{a.left, y + 4, a.left + 180, y + 64};
    dc.frameRect(box.inflated(1, 1), Brush(RGB(128, 128, 128)));
    // Without DT_NOPREFIX, the & before Mnemonics is not drawn and the M is underlined instead.
    dc.drawText("drawText wraps words inside a rectangle and centres each line; &Mnemonics are underlined.", box,
                DT_WORDBREAK | DT_CENTER);
    // 3-D text the classic way: light, shadow, then the face.
    auto big = dc.select(font(-22, "DejaVu Sans", FW_BOLD));
    const int x = a.left + 192, ty = y + 20;
    dc.setTextColor(RGB(255, 255, 255));
    dc.textOut(x - 1, ty - 1, "Raised");
    dc.setTextColor(RGB(128, 128, 128));
    dc.textOut(x + 1, ty + 1, "Raised");
    dc.setTextColor(RGB(192, 192, 192));
    dc.textOut(x, ty, "Raised");
}

void images(Dc& dc, Rect a)
{
    // A gradient written as PNG and read back through the image decoder.
    Surface gradient(96, 96);
    // Channel values run from 0 to 255 across the 96 pixels: x = 95 gives 95 * 255 / 95 = 255.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) gradient.setPixel(x, y, toPixel(RGB(x * 255 / 95, y * 255 / 95, 255 - x * 255 / 95)));
    const std::vector<std::uint8_t> png = encodePng(gradient);
    const DecodedImage decoded = decodeImage(png);
    BitmapInfo info;
    info.bmiHeader.biWidth = decoded.surface.width();
    // A negative height means the rows are given top row first.
    info.bmiHeader.biHeight = -decoded.surface.height();
    info.bmiHeader.biBitCount = 32;
    std::vector<BYTE> bits(decoded.surface.pixels().size() * 4);
    // Each 32-bit pixel is split into four bytes, lowest first: k = 0 takes bits 0 to 7.
    for (std::size_t i = 0; i < decoded.surface.pixels().size(); ++i)
        for (int k = 0; k < 4; ++k) bits[4 * i + static_cast<std::size_t>(k)] = static_cast<BYTE>(decoded.surface.pixels()[i] >> (8 * k));
    dc.stretchDIBits(a.left, a.top, 96, 96, 0, 0, 96, 96, bits, info, DIB_RGB_COLORS, SRCCOPY);
    dc.setStretchBltMode(HALFTONE);
    // The second copy is half size, 96 source pixels into 48, smoothed by HALFTONE.
    dc.stretchDIBits(a.left + 106, a.top + 24, 48, 48, 0, 0, 96, 96, bits, info, DIB_RGB_COLORS, SRCCOPY);
    // Flood fill of a closed outline.
    auto p = dc.select(Pen(PS_SOLID, 2, RGB(0, 0, 0)));
    // The null brush leaves the ellipse hollow, so the flood fill has an empty inside to fill.
    auto b = dc.select(Brush::null());
    dc.ellipse({a.left + 170, a.top + 10, a.left + 250, a.top + 90});
    auto fill = dc.select(Brush::hatched(HS_BDIAGONAL, RGB(200, 0, 0)));
    // The fill starts at the ellipse's centre, (210, 50) from the area's corner, and spreads until
    // it meets the black of the 2-pixel outline.
    dc.floodFill(a.left + 210, a.top + 50, RGB(0, 0, 0));
}

void regions(Dc& dc, Rect a)
{
    // A frame with a hole, united with a disc, filled and outlined; then a clip with a window in it.
    const Region frame = Region(Rect{a.left, a.top, a.left + 120, a.top + 80}).subtracted(Region(Rect{a.left + 20, a.top + 20, a.left + 100, a.top + 60}));
    const Region shape = frame.united(Region::ellipse({a.left + 80, a.top + 40, a.left + 160, a.top + 120}));
    dc.fillRgn(shape, Brush(RGB(255, 190, 120)));
    dc.frameRgn(shape, Brush(RGB(120, 60, 0)), 2, 2);
    const int saved = dc.saveDC();
    // The clip keeps a 110 by 120 strip and then removes a 50 by 60 window from it, so the lines
    // show around a hole.
    dc.intersectClipRect({a.left + 170, a.top, a.left + 280, a.top + 120});
    dc.excludeClipRect({a.left + 200, a.top + 30, a.left + 250, a.top + 90});
    for (int i = 0; i < 12; ++i) {
        auto p = dc.select(Pen(PS_SOLID, 3, RGB(20 * i, 0, 255 - 20 * i)));
        dc.moveTo(a.left + 160, a.top + i * 11);
        dc.lineTo(a.left + 290, a.top + 120 - i * 11);
    }
    dc.restoreDC(saved);
    // The inversion comes after restoreDC, so the strip does not clip it.
    dc.invertRect({a.left + 20, a.top + 130, a.left + 280, a.top + 140});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gfxshowcase OUT.png\n");
        // Exit status is 2 for wrong usage and 1 for a write failure.
        return 2;
    }
    Surface page(kWidth, kHeight);
    Dc dc(page);
    // The page is filled first so the panels sit on the button face colour.
    dc.fillRect({0, 0, kWidth, kHeight}, Brush(sysColor(COLOR_BTNFACE)));
    {
        auto f = dc.select(font(-22, "DejaVu Sans", FW_BOLD));
        dc.setBkMode(TRANSPARENT);
        dc.textOut(16, 10, "Quillon graphics layer");
    }
    const int colW = 300, rowH = 150;
    struct Section {
        const char* title;
        void (*draw)(Dc&, Rect);
    };
    const Section sections[] = {
        {"Shapes and fill rules", shapes}, {"Pens", pens},         {"Brushes and system colours", brushes},
        {"Binary raster operations", rop2}, {"Blits and stretching", blits}, {"Metafile played twice", metafiles},
        {"Text", text},                    {"Images and flood fill", images}, {"Regions and clipping", regions},
    };
    for (std::size_t i = 0; i < std::size(sections); ++i) {
        const int col = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        // Column 2, row 2 gives (648, 524) to (948, 714). Panels are 300 by 190, with 16 pixels
        // between columns and 40 between rows, inside the 960 by 720 page.
        const Rect r{16 + col * (colW + 16), 64 + row * (rowH + 80), 16 + col * (colW + 16) + colW, 64 + row * (rowH + 80) + rowH + 40};
        const Rect inner = panel(dc, r, sections[i].title);
        const int saved = dc.saveDC();
        // Clipping to the inner area keeps each section inside its panel; restoreDC then undoes
        // the clip and any modes the section left set.
        dc.intersectClipRect(inner);
        sections[i].draw(dc, inner);
        dc.restoreDC(saved);
    }
    const std::vector<std::uint8_t> png = encodePng(page);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The stream state is checked after the write, so a file that could not be opened is reported
    // the same way as a failed write.
    if (!out) {
        std::fprintf(stderr, "gfxshowcase: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("gfxshowcase: wrote %s\n", argv[1]);
    return 0;
}
