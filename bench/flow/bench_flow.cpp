// The flowchart's full paint against Qt's QPainter drawing the same chart into a QImage, aliased:
// 1,000 captioned objects with a border and a bevel, 200 connection points and 500 lines with
// arrowheads at 1920 x 1080. Ends with "RATIO flow_full_paint <Qt time / our time>".

#include "controls/flowchart/flow_ctrl.h"

#include "platform/com/dispatch.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/ui/window.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <benchmark/benchmark.h>

#include "bench/ratio.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace plat;
using plat::com::Variant;

constexpr int kW = 1920;
constexpr int kH = 1080;
constexpr int kObjects = 1000;
constexpr int kPoints = 200;
constexpr int kLines = 500;

struct Obj {
    Rect r;
    std::string caption;
};
struct Pt {
    Rect r;
    int style;
};
struct Ln {
    int from, to;
};
struct Chart {
    std::vector<Obj> objects;
    std::vector<Pt> points;
    std::vector<Ln> lines;
};

const Chart& chart()
{
    // Built on first use from seed 5, so both painters and every run get exactly the same chart.
    static const Chart c = [] {
        Chart out;
        std::mt19937 rng(5);
        // Objects stay inside the frame: left at most 1750 plus width at most 160 gives a right
        // edge of at most 1910, and top at most 990 plus height at most 80 gives a bottom of at
        // most 1070.
        std::uniform_int_distribution<int> x(0, kW - 170), y(0, kH - 90), w(60, 160), h(30, 80), style(1, 7);
        for (int i = 0; i < kObjects; ++i) {
            const int l = x(rng), t = y(rng);
            // A braced list evaluates left to right, so the width is drawn before the height and
            // the sequence of random numbers is fixed.
            out.objects.push_back({Rect{l, t, l + w(rng), t + h(rng)}, "Step " + std::to_string(i)});
        }
        for (int i = 0; i < kPoints; ++i) {
            const int l = x(rng), t = y(rng);
            out.points.push_back({Rect{l, t, l + 12, t + 12}, style(rng)});
        }
        std::uniform_int_distribution<int> pick(0, kObjects - 1);
        // Endpoints are object indices, picked independently, so a line may start and end at the
        // same object.
        for (int i = 0; i < kLines; ++i) out.lines.push_back({pick(rng), pick(rng)});
        return out;
    }();
    return c;
}

// ---- ours ------------------------------------------------------------------------------------------

LRESULT formProc(HWND h, UINT m, WPARAM w, LPARAM l) { return defWindowProc(h, m, w, l); }

struct OurChart {
    plat::com::RefPtr<zbflow::CZbFlowCtrl> ctl = plat::com::makeRef<zbflow::CZbFlowCtrl>();
    HWND form = 0;

    OurChart()
    {
        WNDCLASS wc;
        wc.lpfnWndProc = &formProc;
        wc.lpszClassName = "FlowBenchForm";
        registerClass(wc);
        // The form is 40 and 60 pixels larger than the control's 1920 × 1080 area.
        form = createWindowEx(0, "FlowBenchForm", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kW + 40, kH + 60, 0);
        ctl->initNew();
        ctl->inPlaceActivate(form, Rect{0, 0, kW, kH});
        put("GridSnap", Variant(false));
        put("FillColor", Variant(std::int32_t{0xFFFFFF}));
        const Chart& c = chart();
        // Each new item becomes the current one by writing its index, count − 1, to SegxIndexMain;
        // the Seg* writes that follow apply to it, and the geometry is scaled by 15, so a left of
        // 100 is sent as 1500.
        auto add = [&](int style, const Rect& r) {
            ctl->addItem("s", static_cast<std::int16_t>(style));
            put("SegxIndexMain", Variant(static_cast<std::int16_t>(ctl->table().count() - 1)));
            put("SegStyle", Variant(static_cast<std::int16_t>(style)));
            put("SegLeft", Variant(r.left * 15));
            put("SegTop", Variant(r.top * 15));
            put("SegWidth", Variant(r.width() * 15));
            put("SegHeight", Variant(r.height() * 15));
        };
        // Objects are added first, so table index i is chart object i, and line endpoints name the
        // same objects the Qt side uses.
        for (const Obj& o : c.objects) {
            add(0, o.r);
            put("SegCaption", Variant(o.caption));
            put("SegBevelSize", Variant(std::int16_t{2}));
            put("SegBevelStyle", Variant(std::int16_t{1}));
            put("SegBorderStyle", Variant(std::int16_t{1}));
            put("SegAlignment", Variant(std::int16_t{2}));
            put("SegVisible", Variant(true));
        }
        for (const Pt& p : c.points) {
            add(1, p.r);
            put("SegConnectionStyle", Variant(static_cast<std::int16_t>(p.style)));
            put("SegVisible", Variant(true));
        }
        for (const Ln& l : c.lines) {
            // A line has no rectangle of its own; its ends come from the two connection indices.
            add(2, Rect{});
            put("SegLineConnection1", Variant(static_cast<std::int16_t>(l.from)));
            put("SegLineConnection2", Variant(static_cast<std::int16_t>(l.to)));
            put("SegLineConnection2Style", Variant(std::int16_t{3}));
            put("SegLineConnection1Style", Variant(std::int16_t{2}));
            put("SegVisible", Variant(true));
        }
    }
    // Every property is set by name through the dispatch path, not by direct calls.
    void put(std::string_view name, const Variant& v) { plat::com::dispPut(*ctl, name, v); }
};

