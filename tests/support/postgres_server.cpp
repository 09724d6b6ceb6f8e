// The server is started with pg_ctl as its own user. A watcher process, started first, waits for
// this program's end (the closing of a pipe) and then stops the server and removes its folder, so
// a crash or a failed test leaves nothing behind.
#include "tests/support/postgres_server.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "environment/store/database.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_directory.h"

namespace testsupport {
namespace {

const std::filesystem::path kBinaries = "/usr/lib/postgresql/15/bin";

// Runs the program as the user and returns its exit status; in the child, before exec, stdin
// can come from a pipe.
int RunAs(uid_t uid, gid_t gid, const std::vector<std::string>& command, int input = -1,
          bool wait = true, pid_t* started = nullptr) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The new session keeps a Ctrl-C at the terminal from reaching this child. The copy made
        // by dup2 stays open across exec, unlike the pipe's original end.
        if (input != -1) {
            ::setsid();
            ::dup2(input, 0);
        }
        // The group goes first: once setuid has given up root, setgid would be refused. Exit
        // status 126 tells this failure from the 127 of a failed exec.
        if (::geteuid() == 0 && (::setgid(gid) != 0 || ::setuid(uid) != 0))
            std::_Exit(126);
        ExecuteInChild(command);
    }
    if (started)
        *started = child;
    // Without waiting, 0 means only that the fork worked; the caller has to reap the child through
    // started.
    if (!wait || child < 0)
        return child < 0 ? -1 : 0;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root runs the server as "postgres" (the package's user), else as "nobody".
void ServerUser(uid_t& uid, gid_t& gid) {
    uid = ::geteuid();
    gid = ::getegid();
    if (uid != 0)
        return;
    // The first name that exists wins.
    for (const char* name : {"postgres", "nobody"})
        if (const passwd* user = ::getpwnam(name)) {
            uid = user->pw_uid;
            gid = user->pw_gid;
            return;
        }
    throw std::runtime_error("cannot find an unprivileged user to run the PostgreSQL server as");
}

} // namespace

std::string PostgresServer::Missing() {
    for (const char* program : {"initdb", "pg_ctl", "postgres"})
        if (::access((kBinaries / program).c_str(), X_OK) != 0)
            return "PostgreSQL 15's server program " + (kBinaries / program).string() +
                   " is missing, so the tests against a server are skipped; install it with "
                   "`apt-get install postgresql` (scripts/install-dependencies does)";
    return {};
}

PostgresServer& PostgresServer::Shared() {
    // Built once even if threads race here, and destroyed at normal program exit. If the
    // constructor throws, the next call tries again.
    static const std::unique_ptr<PostgresServer> server(new PostgresServer());
    return *server;
}

PostgresServer::PostgresServer() {
    ServerUser(uid_, gid_);
    // Under /tmp whatever TMPDIR says: the server's user must reach the folder, and the socket's
    // path must stay within the 107 bytes a Unix socket's name may have.
    std::string pattern = "/tmp/kevo-pg-XXXXXX";
    // mkdtemp writes the chosen name over the X's in pattern and opens the folder to its owner
    // only, hence the chown below when root.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder for the PostgreSQL server");
    folder_ = pattern;
    if (::geteuid() == 0 && ::chown(folder_.c_str(), uid_, gid_) != 0)
        throw std::runtime_error("cannot give " + folder_.string() + " to the server's user");
    int pipe_ends[2];
    // Close-on-exec matters here: a server program that inherited the write end would keep the
    // watcher's cat from seeing the end of this program.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create the server's watcher pipe");
    reaper_pipe_ = pipe_ends[1];
    // In the script $0 is pg_ctl and $1 the folder. cat blocks until the last write end closes;
    // the folder is then removed whether or not the stop succeeded, so a server already stopped is
    // no obstacle.
    RunAs(uid_, gid_,
          {"/bin/sh", "-c",
           "cat >/dev/null; \"$0\" -D \"$1/data\" stop -m immediate -s >/dev/null 2>&1;"
           " rm -rf \"$1\"",
           (kBinaries / "pg_ctl").string(), folder_.string()},
          pipe_ends[0], false, &reaper_);
    ::close(pipe_ends[0]);

    const auto password_file = folder_ / "password";
    WriteFile(password_file, std::string(kPassword) + "\n");
    const auto pgpass = folder_ / "pgpass";
    // The four stars match any host, port, database and user. The file keeps this process's owner
    // and mode 0600, since libpq ignores a password file that others can access.
    WriteFile(pgpass, "*:*:*:*:" + std::string(kPassword) + "\n");
    ::chmod(pgpass.c_str(), 0600);
    // initdb runs as the server's user and must be able to read this file.
    if (::geteuid() == 0) [[maybe_unused]]
        const int ignored = ::chown(password_file.c_str(), uid_, gid_);
    ::setenv("PGPASSFILE", pgpass.c_str(), 1);
    RunServerProgram({(kBinaries / "initdb").string(), "-D", (folder_ / "data").string(), "-U",
                      std::string(kSuperuser), "--pwfile=" + password_file.string(),
                      "--auth=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8", "--no-sync",
                      "--no-instructions"});
    const auto hba = folder_ / "data" / "pg_hba.conf";
    // PostgreSQL uses the first line that matches, so the trust line has to stand before the ones
    // initdb wrote. ReadFile finishes before WriteFile truncates the file, and Start comes after,
    // so the server reads the new rules.
    WriteFile(hba, "local all " + std::string(kTrustedRole) + " trust\n" + ReadFile(hba));
    Start();
}

PostgresServer::~PostgresServer() {
    ::close(reaper_pipe_);
    // Closing the pipe lets the watcher go on; waiting for it means the server is stopped and the
    // folder dealt with before the program exits.
    int status = 0;
    ::waitpid(reaper_, &status, 0);
}

void PostgresServer::RunServerProgram(const std::vector<std::string>& arguments) const {
    // The shell takes the log as $0 and the program with its arguments as "$@", so they need no
    // quoting. Its exit status is the program's own.
    std::vector<std::string> command = {"/bin/sh", "-c", "\"$@\" >>\"$0\" 2>&1",
                                        (folder_ / "server-programs.log").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (RunAs(uid_, gid_, command) != 0)
        throw std::runtime_error("cannot run " + arguments.front() + " (see " +
                                 (folder_ / "server-programs.log").string() + ")");
}

void PostgresServer::Start() {
    // -w waits until the server accepts connections, so running_ is set only for a usable server;
    // a failure throws before that. Turning off fsync and full_page_writes gives up crash safety,
    // which throwaway data does not need.
    RunServerProgram({(kBinaries / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-l",
                      (folder_ / "server.log").string(), "-w", "-s", "-o",
                      "-c listen_addresses='' -c unix_socket_directories='" + folder_.string() +
                          "' -c fsync=off -c full_page_writes=off",
                      "start"});
    running_ = true;
}

void PostgresServer::StartIfStopped() {
    if (!running_)
        Start();
}

void PostgresServer::Stop() {
    // Fast mode disconnects clients and rolls back their transactions instead of waiting for them
    // to leave. If it fails, the throw leaves running_ true.
    RunServerProgram({(kBinaries / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-w",
                      "-s", "-m", "fast", "stop"});
    running_ = false;
}

std::string PostgresServer::ConnectionString(std::string_view database,
                                             std::string_view role) const {
    // libpq takes a host that starts with a slash as the folder of the Unix socket. No password
    // appears here, as PGPASSFILE supplies it.
    return "host=" + folder_.string() + " dbname=" + std::string(database) +
           " user=" + std::string(role);
}

std::string PostgresServer::NewDatabase(std::string_view owner) {
    // Counts up before use, so the names run kevo_1, kevo_2 and do not repeat within this server.
    const std::string name = "kevo_" + std::to_string(++databases_);
    // The role is created on first use, and the flag set only after that succeeded, so a failed
    // attempt is repeated by the next call.
    if (owner == kTrustedRole && !trusted_role_) {
        Execute("CREATE ROLE " + std::string(kTrustedRole) + " LOGIN");
        trusted_role_ = true;
    }
    Execute("CREATE DATABASE " + name + " OWNER " + std::string(owner));
    return ConnectionString(name, owner);
}

void PostgresServer::Execute(const std::string& sql, std::string_view database) const {
    // Connects anew for each call, so no connection has to survive a Stop and Start.
    store::Database db(ConnectionString(database));
    db.Execute(sql);
}

} // namespace testsupport
