// Kevo:TreeApp from its call to the moment its window is open and waits for input, beside a
// std::thread created and joined; a selection change's publication beside copying the rows a
// publication by value used to copy; and the heap that 1000 open windows take in one process.
//
// The security policy is the default one (every procedure granted, nothing under control
// security); the front ends keep what a front end keeps, the latest snapshot of each window.
//
// The heap per window is within its 64 KB budget (65,536 bytes): about 23,300 measured, 71,200
// while the menu queue held full-width records (141 entries of 444, 62,604 bytes). The queue keeps
// each entry's short fields with the place and lengths of its texts (36 bytes, 5,076 for the menu)
// and the texts without their trailing blanks in one store for the whole queue (6,899 bytes; 7,681
// with the store's spare room). What a window keeps besides: its state with the entry buffer and
// the loc: variables at their widths (1,696), the runtime's window with its ten controls (about
// 1,830), its thread's record (408), the control-security queue (328), the snapshot the front end
// keeps (about 1,850: the lists' rows are shared by the windows that show equal rows) and malloc's
// own share per thread (about 2,000).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "bench/support/anchored.h"
#include "environment/runtime/front_end.h"
#include "environment/runtime/runtime_control.h"
#include "environment/runtime/tree_rows.h"
#include "menu/entry_queue.h"
#include "menu/tree_assembly.h"
#include "module/entries.h"
#include "platform/shared_data.h"
#include "window/queue_list_source.h"
#include "window/window_bindings.h"
#include "window/window_definition.h"

namespace kevo {
namespace {

using bench::Clock;

// Keeps the latest snapshot of every window and notes when windows first wait for input.
class KeepingFrontEnd : public winrt::FrontEnd {
  public:
    void Publish(std::shared_ptr<const winrt::WindowSnapshot> snapshot) override {
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        if (snapshot->opened && snapshot->waiting_for_input && !open_.contains(snapshot->id)) {
            open_[snapshot->id] = now;
            changed_.notify_all();
        }
        kept_[snapshot->id] = std::move(snapshot);
    }
    void WindowClosed(winrt::WindowId window) override {
        std::lock_guard lock(mutex_);
        kept_.erase(window);
        open_.erase(window);
    }
    winrt::Button AskMessage(const winrt::MessageBoxRequest&) override { return winrt::kCancel; }

    // Waits until count windows have opened; their ids and when each opened.
    std::map<winrt::WindowId, Clock::time_point> WaitForOpen(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_.size() >= count; });
        return open_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<winrt::WindowId, Clock::time_point> open_;
    std::map<winrt::WindowId, std::shared_ptr<const winrt::WindowSnapshot>> kept_;
};

void CloseAll(const std::map<winrt::WindowId, Clock::time_point>& windows) {
    for (const auto& [window, opened] : windows)
        winrt::SendInput(window, winrt::Input::CloseWindow());
}

double ThreadCreateAndJoin() {
    const Clock::time_point start = Clock::now();
    std::thread thread([] {});
    thread.join();
    return bench::SecondsBetween(start, Clock::now());
}

void BM_TreeAppUntilOpen(benchmark::State& bench) {
    ZEG::APLICACION.Set("SALUDOC");
    bench::RunAnchored(
        bench, "std::thread create + join",
        [] {
            KeepingFrontEnd front_end;
            winrt::control::InstallFrontEnd(&front_end);
            Clock::time_point called;
            winrt::control::RuntimeThread run = winrt::control::Run([&called] {
                called = Clock::now();
                KEVO_TREEAPP();
            });
            const auto opened = front_end.WaitForOpen(1);
            CloseAll(opened);
            run.Join();
            winrt::control::InstallFrontEnd(nullptr);
            return bench::SecondsBetween(called, opened.begin()->second);
        },
        ThreadCreateAndJoin);
}
BENCHMARK(BM_TreeAppUntilOpen)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The tree window of the full menu on this thread: selecting a row and redisplaying publishes a
// snapshot whose rows are unchanged. The anchor copies the rows of both lists by value.
void BM_SelectionChangePublication(benchmark::State& bench) {
    KeepingFrontEnd front_end;
    winrt::control::InstallFrontEnd(&front_end);
    winrt::control::RuntimeThread run = winrt::control::Run([&bench] {
        TreeAppState state;
        BuildTree(state);
        QueueListSource rows(state.QPRC);
        const auto bindings = TreeWindowBindings(state, rows);
        winrt::Window* window = winrt::CreateWindow(TreeWindowDefinition(), bindings);
        state.window = window;
        CollapseAll(state);
        winrt::Open(*window);
        int row = 0;
        constexpr std::size_t kBatch = 64;
        bench::RunAnchored(
            bench, "copying both lists' rows by value",
            [&] {
                return bench::PerCall(kBatch, [&] {
                    row = row % 3 + 1;
                    winrt::SelectRow(*window, kList1, row);
                    winrt::Display(*window);
                });
            },
            [&] {
                return bench::PerCall(kBatch, [&] {
                    std::vector<winrt::TreeRow> tree = winrt::VisibleTreeRows(rows);
                    std::vector<winrt::DropRow> drop;
                    for (int position = 1; position <= rows.Count(); ++position)
                        drop.push_back({position, std::string(rows.Row(position).text)});
                    benchmark::DoNotOptimize(tree.data());
                    benchmark::DoNotOptimize(drop.data());
                });
            });
        bench.counters["target_ns"] = 2000;
        winrt::DestroyWindow(window);
    });
    run.Join();
    winrt::control::InstallFrontEnd(nullptr);
}
BENCHMARK(BM_SelectionChangePublication)->UseManualTime()->Iterations(2000);

// 1000 menus open at once, each on its thread, with a front end that keeps each one's latest
// snapshot. Every thread allocates from the main arena, so the heap in use covers them all.
void BM_HeapPerOpenWindow(benchmark::State& bench) {
    constexpr std::size_t kWindows = 1000;
    mallopt(M_ARENA_MAX, 1);
    ZEG::APLICACION.Set("SALUDOC");
    double per_window = 0;
    for (auto _ : bench) {
        KeepingFrontEnd front_end;
        winrt::control::InstallFrontEnd(&front_end);
        const std::size_t before = mallinfo2().uordblks;
        std::vector<winrt::control::RuntimeThread> runs;
        runs.reserve(kWindows);
        for (std::size_t i = 0; i < kWindows; ++i)
            runs.push_back(winrt::control::Run([] { KEVO_TREEAPP(); }));
        const auto opened = front_end.WaitForOpen(kWindows);
        const std::size_t after = mallinfo2().uordblks;
        per_window = static_cast<double>(after - before) / kWindows;
        CloseAll(opened);
        for (auto& run : runs)
            run.Join();
        winrt::control::InstallFrontEnd(nullptr);
    }
    bench.counters["heap_per_window_bytes"] = per_window;
    bench.counters["target_bytes"] = 64 * 1024;
    bench.counters["ratio"] = per_window / (64 * 1024);
    bench.SetLabel("anchor: the 64 KB budget");
}
BENCHMARK(BM_HeapPerOpenWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kevo
