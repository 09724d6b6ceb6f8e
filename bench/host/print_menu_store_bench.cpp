// kevo-host print-menu as a whole process against a database on a PostgreSQL server reached
// through its Unix socket, beside the same against a SQLite file, the two started alternately.
// The server is the program's own, started as the tests start theirs; the host signs in to it with
// a password (SCRAM), or as a role the server trusts, which shows the store's own cost apart from
// password authentication's. Target: a ratio of at most 2.
//
// Out of reach on a loaded machine, and why: what the server run adds is the client library
// (loading libpq and the twenty libraries it needs, about 4 ms in a process of its own), a new
// server process per connection with its catalogue caches to fill (3 to 5 ms, and the first
// statement about 1.5 ms more), and with a password the SCRAM exchange (about 6 ms more). The
// store's own part, the three statements after the first, one round trip each, is about 2 ms.
#include <benchmark/benchmark.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/support/anchored.h"
#include "bench/support/run_to_exit.h"
#include "environment/store/store.h"
#include "tests/support/postgres_server.h"
#include "tests/support/temp_directory.h"

namespace {

// Seconds from starting print-menu to its exit, its output thrown away; 0 when it failed.
double PrintMenu(const std::string& database, const std::string& log) {
    return bench::RunToExit({KEVO_HOST, "print-menu", "--db", database, "--log", log});
}

void BM_PrintMenuOnServer(benchmark::State& state, std::string_view role) {
    if (const std::string missing = testsupport::PostgresServer::Missing(); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    const testsupport::TempDirectory folder;
    const std::string user = getpwuid(geteuid())->pw_name;
    const std::string file = (folder / "kevo.db").string();
    const std::string server = testsupport::PostgresServer::Shared().NewDatabase(role);
    store::Store(file, user);
    store::Store(server, ""); // a server's person is the role it signs in as
    const std::string log = (folder / "host.log").string();
    if (PrintMenu(file, log) == 0 || PrintMenu(server, log) == 0) {
        state.SkipWithError("print-menu failed; see the log");
        return;
    }
    bench::RunAnchored(
        state, "print-menu on a SQLite file", [&] { return PrintMenu(server, log); },
        [&] { return PrintMenu(file, log); });
}
BENCHMARK_CAPTURE(BM_PrintMenuOnServer, password, testsupport::PostgresServer::kSuperuser)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintMenuOnServer, trusted, testsupport::PostgresServer::kTrustedRole)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

} // namespace
