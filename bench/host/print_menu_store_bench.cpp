// kevo-host print-menu as a whole process, against a database on a PostgreSQL server reached
// through its Unix socket and against a SQLite file, the two alternately in one run. The time is
// the server's; the counters give both means and their ratio (target: at most 2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "store/store.h"
#include "tests/support/postgres_server.h"
#include "tests/support/temp_directory.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs print-menu with its output thrown away; false unless it exits 0.
bool PrintMenu(const std::string& database, const std::string& log) {
    std::vector<std::string> arguments = {KEVO_HOST, "print-menu", "--db", database, "--log", log};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    return started == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void PrintMenuOnServerBesideFile(benchmark::State& state) {
    if (const std::string missing = testsupport::PostgresServer::Missing(); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    const testsupport::TempDirectory folder;
    const passwd* user = getpwuid(geteuid());
    const std::string file = (folder / "kevo.db").string();
    const std::string server = testsupport::PostgresServer::Shared().NewDatabase();
    store::Store(file, user->pw_name);
    store::Store(server, user->pw_name);
    const std::string log = (folder / "host.log").string();
    Clock::duration on_file{}, on_server{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool file_ok = PrintMenu(file, log);
        const auto between = Clock::now();
        const bool server_ok = PrintMenu(server, log);
        const auto end = Clock::now();
        if (!file_ok || !server_ok) {
            state.SkipWithError("print-menu failed; see the log");
            return;
        }
        on_file += between - start;
        on_server += end - between;
        state.SetIterationTime(Seconds(end - between));
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["sqlite_ms"] = Seconds(on_file) * 1000 / runs;
    state.counters["postgresql_ms"] = Seconds(on_server) * 1000 / runs;
    state.counters["ratio"] = Seconds(on_server) / Seconds(on_file);
}

} // namespace

BENCHMARK(PrintMenuOnServerBesideFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
