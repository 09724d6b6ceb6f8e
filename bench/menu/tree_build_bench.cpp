// Building the whole menu (assembly, finishing and collapsing) beside copying the finished queue,
// in the same run. Targets: at most 5 times the copy with the entry check off, 7 with it on.
//
// The queue is compact (platform/menu_entry_queue.h): 36 bytes an entry and its texts without
// trailing blanks, 11,975 bytes for the menu where 141 full-width records took 62,604. The anchor
// is what a copy of the queue moves, a copy into a queue that has the room; it is about five times
// cheaper than the memcpy of the full-width records it replaces, and the targets are out of reach
// against it: 5 times the copy leaves about 6 ns a row for the whole build. Nanoseconds per build,
// entry check off / on, measured side by side with the full-width queue in alternating runs on a
// loaded 15-core machine:
//   full-width records, before                          2,700-4,400 / 4,200-8,300
//   compact, texts trimmed before they are copied       7,000-12,600 / 7,200-12,900
//   compact, catalogue texts trimmed at compile time    10,500-11,800 / 12,000-12,500
//   the same, texts trimmed once copied (chosen)        6,400-11,700 / 7,000-12,700
// The full-width build took 3.9-5.2 / 6.4-9.9 times its memcpy; the chosen one takes 51-71 /
// 63-83 times the copy of the compact queue (110-190 ns).
// The build is therefore slower than with full-width records: about 2.5 times with the check off
// and 1 to 1.7 times with it on, the figures swinging with the machine's load (one run of
// scripts/bench at a load average near 100: 12,400 / 13,500 ns, 77 / 83 times the copy). A leaner
// catalogue row (its texts without the full-width record) would be the next step to try.
// A profile put the loss in the loads of the catalogue's rows (about 77 KB of tables, 552 bytes a
// row): reading where a text ends before copying it waited for each row's bytes, where the
// full-width copy streamed them; a text is therefore trimmed in the queue's store once copied, and
// the catalogue rows carry views of their texts trimmed when the tables are compiled. Building an
// entry on the stack and copying it into the queue cost more than the rest of the append (a wide
// load of bytes just written narrowly); it is built where it lies. The fixed-width fields are
// written with memmove and memset: their byte loops showed in the profile, in each Get of the entry
// buffer.
//
// Before the queue was compact the rows were copied whole, and GCC expanded those copies, and the
// blanking of a new record, inline as rep movsq / rep stosq, slower than the C library's memcpy and
// memset; the module's files are therefore built with -mstringop-strategy=libcall (GCC on x86-64
// only: the option is GCC's). Ratios to the memcpy of the full-width queue then, entry check off /
// on: inline rep movs (GCC's default) 6.5-8.5 / 10.4-14.4, -mmemcpy-strategy=vector_loop (and
// -mmemset-...) 4.4-5.8 / 7.3-11.0, -mstringop-strategy=libcall 4.0-5.2 / 6.4-9.9.
// The entry check asks the checks taken once per build (one indirect call and, with the store's
// policy, one set lookup per row); before, each row went through two locks and two shared
// pointers, 14-21 times the full-width copy. With the check on the figure was bimodal on the
// shared machine, from about 15 to 28 ns a row for the check; the machine gives no branch counters
// to tell why.
#include <benchmark/benchmark.h>

#include <memory>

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
        benchmark::DoNotOptimize(state.QPRC);
        benchmark::ClobberMemory();
    };
    build();
    // A copy into a queue that already has the room moves the queue's bytes and allocates nothing.
    QPRCQueue copy = state.QPRC;
    const auto copy_queue = [&] {
        copy = state.QPRC;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    };
    constexpr std::size_t kBatch = 16;
    bench::RunAnchored(
        bench, "copy of the finished queue",
        [&] {
            const double seconds = bench::PerCall(kBatch, build);
            varsis::ClearReads(); // the reader keeps a record of every read
            return seconds;
        },
        [&] { return bench::PerCall(kBatch, copy_queue); });
    bench.counters["rows"] = state.QPRC.Count();
    bench.counters["bytes"] = static_cast<double>(state.QPRC.Bytes());
}
BENCHMARK(BM_BuildFinishCollapse)
    ->ArgName("entry_check")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2000);

} // namespace
