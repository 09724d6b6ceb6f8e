// A PostgreSQL server of the test program's own: initdb and pg_ctl into a temporary folder, the
// server listening only on a Unix socket in that folder (no TCP port), run as an unprivileged user
// when the tests run as root, and stopped and removed when the program ends, however it ends.
// Every role signs in with a password from a password file that PGPASSFILE names.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

class PostgresServer {
  public:
    // The superuser the tests connect as, and the password the password file gives every role.
    static constexpr std::string_view kSuperuser = "kevo_test";
    static constexpr std::string_view kPassword = "kevo-test-password";
    // A role that signs in without a password, to measure the store without the cost of
    // password authentication; it exists once a database was given to it.
    static constexpr std::string_view kTrustedRole = "kevo_trusted";

    // Empty when the server's programs are installed, else what is missing and how to install it.
    static std::string Missing();
    // The program's one server, started at the first call. Throws std::runtime_error when it
    // cannot start.
    static PostgresServer& Shared();

    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::string ConnectionString(std::string_view database,
                                 std::string_view role = kSuperuser) const;
    // A new, empty database; its connection string for its owner, the superuser or kTrustedRole.
    std::string NewDatabase(std::string_view owner = kSuperuser);
    // Runs SQL without parameters as the superuser in the database (the server's own "postgres"
    // when empty).
    void Execute(const std::string& sql, std::string_view database = "postgres") const;

    void Stop();
    void Start();
    // Starts the server again when a test that stopped it ended before it could start it.
    void StartIfStopped();

  private:
    PostgresServer();
    void RunServerProgram(const std::vector<std::string>& arguments) const;

    std::filesystem::path folder_;
    uid_t uid_;
    gid_t gid_;
    int reaper_pipe_ = -1;
    pid_t reaper_ = -1;
    int databases_ = 0;
    bool trusted_role_ = false;
    bool running_ = false;
};

} // namespace testsupport

// In a test or its SetUp: skips the test, saying how to install the server, on a machine without
// it; under CI, where the server must be tested, fails instead.
#define KEVO_REQUIRE_POSTGRES()                                                                    \
    do {                                                                                           \
        if (const std::string missing = testsupport::PostgresServer::Missing();                    \
            !missing.empty()) {                                                                    \
            if (std::getenv("CI"))                                                                 \
                FAIL() << missing;                                                                 \
            GTEST_SKIP() << missing;                                                               \
        }                                                                                          \
    } while (false)
