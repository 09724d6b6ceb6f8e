// Building the whole menu (assembly, finishing and collapsing) beside copying the finished queue,
// in the same run. Targets: at most 5 times the copy with the entry check off, 7 with it on.
//
// Out of reach, and proven so by the floor: BM_BuildFloor does only what a build must do at every
// opening, whatever its design, each asked as the build asks it: the finished menu's 141 entries,
// already packed, appended in one run (BM_AppendFinishedEntries, 3.4-3.7 times the copy alone),
// the two settings read through the system-variable reader, and the security checks taken once
// for the build answering the nine groups' process-control questions and the access checks (1
// with the entry check off, the administration branch's; 130 with it on). In 16 alternating runs
// at a load average of 4.6 to 4.9 it took 5.1-5.9 / 7.7-8.8 times the copy (medians 5.2 / 8.2;
// 456-747 / 724-1,150 ns), above the targets in every run. The build took 14.7-18.7 / 18.6-23.3
// (medians 14.9 / 18.8; 1,350-2,576 / 1,706-3,287 ns) where the build before this round took
// 20.9-27.0 / 23.9-32.3 (medians 21.4 / 26.0) in the runs beside it. Taking away each part of the
// floor in turn (five alternating runs at a load average of 2.5, before this round's changes to
// the security checks and the reader; the floor itself 8.3 / 11.8 in the medians of those runs):
// without the settings 7.2 / 10.0, without the process-control questions 6.5 / 8.3, without the
// access checks 7.4 / 7.7. The profile of the build now, entry check off: the walk 24% (BuildBranch
// with its rows' loop inlined), the runs' appends 20%, memmove 13% (the runs' texts and the
// anchor's copy), finishing 8%, collapsing 7%, the rows' security decisions 5%, the settings 3%.
//
// This round, in alternating runs of the build before and after each step (medians of the ratio,
// off / on, 12 runs each at a load average of 1.3 to 5.4): asking the nine groups' process-control
// questions of the build's security checks, taken once, instead of the installed policy through
// its lock and shared pointer each time, 24.4 -> 22.9 / 28.3 -> 27.3 (the floor 7.0 -> 5.7 /
// 10.1 -> 8.4); writing the entry buffer once, when the branches are done, instead of at the end
// of each of the 21 branches (415 bytes of fitting, copying and padding each time), 22.9 -> 17.4 /
// 28.4 -> 22.5; reading the settings without the scripted source's second lock and putting the
// supplies-handling identifier together without allocating, in 12 and 16 runs, 16.8 -> 16.9 and
// 17.7 -> 16.6 / 22.0 -> 21.1 and 23.3 -> 20.2 (the floor 6.1 -> 5.8 and 6.5 -> 5.9 / 9.2 -> 8.8
// and 9.7 -> 8.7). Not kept: finishing and collapsing through one loop over the entries' short
// fields, with one change of the queue instead of one a row, 16.7 -> 16.4 / 21.7 -> 21.8 in 14
// runs (load 4.3): no difference. Earlier rounds: appending the rows of a branch that are shown as
// written in runs, one copy of their texts a run, 32.9 -> 27.7 / 36.2 -> 34.0; counting the order
// digits up instead of dividing each position, and checking that packed texts fit without a loop
// over the widths, 24.2 -> 20.6 / 27.7 -> 25.2; keeping the group's control-security question out
// of the decision every entry row calls (inlined, its saving of registers came with every row),
// 20.6 -> 18.4 / 25.3 -> 23.7. Asking the security decision without building the entry alone gave
// no difference beyond the noise. Appending one packed entry at a time took 6.6 times the copy
// where a run of one takes 9.5; the single append is gone, a run being what the build uses.
//
// The queue is compact (platform/menu_entry_queue.h): 36 bytes an entry and its texts without
// trailing blanks, 11,975 bytes for the menu where 141 full-width records took 62,604. The anchor
// is what a copy of the queue moves, a copy into a queue that has the room; it is about five times
// cheaper than the memcpy of the full-width records it replaces, and the targets are out of reach
// against it: 5 times the copy leaves about 6 ns a row for the whole build. Nanoseconds per build,
// entry check off / on, each line measured side by side with the one before it in alternating runs
// on a loaded 15-core machine:
//   full-width records, before                          2,700-4,400 / 4,200-8,300
//   compact, texts trimmed before they are copied       7,000-12,600 / 7,200-12,900
//   compact, catalogue texts trimmed at compile time    10,500-11,800 / 12,000-12,500
//   the same, texts trimmed once copied                 6,400-11,700 / 7,000-12,700
//   lean catalogue rows, texts packed (chosen)          2,830-5,230 / 3,100-5,960
// The last line is ten alternating runs at a load average of 35 to 51, where the line before took
// 5,730-11,190 / 6,380-12,240: the lean rows took 0.26 to 0.85 of the time of the run beside them,
// half in the median (2,980 / 3,350 against 8,370 / 9,120 ns), and 29-37 / 30-42 times the copy of
// the compact queue where the build before took 48-69 / 61-81.
//
// A profile of the build before put the loss in the loads of the catalogue's rows: 21 tables, 552
// bytes a row (about 77 KB), each row a full-width record and views of its texts in it. A row is
// now 16 bytes: where its texts start in its table's texts, their four lengths, its depth and how
// it is added. A table's texts lie side by side as the queue stores them (QPRCPackedTexts), fitted
// to their fields, trimmed and the key upper-cased when the program is compiled (CompileTable):
// 9,192 bytes of tables for the 141 rows, and a row goes into the queue with one copy of a known
// length. The walker's own tests compile their tables the same way: no table is compiled while the
// program runs. Measured on the way, entry check off, in five alternating runs at
// a load average of 32: the lean rows with the entry's level written into a copy of the kept fields
// just before the copy into the queue took 3,600-3,780 ns (a wide load of bytes just written
// narrowly, at every row); writing the level into the entry once it lies in the queue, building the
// entry in place instead of blanking it first, and unpacking the texts without an array of pointers
// took 2,830-2,900. The profile now: the queue's append 16%, the security decisions around it 13%,
// memmove and memset 18% (the texts' copies, and the entry buffer rewritten at full width at the
// end of each of the 21 branches), the walk 13%, numbering and colouring the rows 9%, collapsing
// 4%. Building an entry on the stack and copying it into the queue cost more than the rest of the
// append; it is built where it lies. A text that is not packed ahead (Add of a view or a record,
// Put) is trimmed in the queue's store once copied: reading where it ends before the copy waited
// for its bytes.
//
// Before the queue was compact the rows were copied whole, and GCC expanded those copies, and the
// blanking of a new record, inline as rep movsq / rep stosq, slower than the C library's memcpy and
// memset; the module's files are therefore built with -mstringop-strategy=libcall (GCC on x86-64
// only: the option is GCC's). Ratios to the memcpy of the full-width queue then, entry check off /
// on: inline rep movs (GCC's default) 6.5-8.5 / 10.4-14.4, -mmemcpy-strategy=vector_loop (and
// -mmemset-...) 4.4-5.8 / 7.3-11.0, -mstringop-strategy=libcall 4.0-5.2 / 6.4-9.9. With the lean
// catalogue rows, six alternating runs gave GCC's default strategy 35.9-41.0 / 37.2-45.3 times the
// copy of the compact queue, and libcall 34.7-35.6 / 39.1-40.9: no clear difference, libcall stays.
// The entry check asks the checks taken once per build (one indirect call and, with the store's
// policy, one set lookup per row); before, each row went through two locks and two shared
// pointers, 14-21 times the full-width copy. With the check on the figure was bimodal on the
// shared machine, from about 15 to 28 ns a row for the check; the machine gives no branch counters
// to tell why.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/anchored.h"
#include "environment/varsis/variable_source.h"
#include "environment/zeglib/recording_policy.h"
#include "environment/zeglib/security_policy.h"
#include "menu/access_check.h"
#include "menu/entry_queue.h"
#include "menu/tree_assembly.h"
#include "platform/security.h"
#include "platform/shared_data.h"
#include "platform/system_variables.h"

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

