// Kevo:TreeApp from its call to the moment its window is open and waits for input, with the
// default security policy (every procedure granted, nothing under control security) and a front
// end that only notes when the window first waits for input.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/shared_data.h"
#include "runtime/front_end.h"
#include "runtime/runtime_control.h"
#include "window/tree_app.h"

namespace kevo {
namespace {

using Clock = std::chrono::steady_clock;

class OpenTimer : public winrt::FrontEnd {
  public:
    void Publish(std::shared_ptr<const winrt::WindowSnapshot> snapshot) override {
        if (!snapshot->opened || !snapshot->waiting_for_input)
            return;
        std::lock_guard lock(mutex_);
        if (!open_) {
            open_ = Opened{snapshot->id, Clock::now()};
            changed_.notify_all();
        }
    }
    void WindowClosed(winrt::WindowId) override {}
    winrt::Button AskMessage(const winrt::MessageBoxRequest&) override { return winrt::kCancel; }

    void Reset() {
        std::lock_guard lock(mutex_);
        open_.reset();
    }
    struct Opened {
        winrt::WindowId window;
        Clock::time_point at;
    };
    Opened WaitForOpen() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_.has_value(); });
        return *open_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Opened> open_;
};

void BM_TreeAppUntilOpen(benchmark::State& bench) {
    OpenTimer timer;
    winrt::control::InstallFrontEnd(&timer);
    ZEG::APLICACION.Set("SALUDOC");
    for (auto _ : bench) {
        timer.Reset();
        Clock::time_point called;
        winrt::control::RuntimeThread run = winrt::control::Run([&called] {
            called = Clock::now();
            TreeApp();
        });
        const OpenTimer::Opened opened = timer.WaitForOpen();
        winrt::SendInput(opened.window, winrt::Input::CloseWindow());
        run.Join();
        bench.SetIterationTime(std::chrono::duration<double>(opened.at - called).count());
    }
    winrt::control::InstallFrontEnd(nullptr);
}

BENCHMARK(BM_TreeAppUntilOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kevo
