// The raster core against its peers: memset/memcpy for fills and blits, Cairo (aliased) for lines
// and shapes, Cairo's text for text. Each pair runs in the same process on the same sizes; the program ends with
// "RATIO <metric> <ours/peer>" lines (throughput ratios, above 1 means we are faster).

#include "platform/gfx/dc.h"

#include <benchmark/benchmark.h>

#include "bench/paired.h"
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace plat;

// Full-frame size. One fill or blit moves 1920 × 1080 × 4 = 8,294,400 bytes.
constexpr int kW = 1920;
constexpr int kH = 1080;
constexpr int kShapes = 2000;

struct Line {
    int x0, y0, x1, y1;
};
struct Box {
    int l, t, r, b;
};

// The fixed seed gives every run, and both sides, the same lines. The vector is built on the first
// call only and shared afterwards. Endpoints lie anywhere inside the frame.
const std::vector<Line>& lines()
{
    static const std::vector<Line> v = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1);
        std::vector<Line> out;
        for (int i = 0; i < kShapes; ++i) out.push_back({x(rng), y(rng), x(rng), y(rng)});
        return out;
    }();
    return v;
}

const std::vector<Box>& boxes()
{
    static const std::vector<Box> v = [] {
        std::mt19937 rng(11);
        // Left and top leave 200 pixels of room, and width and height are drawn separately from 8
        // to 200, so every box stays within kW × kH. Example: l = 1720 with width 200 gives r =
        // 1920.
        std::uniform_int_distribution<int> x(0, kW - 200), y(0, kH - 200), s(8, 200);
        std::vector<Box> out;
        for (int i = 0; i < kShapes; ++i) {
            const int l = x(rng), t = y(rng);
            out.push_back({l, t, l + s(rng), t + s(rng)});
        }
        return out;
    }();
    return v;
}

// Star-like pentagons around the box centres.
std::vector<Point> polygonOf(const Box& b)
{
    const double cx = (b.l + b.r) / 2.0, cy = (b.t + b.b) / 2.0, rx = (b.r - b.l) / 2.0, ry = (b.b - b.t) / 2.0;
    std::vector<Point> p;
    for (int k = 0; k < 5; ++k) {
        // Steps of 144° visit the five points of a pentagon every second vertex, which traces a
        // self-crossing star: 0°, 144°, 288°, 72°, 216°. The casts truncate toward zero.
        const double a = k * 4 * 3.14159265358979 / 5;
        p.push_back({static_cast<int>(cx + rx * std::cos(a)), static_cast<int>(cy + ry * std::sin(a))});
    }
    return p;
}

// ---- fill and blit against the memory limits -----------------------------------------------

void BM_FillRect_Ours(benchmark::State& state)
{
    Surface s(kW, kH);
    Dc dc(s);
    const Brush brush(0x336699);
    for (auto _ : state) {
        dc.fillRect({0, 0, kW, kH}, brush);
        benchmark::DoNotOptimize(s.pixels().data());
    }
    // Bytes counted at 4 per pixel, the same figure as the memset side, so bytes per second
    // compare directly.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * kW * kH * 4);
}

