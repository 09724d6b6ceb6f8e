// `kevo-host print-menu` as a whole process, from its start to its exit, beside
// `sqlite3 :memory: 'select 1'`, the two started alternately. The host works on a database of its
// own in a temporary folder, named by an INI file there and created by a first run before the
// measure.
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

} // namespace
