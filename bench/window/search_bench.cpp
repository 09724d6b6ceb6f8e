// The tree search over the whole catalogue for a text that matches no entry: every row examined.
#include <benchmark/benchmark.h>

#include "menu/tree_assembly.h"
#include "state/tree_app_state.h"
#include "window/tree_search.h"

namespace kevo {
namespace {

// The full menu as an unrestricted user sees it, built without a window.
TreeAppState FullCatalogue() {
    TreeAppState state;
    BuildTree(state);
    return state;
}

void SearchNothingFound(benchmark::State& bench, const char* text, std::uint8_t exact) {
    TreeAppState state = FullCatalogue();
    state.loc.find = text;
    state.loc.exact = exact;
    for (auto _ : bench)
        benchmark::DoNotOptimize(FindEntry(state, 1));
    bench.counters["rows"] = state.QPRC.Count();
}

void BM_SearchSubstringNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, "xyz", 0);
}
void BM_SearchAccentedSubstringNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, "tránsito aéreo", 0);
}
void BM_SearchExactNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, "historia", 1);
}
void BM_SearchLongestTextNotFound(benchmark::State& bench) {
    SearchNothingFound(bench, std::string(255, 'a').c_str(), 0);
}

BENCHMARK(BM_SearchSubstringNotFound);
BENCHMARK(BM_SearchAccentedSubstringNotFound);
BENCHMARK(BM_SearchExactNotFound);
BENCHMARK(BM_SearchLongestTextNotFound);

} // namespace
} // namespace kevo
