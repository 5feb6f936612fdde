// Edit fields and dialogs against the bare work they stand on (see README.md).

#include "bench/ratio.h"

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/sys/clock.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

#include <cstdlib>
#include <string>

namespace {

using namespace plat;

constexpr int kLines = 2000;
// 20 × 13 = 260, the field's height, so the bare painter draws as many lines as the field can
// show.
constexpr int kVisible = 20; // lines of 13 pixels in a 260-pixel field

std::string bigText()
{
    std::string t;
    for (int i = 0; i < kLines; ++i) t += "Line " + std::to_string(i) + " of the text that fills the field\r\n";
    return t;
}

void BM_EditKeystroke_Ours(benchmark::State& state)
{
    const HWND top = createWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 300, 0);
    const HWND e = createWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 5, 5,
                                  400, 260, top);
    setWindowText(e, bigText());
    // Collapses the selection to offset 1000, so the caret sits there and typing happens at that
    // point.
    sendMessage(e, EM_SETSEL, 1000, 1000); // somewhere in the first lines
    setFocus(e);
    processPendingMessages();
    bool add = true;
    for (auto _ : state) {
        // Type a character, then take it back, so the text stays the same size.
        sendMessage(e, WM_CHAR, add ? 'x' : 8, 1);
        add = !add;
        // Forces the paint of each keystroke into the timed loop rather than leaving it pending.
        updateWindow(e);
    }
    destroyWindow(top);
    processPendingMessages();
}
BENCHMARK(BM_EditKeystroke_Ours)->Unit(benchmark::kMicrosecond);

// The same insert and erase at offset 1000, then a white fill and the first 20 lines drawn with an
// 11-pixel font 13 pixels apart, with no edit control involved.
void BM_EditKeystroke_BarePaint(benchmark::State& state)
{
    std::string text = bigText();
    Surface surface(400, 260);
    Dc dc(surface);
    LogFont lf;
    lf.height = -11;
    const Font font(lf);
    dc.selectObject(font);
    dc.setBkMode(TRANSPARENT);
    const Brush white(0xFFFFFF);
    bool add = true;
    for (auto _ : state) {
        if (add) text.insert(1000, 1, 'x');
        else text.erase(1000, 1);
        add = !add;
        dc.fillRect({0, 0, 400, 260}, white);
        std::size_t start = 0;
        for (int line = 0; line < kVisible; ++line) {
            const std::size_t end = text.find("\r\n", start);
            dc.textOut(1, line * 13, std::string_view(text).substr(start, end - start));
            // Skips the two bytes of the CR LF so the next search starts at the following line.
            start = end + 2;
        }
        benchmark::DoNotOptimize(surface.pixels().data());
    }
}
BENCHMARK(BM_EditKeystroke_BarePaint)->Unit(benchmark::kMicrosecond);

// Ten items: four label and edit pairs, then OK and Cancel.
DialogTemplate tenItems()
{
    DialogTemplate t;
    t.caption = "Bench";
    t.cx = 200;
    t.cy = 150;
    for (int i = 0; i < 4; ++i) {
        t.items.push_back({"STATIC", "&Label", 100 + i, "", SS_LEFT, 5, 5 + 15 * i, 40, 10});
        t.items.push_back({"EDIT", "text", 200 + i, "field", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 5 + 15 * i, 100, 12});
    }
    t.items.push_back({"BUTTON", "OK", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 130, 50, 14});
    t.items.push_back({"BUTTON", "Cancel", IDCANCEL, "", BS_PUSHBUTTON | WS_TABSTOP, 145, 130, 50, 14});
    return t;
}

void BM_Dialog_Ours(benchmark::State& state)
{
    const DialogTemplate t = tenItems();
    for (auto _ : state) {
        const HWND dlg = createDialog(t, 0, nullptr);
        benchmark::DoNotOptimize(dlg);
        destroyWindow(dlg);
    }
}
BENCHMARK(BM_Dialog_Ours)->Unit(benchmark::kMicrosecond);

void BM_Dialog_RawWindows(benchmark::State& state)
{
    const DialogTemplate t = tenItems();
    for (auto _ : state) {
        const HWND top = createWindowEx(WS_EX_DLGMODALFRAME, "#32770", t.caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 300,
                                        250, 0);
        // Item units are scaled by a fixed 3/2 across and 2 down: the first edit at (50, 5, 100,
        // 12) becomes (75, 10, 150, 24).
        for (const DialogItem& item : t.items)
            createWindowEx(0, item.className, item.text, item.style | WS_CHILD | WS_VISIBLE, item.x * 3 / 2, item.y * 2,
                           item.cx * 3 / 2, item.cy * 2, top, static_cast<UINT_PTR>(item.id));
        destroyWindow(top);
    }
}
BENCHMARK(BM_Dialog_RawWindows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Headless unless QUILLON_BACKEND is already set, since the last argument 0 does not overwrite
    // it; the clock is switched to virtual before any window is made.
    setenv("QUILLON_BACKEND", "headless", 0);
    sys::Clock::instance().setMode(sys::Clock::Mode::Virtual);
    const bench::Ratio ratios[] = {
        {"edit_keystroke_vs_bare_paint", "BM_EditKeystroke_Ours", "BM_EditKeystroke_BarePaint"},
        {"dialog_from_template_vs_raw_windows", "BM_Dialog_Ours", "BM_Dialog_RawWindows"},
    };
    bench::runWithRatios(argc, argv, ratios);
    return 0;
}
