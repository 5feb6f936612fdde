// Pictures: loading by signature, himetric sizes, rendering and persistence.

#include "platform/gfx/picture.h"
#include "platform/gfx/image_bmp.h"
#include "platform/gfx/image_ico.h"
#include "platform/gfx/image_png.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace plat {

namespace {

constexpr int kScreenDpi = 96;
constexpr int kHimetricPerInch = 2540;

// Rounds to nearest, with halves away from zero, using a 64-bit product; mulDiv(1000, 96, 2540) =
// (96000 + 1270) / 2540 = 38. A zero divisor gives 0.
int mulDiv(int a, int b, int c)
{
    if (c == 0) return 0;
    long long n = static_cast<long long>(a) * b;
    long long q = (n + (n >= 0 ? c / 2 : -c / 2)) / c;
    return static_cast<int>(q);
}

// Transparent pixels become black in the colour bitmap so that "AND with the mask, then XOR the
// colour" leaves the background exactly where the mask is white.
void prepareMasked(Bitmap& colour, Bitmap& mask, const DecodedImage& image)
{
    const Surface& s = image.surface;
    // The colour bitmap always has the image's size; a 1-bit mask is made only when the image has
    // a mask or alpha.
    colour = Bitmap(s.width(), s.height());
    Surface& c = colour.surface();
    const bool masked = !image.mask.empty() || image.hasAlpha;
    if (masked) mask = Bitmap::create(s.width(), s.height(), 1);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            Pixel p = s.pixel(x, y);
            bool clear = false;
            // The mask holds one byte per pixel in row-major order; nonzero means transparent.
            // Alpha below 128 is treated as transparent only when there is no mask.
            if (!image.mask.empty()) clear = image.mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width()) + static_cast<std::size_t>(x)] != 0;
            else if (image.hasAlpha) clear = (p >> 24) < 128;
            // An icon's colour under a set mask bit is XORed onto the background (an inverting
            // cursor pixel); an alpha image's hidden pixels must not tint it.
            if (clear && image.mask.empty()) p = 0;
            // Alpha is dropped from the colour bitmap. The mask is white where clear and black
            // where opaque, so ANDing with it keeps the background only in the clear pixels.
            c.setPixel(x, y, p & 0x00FFFFFF);
            if (masked) mask.surface().setPixel(x, y, clear ? 0xFFFFFF : 0x000000);
        }
    }
}

} // namespace

Picture Picture::make(std::shared_ptr<Data> data)
{
    Picture p;
    // The type is also kept outside the data, so uninitialized() can carry a type with no data.
    p.m_type = data->type;
    p.m_data = std::move(data);
    return p;
}

Picture Picture::uninitialized()
{
    Picture p;
    p.m_type = PICTYPE_UNINITIALIZED;
    return p;
}

Picture Picture::fromBitmap(const Bitmap& bitmap)
{
    // A null bitmap gives an empty Picture.
    if (bitmap.isNull()) return {};
    auto d = std::make_shared<Data>();
    d->type = PICTYPE_BITMAP;
    d->bitmap = Bitmap(bitmap.width(), bitmap.height());
    d->bitmap.surface() = bitmap.surface();
    d->image.surface = bitmap.surface();
    d->image.bitsPerPixel = bitmap.bitCount();
    return make(std::move(d));
}

Picture Picture::fromImage(DecodedImage image, bool icon)
{
    if (image.surface.isNull()) return {};
    auto d = std::make_shared<Data>();
    d->type = icon ? PICTYPE_ICON : PICTYPE_BITMAP;
    // prepareMasked must read the image before it is moved into d->image.
    prepareMasked(d->bitmap, d->mask, image);
    d->image = std::move(image);
    return make(std::move(d));
}

Picture Picture::fromMetafile(Metafile metafile)
{
    if (metafile.isNull()) return {};
    auto d = std::make_shared<Data>();
    d->type = PICTYPE_METAFILE;
    d->metafile = std::move(metafile);
    return make(std::move(d));
}