// Made in main and gone before main returns: the control's window must not outlive the window layer.
OurChart* g_ours = nullptr;

void BM_FullPaint_Ours(benchmark::State& state)
{
    OurChart& ours = *g_ours;
    Bitmap target(kW, kH);
    Dc dc = Dc::createCompatible();
    // keep holds the bitmap selected for the whole run, so each iteration is only the chart paint.
    auto keep = dc.select(target);
    for (auto _ : state) {
        ours.ctl->paintChart(dc, Rect{0, 0, kW, kH});
        benchmark::DoNotOptimize(dc.getPixel(5, 5));
    }
    // One item is one full chart, so items per second are charts per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullPaint_Ours)->Unit(benchmark::kMillisecond);

// ---- Qt ----------------------------------------------------------------------------------------------

void BM_FullPaint_Qt(benchmark::State& state)
{
    const Chart& c = chart();
    QImage image(kW, kH, QImage::Format_RGB32);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    const QColor face(0xC0, 0xC0, 0xC0), light(0xFF, 0xFF, 0xFF), shadow(0x80, 0x80, 0x80), black(0, 0, 0);
    for (auto _ : state) {
        // The painter is opened and ended inside the loop, so each iteration includes setting it
        // up on the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.fillRect(0, 0, kW, kH, Qt::white);
        for (const Obj& o : c.objects) {
            const QRect r(o.r.left, o.r.top, o.r.width(), o.r.height());
            p.fillRect(r, face);
            p.setPen(black);
            // Shrunk by one because an aliased one-pixel outline covers one pixel past the
            // rectangle's width and height; this keeps the border inside r.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            // Two bevel rings inset by 1 and 2 pixels: light on the top and left edges, shadow on
            // the bottom and right.
            for (int i = 1; i <= 2; ++i) {
                const QRect b = r.adjusted(i, i, -i - 1, -i - 1);
                p.setPen(light);
                p.drawLine(b.topLeft(), b.topRight());
                p.drawLine(b.topLeft(), b.bottomLeft());
                p.setPen(shadow);
                p.drawLine(b.bottomLeft(), b.bottomRight());
                p.drawLine(b.topRight(), b.bottomRight());
            }
            p.setPen(black);
            // The caption is centred on one line inside r inset by 5 at the top left and 7 at the
            // bottom right.
            p.drawText(r.adjusted(5, 5, -7, -7), Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(o.caption));
        }
        p.setBrush(black);
        for (const Pt& pt : c.points) {
            const QRect r(pt.r.left, pt.r.top, pt.r.width(), pt.r.height());
            p.setPen(black);
            // Styles 6 and 7 are squares, filled only for 7; styles 1 to 5 are circles, filled
            // only for 3.
            if (pt.style >= 6) {
                p.setBrush(pt.style == 7 ? QBrush(black) : Qt::NoBrush);
                p.drawRect(r);
            } else {
                p.setBrush(pt.style == 3 ? QBrush(black) : Qt::NoBrush);
                p.drawEllipse(r);
            }
        }
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        for (const Ln& l : c.lines) {
            const Rect& a = c.objects[static_cast<std::size_t>(l.from)].r;
            const Rect& b = c.objects[static_cast<std::size_t>(l.to)].r;
            // Each line runs between the centres of its two objects; a filled triangle 12 back and
            // 6 to each side marks p1, and two open strokes mark p0.
            const QPoint p0((a.left + a.right) / 2, (a.top + a.bottom) / 2), p1((b.left + b.right) / 2, (b.top + b.bottom) / 2);
            p.drawLine(p0, p1);
            const QPolygon head({p1, p1 + QPoint(-12, -6), p1 + QPoint(-12, 6)});
            p.drawPolygon(head);
            p.drawLine(p0, p0 + QPoint(12, 6));
            p.drawLine(p0, p0 + QPoint(12, -6));
        }
        // The painter is ended before the pixel is read, so the drawing is finished before it is
        // kept live.
        p.end();
        benchmark::DoNotOptimize(image.pixel(5, 5));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullPaint_Qt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QUILLON_BACKEND", "headless", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt sees only the program name, so the benchmark flags never reach it; qtArgc is a variable
    // because the application keeps a reference to it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // The machine is shared: unless told otherwise, run each benchmark five times and compare medians.
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=5", aggregates = "--benchmark_report_aggregates_only=true";
    bool repsGiven = false;
    // rfind with position 0 tests for the prefix, so any repetitions flag the caller gives turns
    // off the defaults.
    for (int i = 1; i < argc; ++i) repsGiven |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!repsGiven) {
        // The pushed pointers point into reps and aggregates, which live until main returns.
        args.push_back(reps.data());
        args.push_back(aggregates.data());
    }
    // The count leaves out the trailing null, which keeps the list terminated like argv.
    const int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    // Our throughput over Qt's: Qt's time for the chart divided by ours.
    const bench::Ratio ratios[] = {{"flow_full_paint", "BM_FullPaint_Ours", "BM_FullPaint_Qt"}};
    // Created after the Qt application and before the run, then torn down in order: deactivate,
    // destroy the form, delete.
    g_ours = new OurChart;
    bench::runWithRatios(count, args.data(), ratios);
    g_ours->ctl->inPlaceDeactivate();
    plat::destroyWindow(g_ours->form);
    delete g_ours;
    return 0;
}
