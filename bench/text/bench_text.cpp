// Text and image files against their peers. See README.md for what each pair measures.

#include "platform/gfx/dc.h"
#include "platform/gfx/font_face.h"
#include "platform/gfx/image_bmp.h"
#include "platform/gfx/image_png.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_layout.h"

#include <benchmark/benchmark.h>

#include "bench/ratio.h"
#include <cairo.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace plat;

constexpr int kW = 800;
constexpr int kH = 600;
// The em size goes to both sides: negated as our LogFont height, and as-is as cairo's font size.
constexpr int kEm = 13;

const char* kParagraph =
    "The quick brown fox jumps over the lazy dog while the flowchart redraws its captions, the "
    "file list paints its columns and the marquee scrolls its message across the face of the form. "
    "Every control asks for text to be measured, broken into lines and drawn in its own colours.";

LogFont benchFont()
{
    LogFont lf;
    lf.height = -kEm;
    lf.faceName = "DejaVu Sans";
    return lf;
}

// The paragraph broken for a 300-pixel column, so both sides draw the same lines.
const std::vector<std::string>& lines()
{
    // Built once on first use and then shared by both text benchmarks, so the line breaking is
    // never timed; the layout is 300 wide and 1000 tall with word breaks.
    static const std::vector<std::string> v = [] {
        Font f(benchFont());
        TextLayout layout = layoutText(*f.face(), decodeUtf8(kParagraph), 300, 1000, DT_WORDBREAK | DT_NOPREFIX);
        std::vector<std::string> out;
        for (const TextLine& l : layout.lines) out.push_back(encodeUtf8(l.text));
        return out;
    }();
    return v;
}

// Counts UTF-8 bytes of the broken lines; since the paragraph is ASCII, that is also its character
// count.
std::size_t characters()
{
    std::size_t n = 0;
    for (const std::string& l : lines()) n += l.size();
    return n;
}

void BM_Text_Ours(benchmark::State& state)
{
    Surface s(kW, kH, 0xFFFFFF);
    Dc dc(s);
    Font f(benchFont());
    auto guard = dc.select(f);
    dc.setBkMode(TRANSPARENT);
    dc.setTextAlign(TA_BASELINE);
    for (auto _ : state) {
        // With TA_BASELINE set, y is the baseline, as for cairo_move_to, so both sides put their
        // first baseline at 20 and step 16 pixels a line.
        int y = 20;
        for (const std::string& l : lines()) {
            dc.textOut(10, y, l);
            y += 16;
        }
        benchmark::DoNotOptimize(s.pixels().data());
    }
    // The count covers only the bytes of the drawn lines, the same figure the cairo side uses.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * characters()));
}
BENCHMARK(BM_Text_Ours)->Unit(benchmark::kMicrosecond);

void BM_Text_Cairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Paints the surface white once, to match our side's 0xFFFFFF surface.
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kEm);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : state) {
        double y = 20;
        for (const std::string& l : lines()) {
            cairo_move_to(cr, 10, y);
            cairo_show_text(cr, l.c_str());
            y += 16;
        }
        // Flushes so that pending drawing reaches the image data before the pointer is taken.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * characters()));
}
BENCHMARK(BM_Text_Cairo)->Unit(benchmark::kMicrosecond);

// drawText with layout (word breaks, prefixes) has no direct peer; it is reported for reference.
void BM_DrawText_WordBreak(benchmark::State& state)
{
    Surface s(kW, kH, 0xFFFFFF);
    Dc dc(s);
    Font f(benchFont());
    auto guard = dc.select(f);
    dc.setBkMode(TRANSPARENT);
    for (auto _ : state) {
        // The rectangle is 310 - 10 = 300 wide, the same column width that lines() breaks at.
        Rect r{10, 10, 310, 590};
        benchmark::DoNotOptimize(dc.drawText(kParagraph, r, DT_WORDBREAK));
    }
    // This one counts the whole paragraph with strlen, since drawText breaks the raw text itself.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::strlen(kParagraph)));
}
BENCHMARK(BM_DrawText_WordBreak)->Unit(benchmark::kMicrosecond);

Surface photo()
{
    Surface s(1024, 768);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel(x, y, static_cast<Pixel>(((x * 7) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF)));
    return s;
}

void BM_PngDecode_Ours(benchmark::State& state)
{
    // Encoded once in a static, so only decoding is timed.
    static const std::vector<std::uint8_t> file = encodePng(photo());
    for (auto _ : state) benchmark::DoNotOptimize(decodePng(file).surface.pixels().data());
}
BENCHMARK(BM_PngDecode_Ours)->Unit(benchmark::kMicrosecond);

void BM_PngDecode_Libpng(benchmark::State& state)
{
    static const std::vector<std::uint8_t> file = encodePng(photo());
    // The buffer is kept across iterations, so resize allocates only on the first pass.
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // The format must be set before PNG_IMAGE_SIZE, which sizes the buffer from it: 1024 * 768
        // * 4 bytes for BGRA.
        image.format = PNG_FORMAT_BGRA;
        out.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PngDecode_Libpng)->Unit(benchmark::kMicrosecond);

void BM_BmpDecode_Ours(benchmark::State& state)
{
    static const std::vector<std::uint8_t> file = encodeBmp(photo(), {.bitsPerPixel = 32});
    for (auto _ : state) benchmark::DoNotOptimize(decodeBmp(file).surface.pixels().data());
}
BENCHMARK(BM_BmpDecode_Ours)->Unit(benchmark::kMicrosecond);

void BM_BmpDecode_Memcpy(benchmark::State& state)
{
    static const std::vector<std::uint8_t> file = encodeBmp(photo(), {.bitsPerPixel = 32});
    std::vector<std::uint8_t> out(file.size());
    for (auto _ : state) {
        // The floor copies the whole file, header included, the least work a decode must do to
        // touch every byte.
        std::memcpy(out.data(), file.data(), file.size());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BmpDecode_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // CPU time, not wall time: the machine is shared.
    const bench::Ratio ratios[] = {
        {"text_output", "BM_Text_Ours", "BM_Text_Cairo"},
        {"png_decode", "BM_PngDecode_Ours", "BM_PngDecode_Libpng"},
        {"bmp_decode_vs_memcpy", "BM_BmpDecode_Ours", "BM_BmpDecode_Memcpy"},
    };
    // Timing is left at its Cpu default, which is what the note above relies on.
    bench::runWithRatios(argc, argv, ratios);
    return 0;
}
