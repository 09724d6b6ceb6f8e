// `kevo-host print-menu` as a whole process, from its start to its exit, beside
// `sqlite3 :memory: 'select 1'`, the two started alternately. The host works on a database of its
// own in a temporary folder, named by an INI file there and created by a first run before the
// measure. Target: a ratio of at most 2.
//
// Out of reach, and why: the floor alone is about 2. BM_ModuleLoadProcess times a C++ program that
// only loads the module as the host does (libkevo.so, its 26 siblings, the window runtime, the
// security service and the call log, all bound at load) and exits: 1.8 to 2.1 times the anchor.
// A C++ program that does nothing costs 0.8 of the anchor; each of the thirty libraries about
// 70 µs more (four segments to map, one to protect, its relocations), and the kernel's teardown of
// their pages at exit. Of print-menu's 3.6 times (about 7.8 ms, medians of 400 runs timed at each
// step): start to main 2.3 ms (the libraries the host needs at start: libstdc++, SQLite and five of
// the thirty), locale, settings, log and user 0.4, opening the store 0.55 (SQLite reading its
// schema), loading and initialising the module 1.9, the menu on its thread 0.95, the listing 0.2,
// terminating the module 0.3, and the exit 0.95.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/anchored.h"
#include "bench/support/run_to_exit.h"

namespace {

void BM_PrintMenuProcess(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kevo-print-menu-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path ini = folder / "kevo.ini";
    std::ofstream(ini) << "[kevo]\ndatabase=" << (folder / "kevo.db").string()
                       << "\nlog=" << (folder / "kevo-host.log").string() << "\n";
    const std::vector<std::string> print_menu = {KEVO_HOST_PATH, "print-menu", "--ini",
                                                 ini.string()};
    const std::vector<std::string> sqlite = {"/usr/bin/sqlite3", ":memory:", "select 1"};
    if (bench::RunToExit(print_menu) == 0 || bench::RunToExit(sqlite) == 0) {
        state.SkipWithError("cannot run kevo-host print-menu or sqlite3");
        std::filesystem::remove_all(folder);
        return;
    }
    bench::RunAnchored(
        state, "sqlite3 :memory: 'select 1'", [&] { return bench::RunToExit(print_menu); },
        [&] { return bench::RunToExit(sqlite); });
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrintMenuProcess)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// The floor under the figure above: a process that only loads the module and the libraries it
// needs, beside the same anchor.
void BM_ModuleLoadProcess(benchmark::State& state) {
    const std::vector<std::string> load = {KEVO_MODULE_FLOOR_PATH};
    const std::vector<std::string> sqlite = {"/usr/bin/sqlite3", ":memory:", "select 1"};
    if (bench::RunToExit(load) == 0 || bench::RunToExit(sqlite) == 0) {
        state.SkipWithError("cannot load the module or run sqlite3");
        return;
    }
    bench::RunAnchored(
        state, "sqlite3 :memory: 'select 1'", [&] { return bench::RunToExit(load); },
        [&] { return bench::RunToExit(sqlite); });
}
BENCHMARK(BM_ModuleLoadProcess)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
