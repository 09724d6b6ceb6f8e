// Building the whole menu (assembly, finishing and collapsing) against copying the finished
// queue's bytes, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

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

// Argument 1: every entry passes the access check as well.
void BM_BuildFinishCollapse(benchmark::State& bench) {
    SignIn();
    kevo::TreeAppState state;
    state.loc.EntryCheck = bench.range(0) == 1 ? "1" : " ";
    for (auto _ : bench) {
        state.QPRC.Free(); // the window set-up empties the queue before each build
        kevo::BuildTree(state);
        kevo::CollapseAll(state);
        benchmark::DoNotOptimize(state.QPRC.Records().data());
        benchmark::ClobberMemory();
        varsis::ClearReads(); // the reader keeps a record of every read
    }
    bench.counters["rows"] = state.QPRC.Count();
}
BENCHMARK(BM_BuildFinishCollapse)->ArgName("entry_check")->Arg(0)->Arg(1);

void BM_CopyFinishedQueue(benchmark::State& bench) {
    SignIn();
    kevo::TreeAppState state;
    kevo::BuildTree(state);
    kevo::CollapseAll(state);
    const std::size_t bytes = state.QPRC.Records().size() * sizeof(QPRCRecord);
    std::vector<unsigned char> copy(bytes);
    for (auto _ : bench) {
        std::memcpy(copy.data(), state.QPRC.Records().data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CopyFinishedQueue);

} // namespace
