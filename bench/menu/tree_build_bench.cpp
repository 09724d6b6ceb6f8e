// Building the whole menu (assembly, finishing and collapsing) beside copying the finished queue's
// bytes, in the same run. Targets: at most 5 times the copy with the entry check off, 7 with it on.
//
// The rows are copied whole (444 bytes each). GCC expands those copies, and the blanking of a new
// record, inline as rep movsq / rep stosq, slower than the C library's memcpy and memset (a profile
// put over half the build in the copy of AddRow); the module's files are therefore built with
// -mstringop-strategy=libcall (GCC on x86-64 only: the option is GCC's). Ratios measured side by
// side on a loaded 15-core machine, entry check off / on (ranges over alternating runs):
//   inline rep movs (GCC's default)                      6.5-8.5 / 10.4-14.4
//   -mmemcpy-strategy=vector_loop (and -mmemset-...)     4.4-5.8 /  7.3-11.0
//   -mstringop-strategy=libcall (chosen)                 4.0-5.2 /  6.4-9.9
// A compact entry was not tried: the copies already cost what memcpy costs.
// The entry check asks the checks taken once per build (one indirect call and, with the store's
// policy, one set lookup per row); before, each row went through two locks and two shared
// pointers, 14-21 times the copy. With the check on the figure is bimodal on the shared machine:
// 6.4-6.7 in some runs, 9.4-9.9 in others, from about 15 to 28 ns a row for the check; the
// machine gives no branch counters to tell why. Two later runs (load average 7-9): off 4.89 and
// 4.93, on 9.83 and 9.01, both in the slower mode.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/anchored.h"
#include "environment/varsis/variable_source.h"
#include "environment/zeglib/security_policy.h"
#include "menu/entry_queue.h"
#include "menu/tree_assembly.h"
#include "platform/shared_data.h"

namespace {

void SignIn() {
    ZEG::USUARIO.Set("ANA");
    ZEG::APLICACION.Set("SALUDOC");
    ZEG::GRUPO.Set("G7");
    GLO::USUARIO.Set("ANA");
    GLO::BOTON.Set("");
    // The default policy grants everything and keeps nothing: the measure is the menu's own work.
    zeglib::InstallPolicy(nullptr);
    auto settings = std::make_shared<varsis::ScriptedVariables>();
    settings->Set("ManejoDotacionANA", "A");
    settings->Set("Xdot:BodegaInv", "01");
    varsis::InstallSource(settings);
}

// Argument 1: every entry passes the access check as well. The anchor copies the finished queue's
// bytes.
void BM_BuildFinishCollapse(benchmark::State& bench) {
    SignIn();
    kevo::TreeAppState state;
    state.loc.EntryCheck = bench.range(0) == 1 ? "1" : " ";
    const auto build = [&] {
        state.QPRC.Free(); // the window set-up empties the queue before each build
        kevo::BuildTree(state);
        kevo::CollapseAll(state);
        benchmark::DoNotOptimize(state.QPRC.Records().data());
        benchmark::ClobberMemory();
    };
    build();
    const std::size_t bytes = state.QPRC.Records().size() * sizeof(QPRCRecord);
    std::vector<unsigned char> copy(bytes);
    const auto copy_queue = [&] {
        std::memcpy(copy.data(), state.QPRC.Records().data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    };
    constexpr std::size_t kBatch = 16;
    bench::RunAnchored(
        bench, "memcpy of the finished queue",
        [&] {
            const double seconds = bench::PerCall(kBatch, build);
            varsis::ClearReads(); // the reader keeps a record of every read
            return seconds;
        },
        [&] { return bench::PerCall(kBatch, copy_queue); });
    bench.counters["rows"] = state.QPRC.Count();
    bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildFinishCollapse)
    ->ArgName("entry_check")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2000);

} // namespace