// Runs the figure, a batch of calls at a time, beside the anchor both figures share: copying the
// finished queue into a queue that already has the room, which moves its bytes and allocates
// nothing. after_batch runs, untimed, after each batch of the figure.
template <class Figure, class AfterBatch>
void BesideACopyOf(benchmark::State& bench, const QPRCQueue& finished, Figure figure,
                   AfterBatch after_batch) {
    QPRCQueue copy = finished;
    const auto copy_queue = [&] {
        copy = finished;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    };
    constexpr std::size_t kBatch = 16;
    bench::RunAnchored(
        bench, "copy of the finished queue",
        [&] {
            const double seconds = bench::PerCall(kBatch, figure);
            after_batch();
            return seconds;
        },
        [&] { return bench::PerCall(kBatch, copy_queue); });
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
    const QPRCQueue finished = state.QPRC;
    // The reader keeps a record of every read.
    BesideACopyOf(bench, finished, build, [] { varsis::ClearReads(); });
    bench.counters["rows"] = state.QPRC.Count();
    bench.counters["bytes"] = static_cast<double>(state.QPRC.Bytes());
}
BENCHMARK(BM_BuildFinishCollapse)
    ->ArgName("entry_check")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2000);

// The finished menu's entries, already packed, as the build appends them in a run: each entry's
// short fields, the lengths of its texts and where they lie packed in the finished queue's store.
class PackedEntries {
  public:
    explicit PackedEntries(const QPRCQueue& finished) {
        for (int position = 1; position <= finished.Count(); ++position) {
            const QPRCEntryView entry = finished[position];
            fields_.push_back(entry);
            rows_.push_back({{static_cast<std::uint8_t>(entry.TEXTO.size()),
                              static_cast<std::uint8_t>(entry.PROCEDIMIENTO.size()),
                              static_cast<std::uint8_t>(entry.PROCESO.size()),
                              static_cast<std::uint8_t>(entry.MODULO.size())},
                             entry.LEVEL});
            texts_.push_back(entry.TEXTO.data());
        }
    }

