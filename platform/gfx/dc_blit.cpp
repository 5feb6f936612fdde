// Blits: pattern blits, bitBlt and stretchBlt with all 256 ternary raster operations, monochrome
// and colour conversion, stretching modes, and the device-independent bitmap transfers.

#include "platform/gfx/dc.h"

#include "platform/gfx/dc_painter.h"
#include "platform/gfx/metarecords.h"

#include <cstring>

namespace plat {

// Source pixels already converted to the destination's format, plus where they lie.
struct DcBlitter {
    // Copies the source rectangle (surface coordinates, in order) into a new surface converted for
    // the destination: monochrome -> colour takes the destination's text colour for black and its
    // background colour for white; colour -> monochrome makes the source's background colour white
    // and everything else black.
    static Surface convertSource(const Dc& dst, const Dc* srcDc, const Surface& src, const Rect& srcRect)
    {
        Surface out(srcRect.width(), srcRect.height());
        // A missing source context is treated as a colour source.
        const bool srcMono = srcDc && srcDc->monoTarget();
        const bool dstMono = dst.monoTarget();
        const Pixel fg = dst.mapColor(dst.m_state.textColor), bg = dst.mapColor(dst.m_state.bkColor);
        // Only the low 24 bits of the source's background colour are compared. Without a source
        // context, white counts as the background.
        const Pixel srcBk = srcDc ? (toPixel(srcDc->m_state.bkColor & 0xFFFFFF)) : 0xFFFFFF;
        for (int y = 0; y < out.height(); ++y) {
            const int sy = srcRect.top + y;
            Pixel* o = out.row(y);
            for (int x = 0; x < out.width(); ++x) {
                const int sx = srcRect.left + x;
                // Pixels of the rectangle that lie off the source surface become 0.
                if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) {
                    o[x] = 0;
                    continue;
                }
                Pixel p = src.row(sy)[sx] & raster::kRgbMask;
                // A monochrome source's white pixels (non-zero) take the background colour and its
                // black pixels take the text colour.
                if (srcMono && !dstMono) p = p ? bg : fg;
                else if (!srcMono && dstMono) p = p == srcBk ? 0xFFFFFF : 0;
                o[x] = p;
            }
        }
        return out;
    }

    // Resamples a source of sw × sh pixels, read through `sample(x, y)` (already converted; false
    // for pixels off the source surface), onto a destination of |w| × |h| pixels, producing only
    // the destination pixels inside `window` (destination-relative). Negative sizes mirror. When
    // shrinking, the stretch mode decides how the dropped pixels combine; blocks larger than 8×8
    // are sampled on an 8×8 grid so a forged size cannot make one pixel cost millions of reads.
    template <class Sample>
    static Surface stretch(Sample&& sample, int sw, int sh, int w, int h, const Rect& window, int mode)
    {
        Surface out(window.width(), window.height());
        const int aw = std::abs(w), ah = std::abs(h);
        // With an empty source or destination, the window-sized surface is returned without any
        // resampling.
        if (sw <= 0 || sh <= 0 || aw == 0 || ah == 0) return out;
        // Gives the source span [a, b) for destination index i, at least one pixel wide. For 10
        // source pixels onto 4, the spans are 0–2, 2–5, 5–7 and 7–10; mirrored, index 0 takes
        // 8–10. For 4 onto 10, index 0 takes 0–1.
        auto range = [](int i, int n, int s, bool flip) {
            long long a = static_cast<long long>(i) * s / n;
            long long b = (static_cast<long long>(i) + 1) * s / n;
            if (b <= a) b = a + 1;
            if (flip) return std::pair<int, int>{static_cast<int>(s - b), static_cast<int>(s - a)};
            return std::pair<int, int>{static_cast<int>(a), static_cast<int>(b)};
        };
        for (int y = window.top; y < window.bottom; ++y) {
            const auto [y0, y1] = range(y, ah, sh, h < 0);
            Pixel* o = out.row(y - window.top);
            for (int x = window.left; x < window.right; ++x) {
                const auto [x0, x1] = range(x, aw, sw, w < 0);
                Pixel& dst = o[x - window.left];
                // A single pixel stands for the whole block: its middle, counted from the far end
                // when mirrored. The span 0–2 picks 0, or 1 when mirrored.
                if (mode == COLORONCOLOR || (x1 - x0 == 1 && y1 - y0 == 1)) {
                    const int cx = w < 0 ? x1 - 1 - (x1 - x0 - 1) / 2 : x0 + (x1 - x0 - 1) / 2;
                    const int cy = h < 0 ? y1 - 1 - (y1 - y0 - 1) / 2 : y0 + (y1 - y0 - 1) / 2;
                    Pixel p = 0;
                    sample(cx, cy, p);
                    dst = p;
                    continue;
                }
                // A block 20 columns wide reads every 2nd column and one 100 wide every 12th,
                // about 8 samples a side.
                const int stepX = std::max(1, (x1 - x0) / 8), stepY = std::max(1, (y1 - y0) / 8);
                unsigned long r = 0, g = 0, b = 0, n = 0;
                // BLACKONWHITE starts from all bits set and ANDs, so any black bit survives. Every
                // mode other than HALFTONE and BLACKONWHITE takes the OR branch from 0.
                Pixel acc = mode == BLACKONWHITE ? raster::kRgbMask : 0;
                for (int sy = y0; sy < y1; sy += stepY)
                    for (int sx = x0; sx < x1; sx += stepX) {
                        Pixel p = 0;
                        sample(sx, sy, p);
                        if (mode == HALFTONE) {
                            r += (p >> 16) & 0xFF;
                            g += (p >> 8) & 0xFF;
                            b += p & 0xFF;
                            ++n;
                        } else if (mode == BLACKONWHITE) {
                            acc &= p; // keeps black
                        } else {
                            acc |= p; // WHITEONBLACK keeps white
                        }
                    }
                // HALFTONE averages each channel; n is at least 1 because both spans hold at least
                // one pixel.
                dst = mode == HALFTONE ? static_cast<Pixel>(((r / n) << 16) | ((g / n) << 8) | (b / n)) : acc;
            }
        }
        return out;
    }