void BM_FillRect_Memset(benchmark::State& state)
{
    std::vector<Pixel> buf(static_cast<std::size_t>(kW) * kH);
    for (auto _ : state) {
        // memset can only repeat one byte, so the value differs from the brush colour; the number
        // of bytes written is the same.
        std::memset(buf.data(), 0x5A, buf.size() * 4);
        benchmark::DoNotOptimize(buf.data());
        // Makes the stores count as observed so the loop is not dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * kW * kH * 4);
}

void BM_BitBlt_Ours(benchmark::State& state)
{
    Surface screen(kW, kH);
    Dc dc(screen);
    Dc mem = Dc::createCompatible(&dc);
    Bitmap bmp(kW, kH);
    // The source is filled before the loop so only the copy is timed.
    for (Pixel& p : bmp.surface().pixels()) p = 0x123456;
    auto g = mem.select(bmp);
    for (auto _ : state) {
        dc.bitBlt(0, 0, kW, kH, mem, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * kW * kH * 4);
}

void BM_BitBlt_Memcpy(benchmark::State& state)
{
    std::vector<Pixel> a(static_cast<std::size_t>(kW) * kH, 0x123456), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * kW * kH * 4);
}

// ---- shapes against Cairo ---------------------------------------------------------------------

struct CairoCanvas {
    // Members initialise in declaration order, so the surface exists before the context is created
    // on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_t* cr = cairo_create(surface);
    CairoCanvas()
    {
        // Aliased drawing matches the raster core's output. The colour 0.2, 0.4, 0.6 is 0x33,
        // 0x66, 0x99 over 255, the same as the brush.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
        cairo_set_line_width(cr, 1.0);
    }
    ~CairoCanvas()
    {
        // The context goes before the surface it draws on.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

void BM_Lines_Ours(benchmark::State& state)
{
    Surface s(kW, kH);
    Dc dc(s);
    auto pen = dc.select(Pen(PS_SOLID, 1, 0x336699));
    for (auto _ : state) {
        for (const Line& l : lines()) {
            dc.moveTo(l.x0, l.y0);
            dc.lineTo(l.x1, l.y1);
        }
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kShapes);
}

void BM_Lines_Cairo(benchmark::State& state)
{
    CairoCanvas c;
    for (auto _ : state) {
        for (const Line& l : lines()) {
            // The half-pixel offset puts a 1-wide stroke on pixel centres, so it covers one pixel
            // row or column rather than two.
            cairo_move_to(c.cr, l.x0 + 0.5, l.y0 + 0.5);
            cairo_line_to(c.cr, l.x1 + 0.5, l.y1 + 0.5);
            // One stroke per line mirrors the moveTo/lineTo pairs on our side.
            cairo_stroke(c.cr);
        }
        // Flushing inside the loop makes pending drawing finish within the timed pass.
        cairo_surface_flush(c.surface);
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kShapes);
}

template <class Draw>
void oursShapes(benchmark::State& state, Draw draw)
{
    Surface s(kW, kH);
    Dc dc(s);
    // With no pen only interiors are filled, matching Cairo's fill-only paths.
    auto pen = dc.select(Pen::stock(NULL_PEN));
    auto brush = dc.select(Brush(0x336699));
    for (auto _ : state) {
        for (const Box& b : boxes()) draw(dc, b);
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kShapes);
}

template <class Draw>
void cairoShapes(benchmark::State& state, Draw draw)
{
    CairoCanvas c;
    for (auto _ : state) {
        for (const Box& b : boxes()) {
            draw(c.cr, b);
            cairo_fill(c.cr);
        }
        cairo_surface_flush(c.surface);
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kShapes);
}

void BM_Rectangles_Ours(benchmark::State& state)
{
    oursShapes(state, [](Dc& dc, const Box& b) { dc.rectangle({b.l, b.t, b.r, b.b}); });
}

void BM_Rectangles_Cairo(benchmark::State& state)
{
    // Example: a box with l = 10 and r = 50 gives a Cairo rectangle 39 wide.
    cairoShapes(state, [](cairo_t* cr, const Box& b) { cairo_rectangle(cr, b.l, b.t, b.r - b.l - 1, b.b - b.t - 1); });
}

void BM_Ellipses_Ours(benchmark::State& state)
{
    oursShapes(state, [](Dc& dc, const Box& b) { dc.ellipse({b.l, b.t, b.r, b.b}); });
}

void BM_Ellipses_Cairo(benchmark::State& state)
{
    cairoShapes(state, [](cairo_t* cr, const Box& b) {
        // The path is kept through cairo_restore, so the unit circle stays scaled into the box
        // while the transform is dropped before the next shape.
        cairo_save(cr);
        cairo_translate(cr, (b.l + b.r) / 2.0, (b.t + b.b) / 2.0);
        cairo_scale(cr, (b.r - b.l) / 2.0, (b.b - b.t) / 2.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
        cairo_restore(cr);
    });
}

void BM_Polygons_Ours(benchmark::State& state)
{
    std::vector<std::vector<Point>> polys;
    // Built outside the timed loop so the trigonometry and allocations are not measured.
    for (const Box& b : boxes()) polys.push_back(polygonOf(b));
    std::size_t i = 0;
    oursShapes(state, [&](Dc& dc, const Box&) {
        dc.polygon(polys[i]);
        // Draw runs once per box and polys has one entry per box, so i is back at 0 at the start
        // of each pass.
        i = (i + 1) % polys.size();
    });
}

void BM_Polygons_Cairo(benchmark::State& state)
{
    std::vector<std::vector<Point>> polys;
    for (const Box& b : boxes()) polys.push_back(polygonOf(b));
    std::size_t i = 0;
    cairoShapes(state, [&](cairo_t* cr, const Box&) {
        const auto& p = polys[i];
        // Even-odd leaves the star's centre pentagon unfilled.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_move_to(cr, p[0].x, p[0].y);
        for (std::size_t k = 1; k < p.size(); ++k) cairo_line_to(cr, p[k].x, p[k].y);
        cairo_close_path(cr);
        i = (i + 1) % polys.size();
    });
}

// ---- text against Cairo: 10,000 grey-scale anti-aliased glyphs --------------------------------

const std::string& textLine()
{
    static const std::string line = [] {
        std::string s;
        while (s.size() < 100) s += "The quick brown fox jumps over the lazy dog 0123456789. ";
        // Two copies of the sentence cut to exactly 100 characters; 100 rows of it make the 10,000
        // glyphs counted.
        s.resize(100);
        return s;
    }();
    return line;
}

void BM_Text_Ours(benchmark::State& state)
{
    Surface s(kW, kH);
    Dc dc(s);
    LogFont lf;
    lf.height = -13;
    lf.faceName = "DejaVu Sans";
    auto f = dc.select(Font(lf));
    // Only the glyphs are painted, with no background box per string.
    dc.setBkMode(TRANSPARENT);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) dc.textOut(4, 4 + i * 10, textLine());
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * 10000);
}

void BM_Text_Cairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // Cairo positions text by baseline, so rows start at 16, still 10 pixels apart.
            cairo_move_to(cr, 4, 16 + i * 10);
            cairo_show_text(cr, textLine().c_str());
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * 10000);
}

