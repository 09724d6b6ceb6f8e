// A publication of the tree window's 141 rows, all expanded, taken into the widgets (painted 0)
// and also laid out and repainted by Qt (painted 1), beside copying those rows by value; and a
// publication that only moves the selection, which must not rebuild the model.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>

#include "bench/support/anchored.h"
#include "environment/frontends/desktop/tree_rows_model.h"
#include "environment/frontends/desktop/window_widget.h"
#include "window/window_definition.h"

namespace {

constexpr int kRows = 141;

// The catalogue's shape: groups of three levels, each leaf group of a few entries.
std::vector<winrt::TreeRow> ExpandedRows(const std::string& prefix) {
    std::vector<winrt::TreeRow> rows;
    for (int position = 1; position <= kRows; ++position) {
        const int cycle = (position - 1) % 8;
        winrt::TreeRow row;
        row.position = position;
        row.depth = cycle == 0 ? 1 : cycle == 1 ? 2 : 3;
        row.text = prefix + " " + std::to_string(position);
        row.selected_fg = 0xFFFFFF;
        row.selected_bg = 0x2FAAFB;
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].mark = i + 1 < rows.size() && rows[i + 1].depth > rows[i].depth
                           ? winrt::NodeMark::Open
                           : winrt::NodeMark::Leaf;
    return rows;
}

std::shared_ptr<winrt::WindowSnapshot> Snapshot(const winrt::SharedRows<winrt::TreeRow>& rows,
                                                int selected) {
    auto snapshot = std::make_shared<winrt::WindowSnapshot>();
    snapshot->id = 1;
    snapshot->definition = &kevo::TreeWindowDefinition();
    snapshot->opened = true;
    snapshot->hidden = false;
    std::vector<winrt::DropRow> choices;
    for (const auto& row : rows)
        choices.push_back({row.position, row.text});
    static const winrt::SharedRows<winrt::DropRow> shared_choices(choices, 1);
    for (const auto& control : kevo::TreeWindowDefinition().controls) {
        winrt::ControlSnapshot shown;
        shown.number = control.number;
        shown.kind = control.kind;
        if (control.number == kevo::kList1) {
            shown.rows = rows;
            shown.selected_row = selected;
        }
        if (control.number == kevo::kList2)
            shown.choices = shared_choices;
        snapshot->controls.push_back(shown);
    }
    return snapshot;
}

struct Shown {
    desktop::WindowWidget widget;
    QTreeView* view;
    explicit Shown(const winrt::WindowSnapshot& first)
        : widget(first, {KEVO_IMAGE_DIR, [](const common::Message&) {}}),
          view(dynamic_cast<QTreeView*>(widget.ControlWidget(kevo::kList1))) {
        widget.show();
        widget.Show(first);
        QApplication::processEvents();
    }
    // The publication taken into the widgets and their models; with paint, also what it left
    // for Qt to lay out and repaint.
    void Show(const winrt::WindowSnapshot& snapshot, bool paint) {
        widget.Show(snapshot);
        if (!paint)
            return;
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
};

// Copying the 141 rows of a publication by value, the anchor of both figures.
double CopyRows(const winrt::SharedRows<winrt::TreeRow>& rows) {
    constexpr std::size_t kBatch = 16;
    return bench::PerCall(kBatch, [&] {
        std::vector<winrt::TreeRow> copy(rows.begin(), rows.end());
        benchmark::DoNotOptimize(copy.data());
    });
}

// Each iteration shows the other of the two snapshots (painted too when the argument says so),
// timed beside copying the rows by value.
void ShowInTurn(benchmark::State& state, Shown& shown, const winrt::WindowSnapshot& first,
                const winrt::WindowSnapshot& second,
                const winrt::SharedRows<winrt::TreeRow>& rows) {
    bool flip = false;
    bench::RunAnchored(
        state, "copying the 141 rows by value",
        [&] {
            const bench::Clock::time_point start = bench::Clock::now();
            shown.Show((flip = !flip) ? second : first, state.range(0) != 0);
            return bench::SecondsBetween(start, bench::Clock::now());
        },
        [&] { return CopyRows(rows); });
}

// Each iteration shows the other of two publications of 141 different expanded rows.
void PublishExpandedRows(benchmark::State& state) {
    const winrt::SharedRows<winrt::TreeRow> one(ExpandedRows("Entrada"), 1),
        other(ExpandedRows("Registro"), 2);
    const auto first = Snapshot(one, 1), second = Snapshot(other, 1);
    Shown shown(*first);
    ShowInTurn(state, shown, *first, *second, one);
}
BENCHMARK(PublishExpandedRows)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Each iteration moves the selection between two rows of the same publication's rows.
void PublishSelectionOnly(benchmark::State& state) {
    const winrt::SharedRows<winrt::TreeRow> rows(ExpandedRows("Entrada"), 1);
    const auto first = Snapshot(rows, 5), second = Snapshot(rows, 6);
    Shown shown(*first);
    int resets = 0;
    QObject::connect(shown.widget.TreeModel(kevo::kList1), &QAbstractItemModel::modelReset,
                     [&resets] { ++resets; });
    ShowInTurn(state, shown, *first, *second, rows);
    if (resets != 0)
        state.SkipWithError("a selection-only publication rebuilt the model");
}
BENCHMARK(PublishSelectionOnly)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