    // Conversion of one source pixel for the destination (see convertSource).
    struct Converter {
        bool srcMono, dstMono;
        Pixel fg, bg, srcBk;
        Pixel operator()(Pixel p) const
        {
            p &= raster::kRgbMask;
            if (srcMono && !dstMono) return p ? bg : fg;
            if (!srcMono && dstMono) return p == srcBk ? 0xFFFFFF : 0;
            return p;
        }
    };
    // Conversion works pixel by pixel with the same rules as convertSource, for use inside
    // stretch's sampler. A null source context counts as colour with a white background.
    static Converter converter(const Dc& dst, const Dc* srcDc)
    {
        return {srcDc && srcDc->monoTarget(), dst.monoTarget(), dst.mapColor(dst.m_state.textColor),
                dst.mapColor(dst.m_state.bkColor), srcDc ? toPixel(srcDc->m_state.bkColor & 0xFFFFFF) : 0xFFFFFFu};
    }

    // The visible part of a destination rectangle, relative to it.
    static Rect visibleWindow(const Dc& dst, const Rect& dn)
    {
        // For example, dn {100,50,200,150} with clip bounds {0,0,150,100} gives {100,50,150,100},
        // then {0,0,50,50} relative to dn.
        return dn.intersected(dst.m_effClip.bounds()).offset(-dn.left, -dn.top);
    }

