// Showing one edited row of a 10,000-row language table in its window, against the plain way of
// showing a table: emptying the list and filling it again. Both sides end with the list showing the
// same rows; the table alternates between two texts of one row, so every round has a change to show.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/ratio.h"
#include "editor/model/rc_project.h"
#include "editor/windows/editor_ui.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/window.h"

namespace {

constexpr int kRows = 10000;

struct Scene {
    tramlex::RcProject project;
    tramlex::EditorWindow state;
    std::unique_ptr<tramlex::EditorUi> ui;

    Scene() {
        project.newLanguage(tramlex::LanguageKind::Default);
        auto& rows = project.tables()[0].rows();
        for (int n = 1; n <= kRows; ++n) {
            rows.push_back(tramlex::RcEntry::make(tramlex::formatStringNumber(static_cast<unsigned>(n)),
                                                  "Text of string number " + std::to_string(n)));
        }
        ui = std::make_unique<tramlex::EditorUi>(project, state, ".");
        state.visible = true;
        state.notify();
        ui->show();
    }
    void edit(std::int64_t round) {
        project.tables()[0].rows()[kRows / 2].setText(round % 2 == 0 ? "changed" : "changed again");
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_ShowOneChangedRow(benchmark::State& state) {
    Scene& s = scene();
    std::int64_t round = 0;
    for (auto _ : state) {
        s.edit(round++);
        s.ui->show();
    }
}

void BM_RefillTheList(benchmark::State& state) {
    Scene& s = scene();
    const plat::HWND list = s.ui->tableWindows()[0]->list();
    std::int64_t round = 0;
    for (auto _ : state) {
        s.edit(round++);
        plat::sendMessage(list, plat::WM_SETREDRAW, plat::FALSE);
        plat::sendMessage(list, plat::LB_RESETCONTENT);
        for (const tramlex::RcEntry& row : s.project.tables()[0].rows()) {
            const std::string item = tramlex::TableWindow::itemText(row);
            plat::sendMessage(list, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(item.c_str()));
        }
        plat::sendMessage(list, plat::WM_SETREDRAW, plat::TRUE);
    }
}

BENCHMARK(BM_ShowOneChangedRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillTheList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QUILLON_BACKEND", "headless", 0);
    const bench::Ratio ratios[] = {{"editor_show_one_row", "BM_ShowOneChangedRow", "BM_RefillTheList"}};
    return bench::runWithRatios(argc, argv, ratios) > 0 ? 0 : 1;
}