// Pixels each shape list covers, counted once by drawing every shape alone on a cleared surface of
// its own box: what a shape metric's throughput is measured against the memory limit with.
template <class Draw>
long long coveredPixels(Draw draw)
{
    long long total = 0;
    for (const Box& b : boxes()) {
        // Two pixels larger than the box in each direction, so any spill past r or b is still
        // counted.
        Surface s(b.r - b.l + 2, b.b - b.t + 2);
        Dc dc(s);
        // Moves the box's top-left corner to the surface origin.
        dc.setViewportOrg(-b.l, -b.t);
        auto pen = dc.select(Pen::stock(NULL_PEN));
        auto brush = dc.select(Brush(0xFFFFFF));
        draw(dc, b);
        // The mask ignores the top byte, so only painted colour counts.
        for (Pixel p : s.pixels()) total += (p & 0xFFFFFF) != 0;
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    // Flags: --benchmark_filter=SUBSTRING picks metrics; --rounds=N (default 9) paired rounds.
    int rounds = 9;
    std::string filter;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // atoi reads the text after the 9-character prefix. A value of 0 or text that is not a
        // number yields 1 round.
        if (a.rfind("--rounds=", 0) == 0) rounds = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--benchmark_filter=", 0) == 0) filter = a.substr(19);
        else args.push_back(argv[i]);
    }
    const bool colour = bench::wantColour(argc, argv);
    int count = static_cast<int>(args.size());
    // The null entry ends the list; count excludes it.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());

    const std::vector<bench::PairedMetric> metrics = {
        {"fill", BM_FillRect_Ours, BM_FillRect_Memset},
        {"blit", BM_BitBlt_Ours, BM_BitBlt_Memcpy},
        {"lines", BM_Lines_Ours, BM_Lines_Cairo},
        {"rectangles", BM_Rectangles_Ours, BM_Rectangles_Cairo},
        {"ellipses", BM_Ellipses_Ours, BM_Ellipses_Cairo},
        {"polygons", BM_Polygons_Ours, BM_Polygons_Cairo},
        {"text", BM_Text_Ours, BM_Text_Cairo},
    };
    // Each round runs about 0.05 seconds per side.
    const auto results = bench::runPaired(metrics, rounds, 0.05, colour, filter);

    std::vector<std::pair<std::string, double>> lines;
    // One RATIO line per metric that produced a result, in table order; filtered-out metrics are
    // left out.
    for (const auto& m : metrics)
        if (auto it = results.find(m.metric); it != results.end()) lines.emplace_back(m.metric, it->second.ratio);
    // Shapes against the memory limit: the time memset (the fill pair's peer, bytes per second) would
    // take to write the pixels a shape list covers, over our time for that list.
    if (auto fill = results.find("fill"); fill != results.end() && fill->second.peerSecs > 0) {
        // The fill peer writes a whole frame per iteration. Example: 1 ms per frame gives
        // 8,294,400 / 0.001 ≈ 8.3e9 bytes per second.
        const double memsetBytesPerSec = 4.0 * kW * kH / fill->second.peerSecs;
        struct Shape {
            const char* metric;
            const char* line;
            long long (*covered)();
        };
        // Capture-free lambdas convert to the plain function pointer the struct holds.
        const Shape shapes[] = {
            {"rectangles", "rect_vs_memory", [] { return coveredPixels([](Dc& dc, const Box& b) { dc.rectangle({b.l, b.t, b.r, b.b}); }); }},
            {"ellipses", "ellipse_vs_memory", [] { return coveredPixels([](Dc& dc, const Box& b) { dc.ellipse({b.l, b.t, b.r, b.b}); }); }},
            {"polygons", "polygon_vs_memory", [] { return coveredPixels([](Dc& dc, const Box& b) { dc.polygon(polygonOf(b)); }); }},
        };
        for (const Shape& shape : shapes) {
            const auto it = results.find(shape.metric);
            // Shapes filtered out or without a usable time are skipped.
            if (it == results.end() || it->second.oursSecs <= 0) continue;
            // Covered pixels at 4 bytes each, at memset's rate. Example: 20 million pixels give 80
            // MB, about 9.6 ms at 8.3e9 B/s. If ours takes 12 ms, the line reads 0.8.
            const double memsetSecs = 4.0 * static_cast<double>(shape.covered()) / memsetBytesPerSec;
            lines.emplace_back(shape.line, memsetSecs / it->second.oursSecs);
        }
    }
    bench::printRatioLines(lines);
    benchmark::Shutdown();
    return 0;
}