    // Combines an image (or nothing, for pattern-only operations) placed with its top-left at
    // `at` in surface coordinates with the destination, clipped.
    static void apply(Dc& dst, const Surface* image, const Rect& area, DWORD rop)
    {
        DcPainter painter(dst);
        // A context that cannot draw, or an empty area, leaves the surface untouched.
        if (!painter.canDraw() || area.isEmpty()) return;
        const BYTE code = rop3Index(rop);
        const bool usesPattern = raster::rop3UsesPattern(code);
        DcPainter::RealBrush brush;
        Pixel solid = 0;
        if (usesPattern) {
            brush = painter.realize(dst.m_state.brush);
            if (brush.null) {
                // A null brush paints nothing as a pattern: treat it as an all-zero pattern.
                brush.solid = true;
                brush.color = 0;
            }
            // A solid brush acts as a one-pixel pattern with period 1.
            solid = brush.color;
        }
        Surface& s = painter.surface();
        // Each clip rectangle is painted separately, intersected with the area; the image must
        // cover the whole area, since rows are indexed from its top-left.
        for (const Rect& c : dst.m_effClip.rects()) {
            const Rect v = c.intersected(area);
            if (v.isEmpty()) continue;
            for (int y = v.top; y < v.bottom; ++y) {
                Pixel* d = s.row(y) + v.left;
                const Pixel* src = image ? image->row(y - area.top) + (v.left - area.left) : nullptr;
                const Pixel* pat = nullptr;
                int period = 1, phase = 0;
                if (usesPattern) {
                    if (brush.solid) {
                        pat = &solid;
                    } else {
                        // Pattern row and phase are taken relative to the brush origin and kept
                        // non-negative. With height 8, origin.y 3 and y 1, (1 - 3) % 8 = -2, then
                        // +8 gives row 6.
                        const int py = static_cast<int>(((static_cast<long long>(y) - brush.origin.y) % brush.height + brush.height) % brush.height);
                        pat = brush.pattern.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(brush.width);
                        period = brush.width;
                        phase = static_cast<int>(((static_cast<long long>(v.left) - brush.origin.x) % brush.width + brush.width) % brush.width);
                    }
                }
                raster::blitRowRop3(d, src, v.width(), pat, period, phase, code);
            }
        }
    }

    static Rect surfaceRect(const Dc& dc, int x, int y, int w, int h)
    {
        // A negative size mirrors; as on the platform, the start coordinate stays inside the
        // rectangle then, so (x, w) = (9, -10) covers 0..9.
        Point a = dc.toSurface({x, y}), b = dc.toSurface({x + w, y + h});
        if (b.x < a.x) { ++a.x; ++b.x; }
        if (b.y < a.y) { ++a.y; ++b.y; }
        return {a.x, a.y, b.x, b.y}; // may be reversed: the sign carries mirroring
    }
};

// On a recording context the call becomes one META_PATBLT record with its parameter words in
// record order: the raster operation's low and high words first, then height, width, y and x, all
// in logical units.
BOOL Dc::patBlt(int x, int y, int width, int height, DWORD rop)
{
    if (m_recorder) {
        const WORD p[6] = {LOWORD(rop), HIWORD(rop), static_cast<WORD>(height), static_cast<WORD>(width), static_cast<WORD>(y), static_cast<WORD>(x)};
        m_recorder->record(META_PATBLT, p);
        return 1;
    }
    // Pattern-only blits have no source to read, so an operation that uses the source is refused
    // here with 0.
    if (raster::rop3UsesSource(rop3Index(rop))) return 0;
    // A pattern has no orientation, so the mirrored rectangle is normalized before painting.
    DcBlitter::apply(*this, nullptr, DcBlitter::surfaceRect(*this, x, y, width, height).normalized(), rop);
    return 1;
}

