// The dispatch of an accepted row: the route, the key test and the globals for the last key of
// each table; and the time from accepting a row to the started procedure running and to the
// executable's process existing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "dispatch/dispatcher.h"
#include "environment/siblings/call_log.h"
#include "runtime/runtime_control.h"
#include "state/tree_app_state.h"

namespace {

using Clock = std::chrono::steady_clock;

struct LastKey {
    std::string_view branch;
    std::string_view key;
};

// The last key of each table whose launch starts a thread or calls the help generator.
constexpr LastKey kLastKeys[] = {
    {"Salud Ocupacional", "Quimau:WndRptAUV"},
    {"Accidentes", "Xacc:BrwINA"},
    {"Cronogramas", "Xcrnm:TreeAPP"},
    {"Normas", "Doctec:BRWDCM"},
    {"Ayuda", "Sopor:GenAyuda"},
};

void Load(kevo::TreeAppState& state, std::string_view branch, std::string_view key) {
    state.Entry.MODULO = branch;
    state.Entry.PROCEDIMIENTO = key;
    state.Entry.PROCEDIMIENTO.UpperInPlace();
}

// Thread starts are switched to fail, so the figure is the dispatch without the new thread.
void BM_DispatchLastKey(benchmark::State& bench) {
    const LastKey& last = kLastKeys[bench.range(0)];
    bench.SetLabel(std::string(last.branch) + " " + std::string(last.key));
    kevo::TreeAppState state;
    Load(state, last.branch, last.key);
    winrt::control::FailThreadStarts(true);
    std::int64_t since_clear = 0;
    for (auto _ : bench) {
        kevo::DispatchEntry(state);
        benchmark::DoNotOptimize(state.loc.Thread);
        if (++since_clear == 4096) {
            bench.PauseTiming();
            standin::ClearCalls();
            since_clear = 0;
            bench.ResumeTiming();
        }
    }
    winrt::control::FailThreadStarts(false);
    standin::ClearCalls();
}
BENCHMARK(BM_DispatchLastKey)->DenseRange(0, 4)->Iterations(100000);

// From the call of DispatchEntry to the stand-in procedure running on its new thread.
void BM_AcceptToProcedureRunning(benchmark::State& bench) {
    std::mutex mutex;
    std::condition_variable ran;
    Clock::time_point running;
    bool done = false;
    standin::SetProcedureHook([&](const standin::Call&) {
        std::lock_guard lock(mutex);
        running = Clock::now();
        done = true;
        ran.notify_one();
    });
    kevo::TreeAppState state;
    Load(state, "Salud Ocupacional", "Quimau:WndRptAUV");
    for (auto _ : bench) {
        done = false;
        const Clock::time_point accepted = Clock::now();
        kevo::DispatchEntry(state);
        std::unique_lock lock(mutex);
        ran.wait(lock, [&] { return done; });
        bench.SetIterationTime(std::chrono::duration<double>(running - accepted).count());
    }
    standin::SetProcedureHook(nullptr);
    winrt::control::JoinStartedThreads();
    standin::ClearCalls();
}
BENCHMARK(BM_AcceptToProcedureRunning)->UseManualTime()->Iterations(2000);

// DispatchEntry returns once the process has been created and its program executed.
void BM_AcceptToProcessExisting(benchmark::State& bench) {
    ::setenv("KEVO_EXECUTABLE_LOG", "/dev/null", 1);
    winrt::control::SetExecutableDirectory(KEVO_EXECUTABLES_DIR);
    kevo::TreeAppState state;
    state.loc.LaunchParameters = "ANA,secreto,1,G7,EMPRESA";
    Load(state, "Ausentismo", "Xausm:TreeApp");
    for (auto _ : bench)
        kevo::DispatchEntry(state);
}
BENCHMARK(BM_AcceptToProcessExisting)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