Picture Picture::load(std::span<const std::uint8_t> bytes)
{
    // A persistence header ("lt", two zero bytes, then the length of what follows) may precede the file.
    if (bytes.size() >= 8 && bytes[0] == 'l' && bytes[1] == 't' && bytes[2] == 0 && bytes[3] == 0) {
        // The length is stored little-endian.
        std::uint32_t n = static_cast<std::uint32_t>(bytes[4]) | (static_cast<std::uint32_t>(bytes[5]) << 8) |
                          (static_cast<std::uint32_t>(bytes[6]) << 16) | (static_cast<std::uint32_t>(bytes[7]) << 24);
        // The check compares against the bytes after the header; since size is at least 8 here,
        // the subtraction cannot wrap.
        if (n > bytes.size() - 8) throw ImageError("picture: persistence header claims more bytes than there are");
        // Anything past the stated length is ignored.
        bytes = bytes.subspan(8, n);
    }
    // Nothing left after the header gives an empty picture, not an error.
    if (bytes.empty()) return {};
    Picture p;
    switch (detectImageFormat(bytes)) {
    case ImageFormat::Bmp: p = fromImage(decodeBmp(bytes), false); break;
    case ImageFormat::Png: p = fromImage(decodePng(bytes), false); break;
    case ImageFormat::Ico:
    case ImageFormat::Cur: p = fromImage(decodeIco(bytes), true); break;
    case ImageFormat::Wmf:
        try {
            p = fromMetafile(Metafile::fromBytes(bytes));
        } catch (const MetafileError& e) {
            throw ImageError(std::string("WMF: ") + e.what());
        }
        break;
    case ImageFormat::Unknown: throw ImageError("picture: not a BMP, ICO, PNG or WMF file");
    }
    // A decoder result with no pixels leaves p empty, which is reported as an error.
    if (!p.m_data) throw ImageError("picture: the file holds no picture");
    // The bytes as loaded (without the header) are kept so save() can write them back unchanged.
    std::const_pointer_cast<Data>(p.m_data)->source.assign(bytes.begin(), bytes.end());
    return p;
}

