/*
 * Renders the classic system bitmaps on demand instead of loading them from a resource. Each
 * scroll arrow is an SM_CXVSCROLL square painted with the frame painter's button face and arrow
 * glyph. The check-box sheet is a 4×3 grid of kCheckBoxCell cells, drawn by the cell helpers.
 * Every helper draws through a WindowDc built by dcOver over a shared surface, and the context is
 * released before the surface is returned. systemBitmap wraps the result in a Bitmap and turns an
 * unknown id into a null bitmap.
 */
#include "platform/ui/system_bitmaps.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/frame_painter.h"
#include "platform/ui/metrics.h"

#include <cmath>
#include <memory>

namespace plat {

namespace {

// A context straight over a private surface, for drawing with the frame painter's helpers.
WindowDc dcOver(const std::shared_ptr<Surface>& s)
{
    return WindowDc(0, s, {0, 0}, {s->bounds()});
}

void checkMark(WindowDc& dc, int x, int y, COLORREF c)
{
    // The classic 7x7 tick, three pixels thick.
    static constexpr int rise[7] = {2, 3, 4, 3, 2, 1, 0};
    // Column i is a 1×3 vertical run starting rise[i] rows down, so the tick drops for three
    // columns and then climbs to the top right; column 2 covers rows y+4..y+6 and column 6 rows
    // y..y+2. The whole mark spans 7 columns and 7 rows.
    for (int i = 0; i < 7; ++i) dc.fillRect({x + i, y + rise[i], x + i + 1, y + rise[i] + 3}, c);
}

void checkCell(WindowDc& dc, int x, int y, bool checked, bool pushed, bool grey)
{
    // The 13-pixel cell loses two pixels per side to the sunken edge, leaving a 9×9 interior from
    // x+2; the tick drawn at x+3 spans x+3..x+9 and fits inside it with a one-pixel margin.
    const Rect r{x, y, x + kCheckBoxCell, y + kCheckBoxCell};
    FramePainter::sunkenEdge(dc, r);
    // Pushed cells and grey (three-state) cells get the button-face background instead of the
    // window colour; a grey cell's tick is drawn in the shadow colour.
    const COLORREF inside = pushed || grey ? sysColor(COLOR_BTNFACE) : sysColor(COLOR_WINDOW);
    dc.fillRect(r.inflated(-2, -2), inside);
    if (checked) checkMark(dc, x + 3, y + 3, grey ? sysColor(COLOR_BTNSHADOW) : sysColor(COLOR_WINDOWTEXT));
}

void radioCell(WindowDc& dc, int x, int y, bool checked, bool pushed)
{
    // Circle of radius 6 around the cell centre: shadow upper-left, highlight lower-right.
    const double cx = x + 6;
    const double cy = y + 6;
    for (int py = 0; py < kCheckBoxCell; ++py)
        for (int px = 0; px < kCheckBoxCell; ++px) {
            const double dx = x + px - cx;
            const double dy = y + py - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            COLORREF c = 0;
            bool paint = true;
            if (d > 6.3) paint = false;
            else if (d > 5.3) c = dx + dy < 0 ? sysColor(COLOR_BTNSHADOW) : sysColor(COLOR_BTNHIGHLIGHT);
            else if (d > 4.3) c = dx + dy < 0 ? sysColor(COLOR_3DDKSHADOW) : sysColor(COLOR_3DLIGHT);
            else c = pushed ? sysColor(COLOR_BTNFACE) : sysColor(COLOR_WINDOW);
            // The dot (d ≤ 1.8) is the centre pixel and its eight neighbours, since (1,1) is at
            // about 1.41 and (2,0) at 2; it lies well inside the interior, so it is always
            // painted.
            if (checked && d <= 1.8) c = sysColor(COLOR_WINDOWTEXT);
            if (paint) dc.fillRect({x + px, y + py, x + px + 1, y + py + 1}, c);
        }
}

Surface arrow(FramePainter::Arrow dir, bool pressed)
{
    const int n = getSystemMetrics(SM_CXVSCROLL);
    auto s = std::make_shared<Surface>(n, n);
    WindowDc dc = dcOver(s);
    FramePainter::buttonFace(dc, s->bounds(), pressed);
    // A pressed button draws its glyph one pixel right and down, so the arrow appears pushed in.
    const Rect glyph = pressed ? s->bounds().offset(1, 1) : s->bounds();
    FramePainter::arrowGlyph(dc, glyph, dir, sysColor(COLOR_BTNTEXT));
    dc.release();
    return *s;
}

} // namespace

Surface loadSystemBitmap(int obm)
{
    switch (obm) {
    case OBM_UPARROW: return arrow(FramePainter::Arrow::Up, false);
    case OBM_UPARROWD: return arrow(FramePainter::Arrow::Up, true);
    case OBM_DNARROW: return arrow(FramePainter::Arrow::Down, false);
    case OBM_DNARROWD: return arrow(FramePainter::Arrow::Down, true);
    case OBM_LFARROW: return arrow(FramePainter::Arrow::Left, false);
    case OBM_LFARROWD: return arrow(FramePainter::Arrow::Left, true);
    case OBM_RGARROW: return arrow(FramePainter::Arrow::Right, false);
    case OBM_RGARROWD: return arrow(FramePainter::Arrow::Right, true);
    case OBM_CHECKBOXES: {
        // The sheet is pre-filled with button face because radioCell skips pixels outside the
        // circle; the corners of the radio cells keep this colour.
        auto s = std::make_shared<Surface>(4 * kCheckBoxCell, 3 * kCheckBoxCell, toPixel(sysColor(COLOR_BTNFACE)));
        WindowDc dc = dcOver(s);
        for (int col = 0; col < 4; ++col) {
            // Columns 0–3 are unchecked, checked, pushed unchecked and pushed checked; in the
            // third row the grey flag equals checked, so only the checked three-state cells are
            // grey.
            const bool checked = col == 1 || col == 3;
            const bool pushed = col >= 2;
            const int x = col * kCheckBoxCell;
            checkCell(dc, x, 0, checked, pushed, false);
            radioCell(dc, x, kCheckBoxCell, checked, pushed);
            checkCell(dc, x, 2 * kCheckBoxCell, checked, pushed, checked);
        }
        dc.release();
        return *s;
    }
    default: return {};
    }
}

Bitmap systemBitmap(int obm)
{
    Surface pixels = loadSystemBitmap(obm);
    if (pixels.isNull()) return {};
    Bitmap bitmap(pixels.width(), pixels.height());
    bitmap.surface() = std::move(pixels);
    return bitmap;
}

} // namespace plat
