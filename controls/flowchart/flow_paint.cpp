// Painting the chart: the control's face, objects composed off-screen (frame, picture, caption),
// connection points, lines with arrowheads, the grid; the single-segment repaint; and the two
// callbacks the module exports for the platform's enumerations, which painting looks up by name.

#include "controls/flowchart/flow_ctrl.h"

#include "platform/gfx/constants.h"
#include "platform/gfx/metafile.h"
#include "platform/com/picture_object.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/res/module.h"
#include "platform/ui/window.h"
#include "runtime/frame3d.h"
#include "runtime/picture_holder.h"
#include "runtime/text3d.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

#include <cmath>
#include <cstring>
#include <optional>

// ---------------------------------------------------------------------------------------------------
// Exported callbacks
// ---------------------------------------------------------------------------------------------------

extern "C" {

// Plays one metafile record into a segment's bitmap, except the records that would save or restore
// the context or set its background or text colour: the segment's own colours stay in force.
__attribute__((visibility("default"))) int ZbEnumMetaProc(plat::Dc* dc, plat::HandleTable* table, const plat::MetaRecord* record,
                                                          int objects, plat::LPARAM)
{
    switch (record->rdFunction) {
    case 0x001E: // save context
    case 0x0127: // restore context
    case 0x0201: // background colour
    case 0x0209: // text colour
        break;
    default: plat::playMetaFileRecord(*dc, *table, *record, static_cast<plat::UINT>(objects)); break;
    }
    return 1;
}

// Takes the first family the enumeration offers: its logical font goes to the caller's buffer and
// the enumeration stops.
__attribute__((visibility("default"))) int EnumFontforFlow(const plat::LogFont* logFont, const plat::TextMetrics*, int,
                                                           plat::LPARAM buffer)
{
    *reinterpret_cast<plat::LogFont*>(buffer) = *logFont;
    return 0;
}

} // extern "C"

