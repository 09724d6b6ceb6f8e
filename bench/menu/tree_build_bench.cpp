// Building the whole menu (assembly, finishing and collapsing) beside copying the finished queue's
// bytes, in the same run.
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