BOOL Dc::bitBlt(int x, int y, int width, int height, const Dc* src, int xSrc, int ySrc, DWORD rop)
{
    const BYTE code = rop3Index(rop);
    // Operations that never read the source go through patBlt, so they need no source context at
    // all.
    if (!raster::rop3UsesSource(code)) return patBlt(x, y, width, height, rop);
    // The source must draw into a surface; a null source or a recording source yields 0.
    if (!src || !src->m_surface) return 0;
    const Rect d = DcBlitter::surfaceRect(*this, x, y, width, height);
    const Rect sr = DcBlitter::surfaceRect(*src, xSrc, ySrc, width, height);
    // The two rectangles differ when the two contexts map the same logical size differently, or
    // mirror it differently. Those cases, and every recording context, go through stretchBlt.
    if (d.width() != sr.width() || d.height() != sr.height() || m_recorder)
        return stretchBlt(x, y, width, height, *src, xSrc, ySrc, width, height, rop);
    const Rect dn = d.normalized(), sn = sr.normalized();
    // An empty destination still counts as success.
    if (dn.isEmpty()) return 1;
    DcPainter painter(*this);
    if (!painter.canDraw()) return 1;
    // Only the part whose source lies on the source surface is drawn.
    const Rect valid = dn.intersected(src->m_surface->bounds().offset(dn.left - sn.left, dn.top - sn.top));
    if (valid.isEmpty()) return 1;
    // Conversion is needed when exactly one of the two sides draws into a monochrome bitmap.
    const bool convert = src->monoTarget() != monoTarget();
    // When both contexts share one surface, the code below takes the copying path, so reads never
    // see pixels this blit has already written.
    const bool sameSurface = src->m_surface == m_surface;
    if (!convert && !sameSurface) {
        // Straight from the source rows, no copy.
        const BYTE c = code;
        const bool usesPattern = raster::rop3UsesPattern(c);
        if (!usesPattern) {
            for (const Rect& clip : m_effClip.rects()) {
                const Rect v = clip.intersected(valid);
                if (v.isEmpty()) continue;
                const int sx = v.left - dn.left + sn.left;
                // The single-run case needs the clipped area to start at column 0 and to span the
                // full width of both surfaces, with the source column also at 0.
                if (v.left == 0 && v.width() == m_surface->width() && sx == 0 && v.width() == src->m_surface->width()) {
                    // Whole rows on both sides: one run of memory.
                    raster::blitRowRop3(m_surface->row(v.top), src->m_surface->row(v.top - dn.top + sn.top), v.width() * v.height(),
                                        nullptr, 1, 0, c);
                    continue;
                }
                for (int yy = v.top; yy < v.bottom; ++yy) {
                    const Pixel* s = src->m_surface->row(yy - dn.top + sn.top) + (v.left - dn.left + sn.left);
                    raster::blitRowRop3(m_surface->row(yy) + v.left, s, v.width(), nullptr, 1, 0, c);
                }
            }
            return 1;
        }
    }
    // The drawable part is mapped back to source coordinates, and convertSource copies it. The
    // copy happens even when no conversion is needed, which covers shared surfaces and pattern
    // operations.
    const Rect srcValid = valid.offset(sn.left - dn.left, sn.top - dn.top);
    const Surface image = DcBlitter::convertSource(*this, src, *src->m_surface, srcValid);
    DcBlitter::apply(*this, &image, valid, rop);
    return 1;
}