    // Empties the queue and appends every entry, in one run with the first one's fields or one
    // entry an append.
    void AppendTo(QPRCQueue& queue, bool in_one_run) const {
        queue.Free();
        queue.Reserve(fields_.size());
        if (in_one_run) {
            queue.AddRun(fields_.front(), texts_.front(), std::span<const PackedRow>(rows_));
        } else {
            for (std::size_t i = 0; i < fields_.size(); ++i)
                queue.AddRun(fields_[i], texts_[i], std::span<const PackedRow>(&rows_[i], 1));
        }
    }

  private:
    struct PackedRow {
        std::array<std::uint8_t, QPRCPackedTexts::kTexts> lengths;
        std::int32_t level;
    };
    std::vector<QPRCShortFields> fields_;
    std::vector<PackedRow> rows_;
    std::vector<const char*> texts_;
};

// The finished menu, built once with the entry check off.
QPRCQueue FinishedMenu() {
    kevo::TreeAppState state;
    state.loc.EntryCheck = " ";
    kevo::BuildTree(state);
    kevo::CollapseAll(state);
    return state.QPRC;
}

// The floor under the figure above: the finished menu's entries, already packed, appended to an
// emptied queue through its interface, with no walk, no settings and no checks; beside the same
// anchor. Argument 0: one entry an append; 1: all of them in one run with the first one's fields,
// as the build appends the rows of a branch that are shown as written.
void BM_AppendFinishedEntries(benchmark::State& bench) {
    SignIn();
    const QPRCQueue finished = FinishedMenu();
    const PackedEntries entries(finished);
    QPRCQueue appended = finished;
    const auto append = [&] {
        entries.AppendTo(appended, bench.range(0) == 1);
        benchmark::DoNotOptimize(appended);
        benchmark::ClobberMemory();
    };
    BesideACopyOf(bench, finished, append, [] {});
    bench.counters["rows"] = appended.Count();
    bench.counters["bytes"] = static_cast<double>(appended.Bytes());
}
BENCHMARK(BM_AppendFinishedEntries)
    ->ArgName("one_run")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2000);

// What a build asks of the outside at every opening, whatever its design, as one build with the
// given entry check asked it: the settings it reads, the processes whose control security it asks
// about and the procedures it asks the access check of.
struct OpeningQuestions {
    std::vector<varsis::VariableRead> settings;
    std::vector<std::string> processes;
    std::vector<std::string> procedures;
};

OpeningQuestions QuestionsOfABuild(std::string_view entry_check) {
    const auto recording =
        std::make_shared<zeglib::RecordingPolicy>(std::make_shared<zeglib::ScriptedPolicy>());
    zeglib::InstallPolicy(recording);
    varsis::ClearReads();
    kevo::TreeAppState state;
    state.loc.EntryCheck = entry_check;
    kevo::BuildTree(state);
    OpeningQuestions asked;
    asked.settings = varsis::Reads();
    for (const zeglib::SecurityDecision& decision : recording->Decisions()) {
        if (decision.operation == "LEERSPR")
            asked.processes.push_back(decision.arguments.at(1));
        else if (decision.operation == "O_VERIFI")
            asked.procedures.push_back(decision.arguments.at(2));
    }
    varsis::ClearReads();
    zeglib::InstallPolicy(nullptr);
    return asked;
}

// The floor of the whole build: the finished entries appended in one run, with the questions every
// opening asks, each as the build asks it (the settings through the reader, the process-control
// questions and the access checks of the build's checks); beside the same anchor.
// Argument 1: with the entry check on.
void BM_BuildFloor(benchmark::State& bench) {
    SignIn();
    const std::string_view entry_check = bench.range(0) == 1 ? "1" : " ";
    const OpeningQuestions asked = QuestionsOfABuild(entry_check);
    const QPRCQueue finished = FinishedMenu();
    const PackedEntries entries(finished);
    kevo::TreeAppState state;
    state.QPRC = finished;
    const auto floor = [&] {
        for (const varsis::VariableRead& setting : asked.settings)
            benchmark::DoNotOptimize(VARSIS::LEERVSV(setting.identifier, setting.description,
                                                     setting.type_name, setting.default_value));
        {
            const kevo::BuildScope build(state);
            for (const std::string& process : asked.processes)
                benchmark::DoNotOptimize(kevo::ProcessControlOf(state, process));
            for (const std::string& procedure : asked.procedures)
                benchmark::DoNotOptimize(kevo::UserMayUse(state, procedure));
        }
        entries.AppendTo(state.QPRC, true);
        benchmark::DoNotOptimize(state.QPRC);
        benchmark::ClobberMemory();
    };
    BesideACopyOf(bench, finished, floor, [] { varsis::ClearReads(); });
    bench.counters["settings"] = static_cast<double>(asked.settings.size());
    bench.counters["processes"] = static_cast<double>(asked.processes.size());
    bench.counters["procedures"] = static_cast<double>(asked.procedures.size());
}
BENCHMARK(BM_BuildFloor)->ArgName("entry_check")->Arg(0)->Arg(1)->UseManualTime()->Iterations(2000);

} // namespace
