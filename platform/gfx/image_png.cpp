// PNG through libpng. libpng reports errors by longjmp, so the functions that call it keep every
// object with a destructor outside their own frame (in the state structs below); the callers own
// those and release libpng's structures on every path.

#include "platform/gfx/image_png.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <string>

namespace plat {

// Surface rows go to libpng as raw bytes with png_set_bgr, so a Pixel's low byte must come first
// in memory for the bytes to read B, G, R, A.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian B, G, R, A bytes");

namespace {

// Holds everything the libpng callbacks reach through the error and I/O pointers. It lives in the
// caller's frame, so its vectors are destroyed normally even after a longjmp leaves readPng or
// writePng.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool writing = false;
    std::span<const std::uint8_t> input;
    std::size_t pos = 0;
    std::vector<std::uint8_t> output;
    char error[200] = {};
    std::vector<png_bytep> rows;

    // Frees whichever libpng structure writing says was made. info may be null when its creation
    // failed.
    ~PngState()
    {
        if (!png) return;
        if (writing) png_destroy_write_struct(&png, info ? &info : nullptr);
        else png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void onError(png_structp png, png_const_charp message)
{
    auto* st = static_cast<PngState*>(png_get_error_ptr(png));
    // Copying at most size - 1 bytes keeps the last byte at its initial 0, so a long message stays
    // terminated. png_longjmp then returns 1 from the setjmp in readPng or writePng.
    std::strncpy(st->error, message ? message : "error", sizeof st->error - 1);
    png_longjmp(png, 1);
}

// Warnings are discarded; only errors stop decoding.
void onWarning(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep out, png_size_t length)
{
    auto* st = static_cast<PngState*>(png_get_io_ptr(png));
    // Compared against what remains so that pos + length cannot overflow. png_error ends in
    // onError's longjmp, so the memcpy is not reached on short input.
    if (length > st->input.size() - st->pos) png_error(png, "truncated data");
    std::memcpy(out, st->input.data() + st->pos, length);
    st->pos += length;
}

void writeData(png_structp png, png_bytep data, png_size_t length)
{
    auto* st = static_cast<PngState*>(png_get_io_ptr(png));
    // All output goes to memory, which is why flushData has nothing to do.
    st->output.insert(st->output.end(), data, data + length);
}

void flushData(png_structp) {}

// Returns false with st.error set; nothing with a destructor lives in this frame.
bool readPng(PngState& st, const ImageLimits& limits, DecodedImage& img)
{
    // Nonzero means onError jumped back here with st.error filled. Every libpng call below may
    // jump here.
    if (setjmp(png_jmpbuf(st.png))) return false;
    png_set_read_fn(st.png, &st, readData);
    // With these limits, libpng raises an error during png_read_info for a larger header, which
    // comes back through the setjmp above.
    png_set_user_limits(st.png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
    png_read_info(st.png, st.info);
    png_uint_32 width = png_get_image_width(st.png, st.info);
    png_uint_32 height = png_get_image_height(st.png, st.info);
    int depth = png_get_bit_depth(st.png, st.info);
    int type = png_get_color_type(st.png, st.info);
    // Checked again to cover zero sides and the total pixel count, which the user limits do not.
    // The 64-bit product keeps width * height from overflowing.
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(limits.maxSide) || height > static_cast<png_uint_32>(limits.maxSide) ||
        static_cast<std::int64_t>(width) * height > limits.maxPixels) {
        std::strncpy(st.error, "image exceeds the size limits", sizeof st.error - 1);
        return false;
    }
    // Records the file's own depth before expansion: an 8-bit palette gives 8 * 1 = 8, and 16-bit
    // RGBA gives 16 * 4 = 64.
    img.bitsPerPixel = depth * png_get_channels(st.png, st.info);
    bool trns = png_get_valid(st.png, st.info, PNG_INFO_tRNS) != 0;
    // A tRNS chunk counts as alpha because png_set_expand turns it into a real alpha channel.
    img.hasAlpha = (type & PNG_COLOR_MASK_ALPHA) || trns;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(st.png, st.info, &palette, &count) && palette) {
            for (int i = 0; i < count; ++i)
                img.colorTable.push_back((static_cast<Pixel>(palette[i].red) << 16) | (static_cast<Pixel>(palette[i].green) << 8) | palette[i].blue);
        }
    }
    // After these transforms every row is 8-bit B, G, R plus either alpha or a 0xFF filler, which
    // is 4 bytes per pixel.
    png_set_expand(st.png);
    if (depth == 16) png_set_strip_16(st.png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(st.png);
    png_set_bgr(st.png);
    if (!img.hasAlpha) png_set_filler(st.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(st.png);
    png_read_update_info(st.png, st.info);
    // Anything other than 4 bytes per pixel would overrun or misalign the Surface rows, so it is
    // refused before reading.
    if (png_get_rowbytes(st.png, st.info) != static_cast<png_size_t>(width) * 4) {
        std::strncpy(st.error, "unexpected row layout", sizeof st.error - 1);
        return false;
    }
    img.surface = Surface(static_cast<int>(width), static_cast<int>(height));
    st.rows.resize(height);
    // Row pointers point straight into the Surface, so png_read_image decodes in place. The
    // pointer vector sits in st so that it survives a longjmp.
    for (png_uint_32 y = 0; y < height; ++y) st.rows[y] = reinterpret_cast<png_bytep>(img.surface.row(static_cast<int>(y)));
    png_read_image(st.png, st.rows.data());
    png_read_end(st.png, nullptr);
    return true;
}

bool writePng(PngState& st, const Surface& image, bool alpha)
{
    if (setjmp(png_jmpbuf(st.png))) return false;
    png_set_write_fn(st.png, &st, writeData, flushData);
    png_set_IHDR(st.png, st.info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(st.png, st.info, 3780, 3780, PNG_RESOLUTION_METER); // 96 dpi
    png_write_info(st.png, st.info);
    png_set_bgr(st.png);
    // On write, the filler transform tells libpng that each input pixel has a fourth byte to drop,
    // so 4-byte Surface rows can feed an RGB file.
    if (!alpha) png_set_filler(st.png, 0, PNG_FILLER_AFTER);
    // st.rows must already point at every image row; encodePng fills it before calling.
    png_write_image(st.png, st.rows.data());
    png_write_end(st.png, nullptr);
    return true;
}

} // namespace

DecodedImage decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits)
{
    // The signature is checked before any libpng object is created, so non-PNG data gets a plain
    // message.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw ImageError("PNG: not a PNG file (bad signature)");
    PngState st;
    st.input = bytes;
    // &st becomes the error pointer, which is how onError finds st.error.
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, onError, onWarning);
    if (!st.png) throw ImageError("PNG: cannot create the reader");
    st.info = png_create_info_struct(st.png);
    // If this throws, st.png is already set, so the destructor still frees the read struct.
    if (!st.info) throw ImageError("PNG: cannot create the reader");
    DecodedImage img;
    if (!readPng(st, limits, img)) throw ImageError(std::string("PNG: ") + st.error);
    // Clears the 0xFF filler so that the top byte of an image without alpha is 0.
    if (!img.hasAlpha)
        for (Pixel& p : img.surface.pixels()) p &= 0x00FFFFFF;
    return img;
}

std::vector<std::uint8_t> encodePng(const Surface& image, const PngWriteOptions& options)
{
    if (image.isNull()) throw ImageError("PNG: empty image");
    PngState st;
    st.writing = true;
    st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, onError, onWarning);
    if (!st.png) throw ImageError("PNG: cannot create the writer");
    st.info = png_create_info_struct(st.png);
    if (!st.info) throw ImageError("PNG: cannot create the writer");
    st.rows.resize(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        st.rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(const_cast<Pixel*>(image.row(y)));
    if (!writePng(st, image, options.alpha)) throw ImageError(std::string("PNG: ") + st.error);
    // The output is moved out before st's destructor frees the libpng structures.
    return std::move(st.output);
}

} // namespace plat