namespace zbflow {

using namespace plat;

namespace {

// Largest content a metafile picture is played into (a 4096 x 4096 face).
constexpr long long kMaxPlayedPixels = 4096LL * 4096LL;

using MetaProc = int (*)(Dc*, HandleTable*, const MetaRecord*, int, LPARAM);
using FontProc = int (*)(const LogFont*, const TextMetrics*, int, LPARAM);

// The module's own export of that name; null when the module does not export it.
template <class F>
F ownExport(const char* name)
{
    const res::HMODULE self = res::moduleFromAddress(reinterpret_cast<const void*>(&ownExport<F>));
    return reinterpret_cast<F>(res::getProcAddress(self, name));
}

// a × b / c rounded half away from zero, as the platform's multiply-divide does.
int mulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long q = (p >= 0) == (c > 0) ? (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c) : -((std::llabs(p) + std::llabs(c) / 2) / std::llabs(c));
    return static_cast<int>(q);
}

void ellipseOutline(Dc& dc, const Rect& r)
{
    // The arc with coinciding ends draws the full outline; twice, from two corners, as the glyphs
    // were always drawn.
    dc.arc(r, Point{r.left, r.top}, Point{r.left, r.top});
    dc.arc(r, Point{r.right, r.top}, Point{r.right, r.top});
}

void dot(Dc& dc, Point c)
{
    dc.moveTo(c.x, c.y);
    dc.lineTo(c.x + 1, c.y);
    ellipseOutline(dc, Rect{c.x - 1, c.y - 1, c.x + 2, c.y + 2});
}

// Concentric ellipses shrinking towards the centre; what is left inside is returned.
Rect concentric(Dc& dc, Rect r)
{
    while (r.width() >= 4 && r.height() > 3) {
        ellipseOutline(dc, r);
        r.left += 1;
        r.right -= 1;
        ellipseOutline(dc, r);
        r.top += 1;
        r.bottom -= 1;
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Full paint
// ---------------------------------------------------------------------------------------------------

Rect CZbFlowCtrl::clientRect() const
{
    Rect client{};
    if (m_hWnd) getClientRect(m_hWnd, client);
    return client;
}

void CZbFlowCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    if (!m_screenUpdate) return;
    const Rect client = m_hWnd ? clientRect() : bounds;
    drawMarks(dc);
    paintChart(dc, client);
    drawMarks(dc);
}

void CZbFlowCtrl::paintChart(Dc& dc, const Rect& bounds)
{
    if (!m_screenUpdate) return;
    drawFace(dc, bounds);
    for (int style : {kObject, kConnectionPoint, kLine}) {
        for (int i = 0; i < m_table.count(); ++i) {
            if (m_table[i].style == style) paintSegment(i, dc, true, bounds);
        }
    }
    paintGrid(dc, bounds);
}

void CZbFlowCtrl::drawFace(Dc& dc, const Rect& bounds)
{
    rt::Frame3D f;
    f.bevelSize = m_bevelSize;
    f.borderWidth = m_borderStyle != 0 ? 1 : 0;
    f.borderStyle = m_borderStyle;
    f.bevelStyle = m_bevelStyle;
    f.innerCode = m_bevelStyle == 0 ? 3 : 0;
    f.fill = true;
    f.shadowColor = m_colors[kShadow];
    f.lightColor = m_colors[kLight];
    f.fillColor = m_colors[kFill];
    f.borderColor = m_colors[kBorder];
    f.autoSize = m_autoSize;
    f.wallpaper = m_wallPaper;
    if (f.bevelSize + f.borderWidth < 0) {
        f.borderWidth = f.borderStyle = f.bevelSize = f.bevelStyle = 0;
        f.autoSize = false;
        f.wallpaper = 0;
    }
    rt::drawFrame3D(dc, bounds, f, rt::windowResizer(m_hWnd));
}

void CZbFlowCtrl::paintGrid(Dc& dc, const Rect& client)
{
    const int dx = gridStepX(), dy = gridStepY();
    if (!m_screenUpdate || dx <= 0 || dy < 1 || m_gridLines < 1) return;
    Rect area = client;
    if (m_borderStyle != 0) area = area.inflated(-1, -1);
    area = area.inflated(-m_bevelSize, -m_bevelSize);
    const COLORREF colour = translateColor(m_colors[kGrid]);
    const Pen pen(PS_SOLID, 1, colour);
    auto keepPen = dc.select(pen);
    // The sequences include the far edge (x <= right), as the grid always has.
    if (m_gridLines == 1) {
        for (long long x = area.left; x <= area.right; x += dx) {
            dc.moveTo(static_cast<int>(x), area.top);
            dc.lineTo(static_cast<int>(x), area.bottom);
        }
        for (long long y = area.top; y <= area.bottom; y += dy) {
            dc.moveTo(area.left, static_cast<int>(y));
            dc.lineTo(area.right, static_cast<int>(y));
        }
    }
    for (long long y = area.top; y <= area.bottom; y += dy) {
        for (long long x = area.left; x <= area.right; x += dx) dc.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
}

void CZbFlowCtrl::repaintSegment()
{
    if (!m_screenUpdate || !m_hWnd) return;
    WindowDc wdc = getDC(m_hWnd);
    if (wdc.isNull()) return;
    Dc& dc = wdc.dc();
    const Rect client = clientRect();
    drawMarks(dc);
    paintSegment(m_current, dc, true, client);
    drawMarks(dc);
    paintGrid(dc, client);
}

// ---------------------------------------------------------------------------------------------------
// Segments
// ---------------------------------------------------------------------------------------------------

void CZbFlowCtrl::paintSegment(int i, Dc& target, bool offscreen, const Rect& clip)
{
    if (!m_screenUpdate || !m_hWnd || !m_table.valid(i)) return;
    const Segment& s = m_table[i];
    if (!s.visible) return;
    switch (s.style) {
    case kObject: paintObject(i, s, target, offscreen, clip); break;
    case kConnectionPoint: paintConnectionPoint(m_table.absoluteRect(i), s, target, clip); break;
    case kLine: paintLine(s, target); break;
    default: break;
    }
}

Font CZbFlowCtrl::segmentFont(const Segment& s, const Dc& dc) const
{
    if (s.fontSize == 0.0f) {
        // The control's font at its point size on this device: a printer's page is not the screen.
        const int ppi = dc.getDeviceCaps(LOGPIXELSY);
        if (m_captionFont.isNull() || ppi == rt::pixelsPerInchY(nullptr)) return m_captionFont;
        LogFont lf = m_captionFont.logFont();
        const auto f = const_cast<CZbFlowCtrl*>(this)->font();
        const double points = f ? static_cast<double>(f->desc().size.scaled) / 10000.0 : 8.25;
        lf.height = -static_cast<int>(std::lround(points * ppi / 72.0));
        return Font(lf);
    }
    LogFont lf;
    lf.weight = 0;
    lf.charSet = 0;
    const std::string face(s.fontNameText());
    if (const FontProc proc = ownExport<FontProc>("EnumFontforFlow")) {
        LogFont found;
        bool any = false;
        enumFontFamilies(face, [&](const LogFont& l, const TextMetrics& tm, int type) {
            any = true;
            return proc(&l, &tm, type, reinterpret_cast<LPARAM>(&found));
        });
        if (any) lf = found;
    }
    lf.width = 0;
    lf.faceName = face;
    // Truncated points; a size beyond any int is no size.
    const float points = std::trunc(s.fontSize);
    const int whole = std::isfinite(points) && std::fabs(points) < 1e6f ? static_cast<int>(points) : 0;
    lf.height = -mulDiv(whole, dc.getDeviceCaps(LOGPIXELSY), 72);
    lf.weight = s.fontBold ? FW_BOLD : FW_NORMAL;
    lf.italic = s.fontItalic != 0;
    lf.underline = s.fontUnderLine != 0;
    lf.strikeOut = s.fontStrikeThru != 0;
    return Font(lf);
}

void CZbFlowCtrl::paintObject(int i, const Segment& s, Dc& target, bool offscreen, const Rect& clip)
{
    const Rect absolute = m_table.absoluteRect(i);
    if (!absolute.intersects(clip)) return;
    Rect r = absolute;

    // Off-screen: the object is composed in a bitmap and copied in one transfer. The bitmap covers
    // the part of the object inside the clip (an object may be far larger than any window), and is
    // seeded with what lies under it, so that a transparent face shows the chart as it does when
    // drawn directly.
    const Rect shown = absolute.intersected(clip);
    Dc memory = Dc::createCompatible(&target);
    Bitmap buffer;
    std::optional<SelectGuard<Bitmap>> keepBitmap;
    Dc* dc = &target;
    if (offscreen) {
        buffer = Bitmap(shown.width(), shown.height());
        keepBitmap.emplace(memory.select(buffer));
        if (!target.recorder()) memory.bitBlt(0, 0, shown.width(), shown.height(), target, shown.left, shown.top, SRCCOPY);
        r = absolute.offset(-shown.left, -shown.top);
        dc = &memory;
    }

    rt::Frame3D f;
    f.bevelSize = s.bevelSize;
    f.borderWidth = s.borderStyle != 0 ? 1 : 0;
    f.borderStyle = s.borderStyle;
    f.bevelStyle = s.bevelStyle;
    f.innerCode = s.bevelStyle == 0 ? 3 : 0;
    f.fill = s.transparent == 0;
    f.shadowColor = s.shadowColor;
    f.lightColor = s.lightColor;
    f.fillColor = s.fillColor;
    // Segments are bordered in the control's border colour.
    f.borderColor = m_colors[kBorder];
    f.autoSize = false;
    f.wallpaper = s.wallPaper;
    f.innerFace = true;
    r = rt::drawFrame3D(*dc, r, f);

    // Picture 1.
    if (s.picture1 && !r.isEmpty()) {
        const std::int16_t type = s.picture1->pictureType();
        const COLORREF fill = translateColor(s.fillColor);
        if (type == com::PICTYPE_METAFILE) {
            const Picture picture = com::pictureOf(s.picture1.get());
            const MetaProc proc = ownExport<MetaProc>("ZbEnumMetaProc");
            // The played copy has the content's size; a face beyond any screen is left without it.
            const long long area = static_cast<long long>(r.width()) * r.height();
            if (const Metafile* mf = picture.metafile(); mf && proc && area <= kMaxPlayedPixels) {
                const Brush brush(fill);
                Bitmap played(r.width(), r.height());
                {
                    Dc playDc = Dc::createCompatible(dc);
                    auto keepPlayed = playDc.select(played);
                    playDc.fillRect(Rect{0, 0, r.width(), r.height()}, brush);
                    playDc.setBkColor(fill);
                    playDc.setTextColor(translateColor(s.textColor));
                    playDc.setMapMode(MM_ANISOTROPIC);
                    // The records usually set the window themselves; the placeable bounds stand in
                    // when they do not.
                    const PlaceableHeader bounds = mf->placeableOrDefault();
                    if (!bounds.bounds.isEmpty()) {
                        playDc.setWindowOrg(bounds.bounds.left, bounds.bounds.top);
                        playDc.setWindowExt(bounds.bounds.width(), bounds.bounds.height());
                    }
                    playDc.setViewportExt(r.width() - 1, r.height() - 1);
                    mf->enumerate(playDc, [proc](Dc& d, HandleTable& table, const MetaRecord& record, int objects) {
                        return proc(&d, &table, &record, objects, 0);
                    });
                }
                rt::WallpaperOptions options;
                options.mode = s.wallPaper;
                options.background = brush;
                // The routine takes its face inclusive; the content rectangle ends one pixel before.
                rt::drawWallpaper(*dc, Rect{r.left, r.top, r.right - 1, r.bottom - 1}, played, options);
            }
        } else if (type == com::PICTYPE_BITMAP || type == com::PICTYPE_ICON) {
            rt::CKvPictureHolder holder;
            holder.setPicture(s.picture1);
            holder.Render(*dc, r, s.wallPaper, rt::kAlignLeft, rt::kAlignTop, fill, SRCCOPY, &r);
        }
    }

    // Caption.
    if (!m_captionFont.isNull()) {
        const int b = s.bevelSize;
        Point corners[2] = {Point{r.left + b, r.top + b}, Point{r.right - b - 2, r.bottom - b - 2}};
        dc->lpToDp(corners);
        const int saved = dc->saveDC();
        dc->setMapMode(MM_TEXT);
        dc->setWindowOrg(0, 0);
        dc->setViewportOrg(0, 0);
        {
            const Font font = segmentFont(s, *dc);
            auto keepFont = dc->select(font);
            dc->setTextColor(translateColor(s.textColor));
            dc->setBkMode(TRANSPARENT);
            if (!s.caption.empty()) {
                Rect text{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
                UINT format = s.multiline ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
                if (s.alignment == 1) format |= DT_RIGHT;
                if (s.alignment == 2) format |= DT_CENTER;
                rt::drawText3D(*dc, s.caption, text, format, s.fontStyle, rt::Text3DColors{s.textColor, s.lightColor, s.shadowColor});
            }
        }
        dc->restoreDC(saved);
    }

    if (offscreen) {
        target.bitBlt(shown.left, shown.top, shown.width(), shown.height(), memory, 0, 0, SRCCOPY);
    }
}

void CZbFlowCtrl::paintConnectionPoint(Rect r, const Segment& s, Dc& dc, const Rect& clip)
{
    if (!r.intersects(clip)) return;
    const COLORREF colour = translateColor(s.textColor);
    const Brush brush(colour);
    const Pen pen(PS_SOLID, s.lineWidth, colour);
    auto keepPen = dc.select(pen);
    auto keepBrush = dc.select(brush);
    const Point c = centreOf(r);
    switch (s.connectionStyle) {
    case 1: dot(dc, c); break;
    case 2: ellipseOutline(dc, r); break;
    case 3: dc.fillRect(concentric(dc, r), brush); break;
    case 4:
        dot(dc, c);
        if (r.width() % 2 == 0) r.right += 1;
        if (r.height() % 2 == 0) r.bottom += 1;
        ellipseOutline(dc, r);
        break;
    case 5: concentric(dc, r); break;
    case 6: dc.frameRect(r, brush); break;
    case 7:
        dc.fillRect(r, brush);
        dc.frameRect(r, brush);
        break;
    default: break;
    }
}

void CZbFlowCtrl::paintLine(const Segment& s, Dc& dc)
{
    const Pen pen(s.lineStyle, s.lineWidth, translateColor(s.textColor));
    const Brush brush(translateColor(s.fillColor));
    auto keepPen = dc.select(pen);
    auto keepBrush = dc.select(brush);
    // Ends that name no segment draw nothing (a stored reference may be anything).
    if (!m_table.valid(s.lineConnection1) || !m_table.valid(s.lineConnection2)) return;
    const Point p0 = m_table.lineAnchor(s.lineConnection1);
    const Point p1 = m_table.lineAnchor(s.lineConnection2);
    if (s.lineStyle < PS_NULL) {
        dc.moveTo(p0.x, p0.y);
        dc.lineTo(p1.x, p1.y);
    }
    auto head = [&](int style, Point at, Point from) {
        Arrowhead a;
        if (!arrowhead(style, at, from, a)) return;
        if (a.filled) {
            const Point points[3] = {a.tip, a.wing1, a.wing2};
            dc.polygon(points);
        } else {
            dc.moveTo(a.tip.x, a.tip.y);
            dc.lineTo(a.wing1.x, a.wing1.y);
            dc.moveTo(a.tip.x, a.tip.y);
            dc.lineTo(a.wing2.x, a.wing2.y);
        }
    };
    head(s.lineConnection1Style, p0, p1);
    head(s.lineConnection2Style, p1, p0);
}

} // namespace zbflow