BOOL Dc::stretchBlt(int x, int y, int width, int height, const Dc& src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop)
{
    const BYTE code = rop3Index(rop);
    if (!raster::rop3UsesSource(code)) return patBlt(x, y, width, height, rop);
    if (!src.m_surface) return 0;
    Rect sr = DcBlitter::surfaceRect(src, xSrc, ySrc, wSrc, hSrc);
    // The sign of the source rectangle records mirroring from the source side before it is
    // normalized away.
    const bool flipSrcX = sr.width() < 0, flipSrcY = sr.height() < 0;
    sr = sr.normalized();
    if (m_recorder) {
        // A recording context converts at most 2^24 (16,777,216) source pixels; above that the
        // call fails with 0.
        if (static_cast<long long>(sr.width()) * sr.height() > (1LL << 24)) return 0;
        const Surface image = DcBlitter::convertSource(*this, &src, *src.m_surface, sr);
        // The recorded image is already in normal order, so source mirroring moves onto the sign
        // of the recorded destination rectangle.
        const int w = flipSrcX ? -width : width, h = flipSrcY ? -height : height;
        m_recorder->stretchBlt(Rect{x, y, x + w, y + h}, &image, Rect{0, 0, image.width(), image.height()}, rop);
        return 1;
    }
    Rect d = DcBlitter::surfaceRect(*this, x, y, width, height);
    int w = d.width(), h = d.height();
    // Source and destination mirroring cancel out: a destination width of -10 with a mirrored
    // source gives w = 10.
    if (flipSrcX) w = -w;
    if (flipSrcY) h = -h;
    const Rect dn = d.normalized();
    if (dn.isEmpty() || sr.isEmpty()) return 1;
    // Only the destination pixels inside the effective clip's bounds are resampled.
    const Rect window = DcBlitter::visibleWindow(*this, dn);
    if (window.isEmpty()) return 1;
    const auto conv = DcBlitter::converter(*this, &src);
    const Surface& ss = *src.m_surface;
    // The sampler reads source pixels relative to the normalized source rectangle and converts
    // each one for this destination. Pixels off the surface leave p at 0.
    auto sample = [&](int sx, int sy, Pixel& p) {
        const int ax = sr.left + sx, ay = sr.top + sy;
        if (ax < 0 || ay < 0 || ax >= ss.width() || ay >= ss.height()) return false;
        p = conv(ss.row(ay)[ax]);
        return true;
    };
    // A copy first when reading and writing one surface, so overlapping areas read old pixels.
    const Surface image = DcBlitter::stretch(sample, sr.width(), sr.height(), w, h, window, m_state.stretchMode);
    // The window is destination-relative, so it is moved back by dn's top-left corner into surface
    // coordinates.
    DcBlitter::apply(*this, &image, window.offset(dn.left, dn.top), rop);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Device-independent bitmaps
// ---------------------------------------------------------------------------------------------

namespace {

// A colour table as RGB values: DIB_PAL_COLORS tables hold 16-bit indexes into the selected palette
// (stored in the first two bytes of each entry).
std::vector<RgbQuad> resolveColors(const BitmapInfo& info, UINT usage, const Palette& palette)
{
    // Any usage other than DIB_PAL_COLORS returns the table unchanged.
    if (usage != DIB_PAL_COLORS) return info.bmiColors;
    const auto entries = palette.entries();
    std::vector<RgbQuad> out;
    for (const RgbQuad& q : info.bmiColors) {
        // The palette index is the entry's blue byte as the low byte and its green byte as the
        // high byte.
        const unsigned idx = q.rgbBlue | (q.rgbGreen << 8);
        // An index past the palette still adds an entry (all zero), so the table keeps its length
        // and later indexes stay aligned.
        if (idx < entries.size()) out.push_back({entries[idx].peBlue, entries[idx].peGreen, entries[idx].peRed, 0});
        else out.push_back({});
    }
    return out;
}

} // namespace

int Dc::getDIBits(const Bitmap& bitmap, UINT start, UINT lines, std::span<BYTE> bits, BitmapInfo& info, UINT) const
{
    if (bitmap.isNull()) return 0;
    BitmapInfoHeader& h = info.bmiHeader;
    const int height = bitmap.height();
    // A zero bit count from the caller means the bitmap's own depth is used.
    if (h.biBitCount == 0) h.biBitCount = static_cast<WORD>(bitmap.bitCount());
    if (h.biHeight == 0) h.biHeight = height;
    // Only the sign of the caller's height counts: negative asks for top-down rows. The magnitude
    // is then set to the bitmap's height.
    const bool topDown = h.biHeight < 0;
    h.biSize = 40;
    h.biWidth = bitmap.width();
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    if (h.biCompression != BI_RGB) h.biCompression = BI_RGB;
    // The adjusted header is refused, returning 0, whenever dibValidate reports anything.
    if (!dibValidate(h).empty()) return 0;
    h.biSizeImage = static_cast<DWORD>(dibImageSize(h));
    if (h.biBitCount <= 8) {
        // A DIB section of the same depth supplies its own colour table; otherwise the default
        // table for that bit count is used.
        if (bitmap.isDibSection() && bitmap.bitCount() == h.biBitCount && !bitmap.colorTable().empty()) info.bmiColors = bitmap.colorTable();
        else info.bmiColors = dibDefaultColors(h.biBitCount);
        h.biClrUsed = 0;
    } else {
        info.bmiColors.clear();
        h.biClrUsed = 0;
    }
    // A header query returns the bitmap height without copying any lines.
    if (bits.empty()) return height;
    if (start >= static_cast<UINT>(height)) return 0;
    const std::size_t stride = dibStride(h.biWidth, h.biBitCount);
    std::size_t n = std::min<std::size_t>(lines, static_cast<std::size_t>(height) - start);
    n = std::min(n, bits.size() / stride);
    const Surface& s = bitmap.surface();
    for (std::size_t i = 0; i < n; ++i) {
        const int scan = static_cast<int>(start + i);
        // Bottom-up scan 0 is the bitmap's last row: with height 100, scan 0 reads y = 99.
        const int y = topDown ? scan : height - 1 - scan;
        dibEncodeRow(s.row(y), h.biWidth, h.biBitCount, info.bmiColors, bits.data() + i * stride);
    }
    return static_cast<int>(n);
}

int Dc::setDIBits(Bitmap& bitmap, UINT start, UINT lines, std::span<const BYTE> bits, const BitmapInfo& info, UINT usage)
{
    if (bitmap.isNull() || !dibValidate(info.bmiHeader).empty()) return 0;
    BitmapInfo resolved = info;
    resolved.bmiColors = resolveColors(info, usage, m_state.palette);
    const BitmapInfoHeader& h = info.bmiHeader;
    // A DIB of 8 bits or fewer cannot be decoded without a colour table.
    if (h.biBitCount <= 8 && resolved.bmiColors.empty()) return 0;
    const int dibHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const bool topDown = h.biHeight < 0;
    if (start >= static_cast<UINT>(dibHeight)) return 0;
    const std::size_t stride = dibStride(h.biWidth, h.biBitCount);
    std::size_t n = std::min<std::size_t>(lines, static_cast<std::size_t>(dibHeight) - start);
    // Unlike getDIBits, a buffer too short for all n lines fails the whole call instead of being
    // clamped.
    if (bits.size() / stride < n) return 0;
    Surface& s = bitmap.surface();
    std::vector<Pixel> row(static_cast<std::size_t>(h.biWidth));
    // The row buffer holds a full DIB row, but only the columns both the DIB and the bitmap have
    // are written.
    const int w = std::min(h.biWidth, s.width());
    for (std::size_t i = 0; i < n; ++i) {
        const int scan = static_cast<int>(start + i);
        const int y = topDown ? scan : dibHeight - 1 - scan;
        // Scan lines that fall outside the bitmap are skipped but still counted in the result.
        if (y < 0 || y >= s.height()) continue;
        dibDecodeRow(resolved, bits.data() + i * stride, row.data());
        Pixel* out = s.row(y);
        for (int x = 0; x < w; ++x) {
            Pixel p = row[static_cast<std::size_t>(x)] & raster::kRgbMask;
            if (bitmap.isMonochrome()) {
                // The weights 30, 59 and 11 sum to 100, so the threshold 12800 means a luminance
                // of 128. A grey of 128 becomes white and 127 becomes black.
                const int lum = static_cast<int>(((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11);
                p = lum >= 12800 ? 0xFFFFFF : 0;
            }
            out[x] = p;
        }
    }
    return static_cast<int>(n);
}

int Dc::stretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int wSrc, int hSrc,
                      std::span<const BYTE> bits, const BitmapInfo& info, UINT usage, DWORD rop)
{
    BitmapInfo resolved = info;
    resolved.bmiColors = resolveColors(info, usage, m_state.palette);
    Surface whole;
    // Decoding fails, returning 0, when dibDecode reports anything.
    if (!dibDecode(resolved, bits, whole).empty()) return 0;
    const int dibHeight = whole.height();
    const bool topDown = info.bmiHeader.biHeight < 0;
    // Source rectangle in top-down picture coordinates; the sign of the sizes carries mirroring.
    const int top = topDown ? ySrc : dibHeight - (ySrc + hSrc);
    Rect sr{xSrc, top, xSrc + wSrc, top + hSrc};
    const bool flipX = wSrc < 0, flipY = hSrc < 0;
    sr = sr.normalized();
    auto sample = [&](int sx, int sy, Pixel& p) {
        const int ax = sr.left + sx, ay = sr.top + sy;
        // Sampling is bounded by the decoded picture, so a source rectangle partly off it reads 0
        // there.
        if (ax < 0 || ay < 0 || ax >= whole.width() || ay >= dibHeight) return false;
        p = whole.row(ay)[ax] & raster::kRgbMask;
        return true;
    };
    if (m_recorder) {
        // The recorder gets the whole picture and the source rectangle on it.
        const int w = flipX ? -width : width, h = flipY ? -height : height;
        m_recorder->stretchBlt(Rect{x, y, x + w, y + h}, &whole, sr, rop);
        // Recording, like drawing, reports the DIB's full height rather than the number of lines
        // drawn.
        return dibHeight;
    }
    const Rect d = DcBlitter::surfaceRect(*this, x, y, width, height);
    int w = d.width(), h = d.height();
    if (flipX) w = -w;
    if (flipY) h = -h;
    const Rect dn = d.normalized();
    // Nothing to draw is still a success and reports the full height.
    if (dn.isEmpty() || sr.isEmpty()) return dibHeight;
    const Rect window = DcBlitter::visibleWindow(*this, dn);
    if (window.isEmpty()) return dibHeight;
    Surface image = DcBlitter::stretch(sample, sr.width(), sr.height(), w, h, window, m_state.stretchMode);
    if (monoTarget())
        for (Pixel& p : image.pixels()) p = mapColor(fromPixel(p));
    DcBlitter::apply(*this, &image, window.offset(dn.left, dn.top), rop);
    return dibHeight;
}

} // namespace plat
