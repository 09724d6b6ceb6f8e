// `kevo-host print-menu` as a whole process, from its start to its exit, beside
// `sqlite3 :memory: 'select 1'`, the two started alternately. The host works on a database of its
// own in a temporary folder, named by an INI file there and created by a first run before the
// measure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/anchored.h"

extern char** environ;

namespace {

// Seconds from starting the program to its exit, its output thrown away; 0 when it failed.
double RunToExit(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const bench::Clock::time_point start = bench::Clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return 0;
    return bench::SecondsBetween(start, bench::Clock::now());
}

void BM_PrintMenuProcess(benchmark::State& bench) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kevo-print-menu-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path ini = folder / "kevo.ini";
    std::ofstream(ini) << "[kevo]\ndatabase=" << (folder / "kevo.db").string()
                       << "\nlog=" << (folder / "kevo-host.log").string() << "\n";
    const std::vector<std::string> print_menu = {KEVO_HOST_PATH, "print-menu", "--ini",
                                                 ini.string()};
    const std::vector<std::string> sqlite = {"/usr/bin/sqlite3", ":memory:", "select 1"};
    if (RunToExit(print_menu) == 0 || RunToExit(sqlite) == 0) {
        bench.SkipWithError("cannot run kevo-host print-menu or sqlite3");
        std::filesystem::remove_all(folder);
        return;
    }
    bench::RunAnchored(
        bench, "sqlite3 :memory: 'select 1'", [&] { return RunToExit(print_menu); },
        [&] { return RunToExit(sqlite); });
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrintMenuProcess)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