Picture Picture::loadFile(const std::string& path)
{
    // Larger than any picture the size limits allow: refused before it is read into memory.
    constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;
    std::error_code ec;
    // The size is checked before anything is read into memory.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw ImageError("picture: cannot open " + path);
    if (size > kMaxFileBytes) throw ImageError("picture: " + path + " is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ImageError("picture: cannot open " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return load(bytes);
}

std::vector<std::uint8_t> Picture::save() const
{
    if (!m_data) return {};
    // Loaded pictures give back their source bytes; only pictures built in memory are encoded.
    if (!m_data->source.empty()) return m_data->source;
    switch (m_data->type) {
    // Bitmaps are encoded as 24-bit BMP, so any alpha channel is not written.
    case PICTYPE_BITMAP: return encodeBmp(m_data->image.surface, {.bitsPerPixel = 24});
    case PICTYPE_ICON: return encodeIco(m_data->image);
    case PICTYPE_METAFILE: {
        Metafile copy = m_data->metafile;
        // The saved metafile always carries a placeable header, the default one if it had none.
        copy.setPlaceable(copy.placeableOrDefault());
        return copy.toBytes(true);
    }
    default: return {};
    }
}

Size Picture::pixelSize() const
{
    if (!m_data) return {};
    if (m_data->type == PICTYPE_METAFILE) {
        Size h = himetricSize();
        // Himetric is converted to pixels at 96 dpi: 2540 himetric makes 96 pixels.
        return {mulDiv(h.cx, kScreenDpi, kHimetricPerInch), mulDiv(h.cy, kScreenDpi, kHimetricPerInch)};
    }
    return m_data->image.surface.size();
}

Size Picture::himetricSize() const
{
    if (!m_data) return {};
    if (m_data->type == PICTYPE_METAFILE) {
        PlaceableHeader ph = m_data->metafile.placeableOrDefault();
        // An inch value of 0 is taken as 1440; bounds 1440 units wide then give 2540 himetric,
        // which is 96 pixels.
        int inch = ph.inch ? ph.inch : 1440;
        Rect b = ph.bounds.normalized();
        return {mulDiv(b.width(), kHimetricPerInch, inch), mulDiv(b.height(), kHimetricPerInch, inch)};
    }
    Size px = m_data->image.surface.size();
    return {mulDiv(px.cx, kHimetricPerInch, kScreenDpi), mulDiv(px.cy, kHimetricPerInch, kScreenDpi)};
}

const Bitmap& Picture::bitmap() const
{
    static const Bitmap none;
    // Metafile pictures and empty pictures give the static empty bitmap.
    return m_data && m_data->type != PICTYPE_METAFILE ? m_data->bitmap : none;
}

bool Picture::render(Dc& dc, const Rect& dest) const
{
    if (!m_data) return false;
    // The whole picture is the source: the metafile's bounds or the colour bitmap's bounds.
    if (m_data->type == PICTYPE_METAFILE) return renderUnits(dc, dest, m_data->metafile.placeableOrDefault().bounds);
    return renderUnits(dc, dest, m_data->bitmap.surface().bounds());
}

bool Picture::render(Dc& dc, const Rect& dest, const Rect& srcHimetric) const
{
    if (!m_data) return false;
    const Size hm = himetricSize();
    // With no usable size, the source rectangle is ignored and the whole picture drawn.
    if (hm.cx <= 0 || hm.cy <= 0) return render(dc, dest);
    Rect s = srcHimetric;
    // Bottom above top is taken as y-up himetric and flipped against the height; with hm.cy 1000,
    // top 1000 and bottom 0 become 0..1000.
    if (s.bottom < s.top) s = {s.left, hm.cy - s.top, s.right, hm.cy - s.bottom};
    s = s.normalized();
    Rect whole = m_data->type == PICTYPE_METAFILE ? m_data->metafile.placeableOrDefault().bounds : m_data->bitmap.surface().bounds();
    const int w = whole.width(), h = whole.height();
    // Himetric is scaled to picture units and offset by whole.left and whole.top; for example,
    // s.left 500 of hm.cx 1000 over width 64 gives 32.
    return renderUnits(dc, dest,
                       {whole.left + mulDiv(s.left, w, hm.cx), whole.top + mulDiv(s.top, h, hm.cy),
                        whole.left + mulDiv(s.right, w, hm.cx), whole.top + mulDiv(s.bottom, h, hm.cy)});
}

// Partial transparency: the destination's pixels are copied out, the picture is blended over them
// (nearest pixel when stretched) and the result copied back through the context, so clipping and
// mapping apply as for any blit.
bool Picture::blendOver(Dc& dc, const Rect& dest, const Rect& src) const
{
    const Point a = dc.lpToDp(dest.topLeft());
    const Point b = dc.lpToDp(dest.bottomRight());
    const Rect device = Rect{a.x, a.y, b.x, b.y}.normalized();
    const int w = device.width(), h = device.height();
    // Empty areas draw nothing and still count as success.
    if (w <= 0 || h <= 0 || src.isEmpty()) return true;
    try {
        // Areas over the image size limits return false, and renderUnits then uses the opaque or
        // mask path.
        checkImageSize(w, h, ImageLimits{});
    } catch (const ImageError&) {
        return false;
    }
    Bitmap back(w, h);
    Dc mem = Dc::createCompatible(&dc);
    auto sel = mem.select(back);
    // Destination pixels are copied into the device-sized buffer, so blending happens at device
    // resolution.
    if (!mem.stretchBlt(0, 0, w, h, dc, dest.left, dest.top, dest.width(), dest.height(), SRCCOPY)) return false;
    const Surface& pic = m_data->image.surface;
    Surface& out = back.surface();
    // Mirrored mappings give reversed device corners; the source is then sampled back to front.
    const bool flipX = b.x < a.x, flipY = b.y < a.y;
    for (int y = 0; y < h; ++y) {
        // Nearest-pixel sampling: with h 200 and a source height of 100, sy is src.top + y/2.
        const int sy = src.top + static_cast<int>(static_cast<long long>(flipY ? h - 1 - y : y) * src.height() / h);
        for (int x = 0; x < w; ++x) {
            const int sx = src.left + static_cast<int>(static_cast<long long>(flipX ? w - 1 - x : x) * src.width() / w);
            if (sx < 0 || sy < 0 || sx >= pic.width() || sy >= pic.height()) continue;
            const Pixel p = pic.pixel(sx, sy);
            const std::uint32_t alpha = p >> 24;
            // Fully transparent pixels leave the destination as it is.
            if (alpha == 0) continue;
            const Pixel d = out.pixel(x, y);
            auto mix = [&](int shift) {
                const std::uint32_t s = (p >> shift) & 0xFF, t = (d >> shift) & 0xFF;
                // A rounded blend per channel: with alpha 128, source 255 and destination 0,
                // (32640 + 127) / 255 gives 128.
                return ((s * alpha + t * (255 - alpha) + 127) / 255) << shift;
            };
            out.setPixel(x, y, mix(16) | mix(8) | mix(0));
        }
    }
    return dc.stretchBlt(dest.left, dest.top, dest.width(), dest.height(), mem, 0, 0, w, h, SRCCOPY) != 0;
}

bool Picture::renderUnits(Dc& dc, const Rect& dest, const Rect& src) const
{
    if (!m_data) return false;
    // Mapping mode, origins and colours changed below are undone by the matching restoreDC before
    // returning.
    const int saved = dc.saveDC();
    bool ok = true;
    if (m_data->type == PICTYPE_METAFILE) {
        // The metafile's own window (its bounds) maps onto the destination's device rectangle.
        const Point a = dc.lpToDp(dest.topLeft());
        const Point b = dc.lpToDp(dest.bottomRight());
        // Anisotropic mapping lets x and y scale independently to fit dest.
        dc.setMapMode(MM_ANISOTROPIC);
        // An empty source leaves the window settings as they were.
        if (!src.isEmpty()) {
            dc.setWindowOrg(src.left, src.top);
            dc.setWindowExt(src.width(), src.height());
        }
        dc.setViewportOrg(a.x, a.y);
        dc.setViewportExt(b.x - a.x, b.y - a.y);
        ok = m_data->metafile.play(dc) != 0;
    } else if (m_data->image.hasAlpha && dc.surface() && blendOver(dc, dest, src)) {
        // blended through the alpha channel
    } else {
        const Bitmap& colour = m_data->bitmap;
        Dc mem = Dc::createCompatible(&dc);
        // COLORONCOLOR drops rows and columns when shrinking rather than combining them.
        dc.setStretchBltMode(COLORONCOLOR);
        const int sx = src.left, sy = src.top, w = src.width(), h = src.height();
        if (m_data->mask.isNull()) {
            auto sel = mem.select(colour);
            ok = dc.stretchBlt(dest.left, dest.top, dest.width(), dest.height(), mem, sx, sy, w, h, SRCCOPY) != 0;
        } else {
            // Monochrome sources take the destination's text colour for black and background colour
            // for white: black and white keep the mask a mask.
            dc.setTextColor(RGB(0, 0, 0));
            dc.setBkColor(RGB(255, 255, 255));
            {
                auto sel = mem.select(m_data->mask);
                // The mask is ANDed first to clear the opaque pixels, then the colour is XORed in;
                // reversing the order would XOR against the undimmed background.
                ok = dc.stretchBlt(dest.left, dest.top, dest.width(), dest.height(), mem, sx, sy, w, h, SRCAND) != 0;
            }
            auto sel = mem.select(colour);
            // If the AND fails, the XOR is skipped.
            ok = ok && dc.stretchBlt(dest.left, dest.top, dest.width(), dest.height(), mem, sx, sy, w, h, SRCINVERT) != 0;
        }
    }
    dc.restoreDC(saved);
    return ok;
}

} // namespace plat
