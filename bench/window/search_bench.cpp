// The tree search for texts that match no entry, so that every row is examined, beside
// std::string_view::find over the same folded texts; over the catalogue and over larger queues
// made of its rows repeated. A pattern longer than every text is the exception: the search knows
// the longest text and looks at no row, while the anchor still walks them all. Targets: at most
// 1.5 times the anchor. The exact search runs a loop of its own, apart from the substring one:
// asking the rule on every row of one loop cost 1.6-1.7 times ==, the loop of its own 0.7-0.8,
// beside an anchor that then asked per row too.
//
// The anchors run out of line: inlined into the harness, the == loop compiled as the harness's
// inlining allowed, with its row kept on the stack when the figure always ran first (1.7-1.8 ns a
// row) and in registers once the order alternated (1.1); that, not the order itself, moved the
// exact figure from 1.0 to 1.9 (the order, switched at run time in one build, changed neither
// side). Out of line the == anchor still takes 0.45-1.4 ns a row from one build to the next with
// its code unchanged (where the linker puts it; aligned to 64 bytes in one build it stayed at 1.3).
// The figure moved the same way: with the search's code unchanged, a change elsewhere in the module
// put the exact loop (a few instructions a row, inlined into FindEntry) across a 64-byte line and
// took the figure from 73-149 to 190-257 ns, 1.7-1.9 times == where the build before gave
// 1.19-1.31. Each rule's loop is now a function of its own starting a 64-byte line, so that it
// lies where its own code puts it: 0.85-0.99 (73-78 ns) in six alternating runs beside the build
// before at 1.19-1.29, the substring figures unchanged (1.14-1.37 against 1.15-1.28), load 1-2.
//
// Beyond its comparisons an exact search paid, at 141 rows, 35-46 ns to fold its pattern (17-34 ns
// of it trimming the 255-byte field eight bytes at a time), 23-44 ns to load the last entry into
// the buffer (two library calls per text field) and a memcmp call for each of the 14 texts as long
// as the pattern: 1.67-1.78 times ==, figure 185-230 ns (load 4.9-6.1). Now the trim skips 32
// blanks a step and ends on the word's last non-blank, a field is blanked whole inline and takes
// one call for its text (the entry 17-18 ns), and the exact rule compares the first byte inline
// before the call: 1.12-1.41, figure 89-115 ns, same runs; the substring figures went from
// 1.19-1.28 to 1.07-1.15. Tried and dropped: blanking inline and then memcpy (a length the compiler
// can bound compiles to rep movsq; the search took 200-300 ns, no less than before), and the
// length and first byte of every row compared without a branch (160-170 ns where the inline first
// byte took 130-140).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "bench/support/anchored.h"
#include "menu/tree_assembly.h"
#include "platform/fixed_text.h"
#include "state/tree_app_state.h"
#include "window/search_pattern.h"
#include "window/search_texts.h"
#include "window/tree_search.h"

namespace kevo {
namespace {

// The full menu as an unrestricted user sees it, built without a window, its rows repeated until
// the queue holds the given number.
TreeAppState QueueOf(int rows) {
    TreeAppState state;
    BuildTree(state);
    const int built = state.QPRC.Count();
    state.QPRC.Reserve(static_cast<std::size_t>(rows));
    QPRCRecord row;
    for (int i = 0; state.QPRC.Count() < rows; ++i) {
        state.QPRC.Get(i % built + 1, row);
        state.QPRC.Add(row);
    }
    return state;
}

std::string Folded(std::string_view text) {
    std::string out(text.size(), '\0');
    out.resize(FoldForSearch(text::TrimRight(text), out));
    return out;
}

// The anchors: whether any row's folded text equals, or contains, the pattern. Out of line, as the
// search is, so that their code does not change with what the harness around them inlines.
[[gnu::noinline]] bool AnyEqual(const FoldedTexts& texts, int rows, std::string_view pattern) {
    bool found = false;
    for (int row = 1; row <= rows; ++row)
        found |= texts.At(row) == pattern;
    return found;
}
[[gnu::noinline]] bool AnyContaining(const FoldedTexts& texts, int rows, std::string_view pattern) {
    bool found = false;
    for (int row = 1; row <= rows; ++row)
        found |= texts.At(row).find(pattern) != std::string_view::npos;
    return found;
}

// Arguments: the number of rows.
void SearchNothingFound(benchmark::State& bench, const std::string& text, bool exact) {
    const int rows = static_cast<int>(bench.range(0));
    TreeAppState state = QueueOf(rows);
    state.loc.find = text;
    state.loc.exact = exact ? 1 : 0;
    const FoldedTexts& texts = SearchTexts(state); // folded once, as after the tree is built
    const std::string pattern = Folded(text);
    const std::size_t batch = static_cast<std::size_t>(std::max(1, 20000 / rows));
    const auto search = [&] { benchmark::DoNotOptimize(FindEntry(state, 1)); };
    const auto find = [&] {
        benchmark::DoNotOptimize(exact ? AnyEqual(texts, rows, pattern)
                                       : AnyContaining(texts, rows, pattern));
    };
    bench::RunAnchored(
        bench,
        exact ? "== over the same folded texts" : "string_view::find over the same folded texts",
        [&] { return bench::PerCall(batch, search); }, [&] { return bench::PerCall(batch, find); });
    bench.counters["rows"] = rows;
    bench.counters["figure_ns_per_row"] = bench.counters["figure_ns"] / rows;
    bench.counters["anchor_ns_per_row"] = bench.counters["anchor_ns"] / rows;
}

void BM_SearchSubstringNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, "xyz", false);
}
void BM_SearchLongestTextNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, std::string(255, 'a'), false);
}
void BM_SearchAccentedSubstringNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, "tránsito aéreo", false);
}
void BM_SearchExactNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, "historia", true);
}

// The menu's own size and two far larger trees, to see how the time per row grows.
void AtEverySize(benchmark::internal::Benchmark* b) {
    b->ArgName("rows")->Arg(141)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(1000);
}

BENCHMARK(BM_SearchSubstringNotFound)->Apply(AtEverySize);
BENCHMARK(BM_SearchLongestTextNotFound)->Apply(AtEverySize);
BENCHMARK(BM_SearchAccentedSubstringNotFound)
    ->ArgName("rows")
    ->Arg(141)
    ->UseManualTime()
    ->Iterations(1000);
BENCHMARK(BM_SearchExactNotFound)->ArgName("rows")->Arg(141)->UseManualTime()->Iterations(1000);

} // namespace
} // namespace kevo
