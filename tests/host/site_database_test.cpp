// Several kevo-host programs on one PostgreSQL server, as the workstations of a site: init-db, the
// whole menu and each other's changes on every host, many hosts at once, the server going away and
// coming back, and the settings a host must refuse.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "environment/executables/run_log.h"
#include "environment/store/database.h"
#include "environment/store/dialect.h"
#include "environment/store/migrations.h"
#include "environment/store/schema.h"
#include "environment/store/store.h"
#include "tests/host/host_fixture.h"
#include "tests/host/tmux_session.h"
#include "tests/support/fenced_blocks.h"
#include "tests/support/postgres_server.h"

namespace hosttest {
namespace {

using testsupport::PostgresServer;

bool Mentions(const ChildResult& run, const std::string& text) {
    return run.out.find(text) != std::string::npos || run.err.find(text) != std::string::npos;
}

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class SiteDatabase : public HostFixture {
  protected:
    void SetUp() override {
        KEVO_REQUIRE_POSTGRES();
        location_ = PostgresServer::Shared().NewDatabase();
    }
    void InitDb() const {
        const auto run = Host({"init-db"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    std::string Database() const { return location_.substr(location_.find("dbname=") + 7); }
    std::string Name() const { return Database().substr(0, Database().find(' ')); }
    // Another workstation: its own folder, log and INI file, which names the same database.
    ChildResult OtherWorkstation(std::vector<std::string> arguments) const {
        WriteFile(other_ / "kevo.ini", "[kevo]\ndatabase=" + location_ + "\n");
        arguments.insert(arguments.end(), {"--ini", (other_ / "kevo.ini").string(), "--log",
                                           (other_ / "host.log").string()});
        return HostOnly(arguments);
    }
    // What a refused run must leave as it was.
    std::string Rows() const {
        store::Database db(location_);
        auto query = db.Prepare("SELECT (SELECT count(*) FROM users) || ',' ||"
                                " (SELECT count(*) FROM driver_commands) || ',' ||"
                                " (SELECT max(version) FROM schema_version)");
        return query.Step() ? query.Text(0) : std::string();
    }

    TempDirectory other_;
};

TEST_F(SiteDatabase, InitDbCreatesTheSchemaOnceAndSigningInNeverDoes) {
    const auto before = Host({"print-menu"});
    EXPECT_EQ(before.exit_code, 1);
    EXPECT_TRUE(Mentions(before, "holds no schema yet; an administrator creates it with "
                                 "kevo-host init-db"))
        << before.err;
    const auto created = Host({"init-db"});
    ASSERT_EQ(created.exit_code, 0) << created.err;
    EXPECT_NE(
        created.out.find("created the schema of database user='kevo_test' dbname='" + Name() + "'"),
        std::string::npos)
        << created.out;
    EXPECT_NE(created.out.find("  version 1: "), std::string::npos) << created.out;
    const auto again = Host({"init-db"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_NE(again.out.find("already; nothing to do"), std::string::npos) << again.out;
}

// The data documentation's setup of a site, its statements run one by one as it says, with the
// passwords psql would ask for set to the one the tests' password file gives.
TEST_F(SiteDatabase, TheDocumentedSiteSetupGivesEachRoleWhatItNeeds) {
    auto& server = PostgresServer::Shared();
    const auto blocks =
        testsupport::FencedBlocks(ReadFile(std::string(KEVO_SOURCE_DIR) + "/docs/data.md"), "psql");
    ASSERT_EQ(blocks.size(), 2u);
    std::istringstream statements(blocks[0]);
    for (std::string statement; std::getline(statements, statement);) {
        const std::string set_password = "\\password ";
        if (statement.rfind(set_password, 0) == 0)
            statement = "ALTER ROLE " + statement.substr(set_password.size()) + " PASSWORD '" +
                        std::string(PostgresServer::kPassword) + "';";
        server.Execute(statement);
    }
    location_ = server.ConnectionString("kevo", "kevo_admin");
    InitDb();
    store::Database(location_).Execute(blocks[1]);

    location_ = server.ConnectionString("kevo", "kevo_user");
    WriteFile(dir_ / "launch.script", "press ?BUTTON7\naccept Ausentismo\nwait-launch\n");
    const auto launch = Host({"run-script", (dir_ / "launch.script").string()});
    EXPECT_EQ(launch.exit_code, 0) << launch.out << launch.err;
    const auto menu = Host({"print-menu"});
    EXPECT_EQ(menu.exit_code, 0) << menu.err;
    EXPECT_EQ(Lines(menu.out), 142u);
    {
        store::Store workstation(location_, User(), store::SchemaUse::Require);
        EXPECT_NO_THROW(workstation.LogDriverCommand("VSY", "ALTER SESSION"));
        const auto launches = workstation.Launches("", "");
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].key, "XAUS.exe");
    }
    const auto upgrade = Host({"init-db"});
    EXPECT_EQ(upgrade.exit_code, 0) << upgrade.err;
    server.Execute("DROP DATABASE kevo");
    server.Execute("DROP ROLE kevo_user");
    server.Execute("DROP ROLE kevo_admin");
}

TEST_F(SiteDatabase, TwoHostsPrintTheWholeMenuAndSeeEachOthersRefusals) {
    InitDb();
    const auto on_file =
        HostOnly({"print-menu", "--db", (dir_ / "own.db").string(), "--log", Log().string()});
    ASSERT_EQ(on_file.exit_code, 0) << on_file.err;
    ASSERT_EQ(Lines(on_file.out), 142u);
    const auto first = Host({"print-menu"});
    const auto second = OtherWorkstation({"print-menu"});
    EXPECT_EQ(first.out, on_file.out) << first.err;
    EXPECT_EQ(second.out, on_file.out) << second.err;

    Sql("INSERT INTO refused_procedures (user_name, procedure) VALUES ('" + User() +
        "', 'Hoc:BrwEMPF')");
    const auto refused = OtherWorkstation({"print-menu"});
    ASSERT_EQ(refused.exit_code, 0) << refused.err;
    EXPECT_EQ(Lines(refused.out), 141u);
    EXPECT_EQ(refused.out.find("\tHOC:BRWEMPF\t"), std::string::npos);
    EXPECT_NE(on_file.out.find("\tHOC:BRWEMPF\t"), std::string::npos);
}

TEST_F(SiteDatabase, SixteenHostsSigningInAndLaunchingAtOnceLoseNoAuditRow) {
    InitDb();
    constexpr int kHosts = 16;
    WriteFile(dir_ / "launch.script",
              "press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\nclose\n");
    std::vector<ChildResult> menus(kHosts), launches(kHosts);
    std::vector<std::thread> hosts;
    for (std::size_t i = 0; i < kHosts; ++i)
        hosts.emplace_back([&, i] {
            menus[i] = Host({"print-menu"});
            launches[i] = Host({"run-script", (dir_ / "launch.script").string()});
        });
    for (auto& host : hosts)
        host.join();
    for (std::size_t i = 0; i < kHosts; ++i) {
        EXPECT_EQ(menus[i].exit_code, 0) << menus[i].err;
        EXPECT_EQ(menus[i].err, "");
        EXPECT_EQ(menus[i].out, menus.front().out);
        EXPECT_EQ(launches[i].exit_code, 0) << launches[i].out << launches[i].err;
        EXPECT_EQ(launches[i].err, "");
    }
    EXPECT_EQ(Lines(menus.front().out), 142u);
    store::Database db(location_);
    auto audit = db.Prepare("SELECT count(*) FROM launch_audit"
                            " WHERE procedure_key = 'HOC:BRWEMPF' AND outcome = 'started'");
    ASSERT_TRUE(audit.Step());
    EXPECT_EQ(audit.Integer(0), kHosts);
}

TEST_F(SiteDatabase, BadSettingsGiveOneClearMessageAndWriteNothing) {
    InitDb();
    auto& server = PostgresServer::Shared();
    const std::string password(PostgresServer::kPassword);
    server.Execute("DROP ROLE IF EXISTS kevo_wrong; DROP ROLE IF EXISTS kevo_reader;"
                   "CREATE ROLE kevo_wrong LOGIN PASSWORD 'not the one in the file';"
                   "CREATE ROLE kevo_reader LOGIN PASSWORD '" +
                   password + "'");
    struct Case {
        const char* name;
        std::string location;
        std::string sql; // run first, undone after
        std::string undo;
        const char* message_part;
    };
    const std::vector<Case> cases = {
        {"malformed", location_ + " password='" + password, "", "",
         "the database connection string: it is neither"},
        {"password given", location_ + " password=" + password, "", "",
         "holds a password, which is refused"},
        {"password in a URI",
         "postgresql://kevo_test:" + password + "@/" + Name() + "?host=" + server.Folder().string(),
         "", "", "holds a password, which is refused"},
        {"wrong password", server.ConnectionString(Name(), "kevo_wrong"), "", "",
         "password authentication failed for user \"kevo_wrong\""},
        {"role without rights", server.ConnectionString(Name(), "kevo_reader"), "", "",
         "permission denied for table"},
        {"newer schema", location_, "UPDATE schema_version SET version = 99",
         "UPDATE schema_version SET version = 1", "its schema version 99 is newer"},
    };
    WriteFile(dir_ / "close.script", "close menu\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.sql.empty())
            Sql(c.sql);
        const std::string before = Rows();
        const auto run = HostOnly({"run-script", (dir_ / "close.script").string(), "--db",
                                   c.location, "--log", Log().string()});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(c.message_part), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(password), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(Log()).find(password), std::string::npos);
        EXPECT_EQ(Rows(), before);
        if (!c.undo.empty())
            Sql(c.undo);
    }
    server.Execute("DROP ROLE kevo_reader; DROP ROLE kevo_wrong");
}

// A password in the environment would reach every program started from the host; it is refused
// as one in the connection string is, and the programs never see any of libpq's variables.
TEST_F(SiteDatabase, APasswordInTheEnvironmentIsRefusedAndNoProgramSeesLibpqsVariables) {
    InitDb();
    const std::string password(PostgresServer::kPassword);
    environment_ = {{"PGPASSWORD", password}};
    const auto refused = Host({"print-menu"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(Lines(refused.err), 1u) << refused.err;
    EXPECT_NE(refused.err.find("the variable PGPASSWORD holds a password, which is refused; put "
                               "the password in ~/.pgpass"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find(password), std::string::npos);

    environment_ = {{"PGCONNECT_TIMEOUT", "7"}};
    WriteFile(dir_ / "launch.script", "press ?BUTTON7\naccept Ausentismo\nwait-launch\n");
    const auto launch = Host({"run-script", (dir_ / "launch.script").string()});
    ASSERT_EQ(launch.exit_code, 0) << launch.out << launch.err;
    const auto runs = standin::ReadExecutableRuns(Log().string());
    ASSERT_EQ(runs.size(), 1u) << ReadFile(Log());
    EXPECT_EQ(runs[0].program, "XAUS.exe");
    std::istringstream names(runs[0].environment);
    bool home = false;
    for (std::string name; std::getline(names, name, ',');) {
        home = home || name == "HOME";
        EXPECT_FALSE(name.starts_with("PG")) << name;
    }
    EXPECT_TRUE(home) << runs[0].environment;
}

// Whoever holds the schema's lock, a workstation among them, holds init-db only as long as a
// statement waits for a lock; then init-db names the holder and changes nothing.
TEST_F(SiteDatabase, InitDbWaitsForTheSchemasLockAtMostItsTimeOutAndNamesTheHolder) {
    {
        store::Database db(location_);
        store::PrepareSchema(db, User(), store::SchemaUse::Prepare, store::Migrations().first(4));
    }
    store::Database holder(location_);
    holder.Execute(
        "SET application_name = 'holding workstation'; SELECT pg_advisory_lock(4740101)");
    const std::string before = Rows();
    const auto started = std::chrono::steady_clock::now();
    const auto run = Host({"init-db"});
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("the schema's lock is held by process "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" of role kevo_test (holding workstation)"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("which did not give it up within " +
                           std::to_string(store::kServerLockTimeoutSeconds) + " s"),
              std::string::npos)
        << run.err;
    EXPECT_GE(waited, std::chrono::seconds(store::kServerLockTimeoutSeconds));
    EXPECT_LT(waited, std::chrono::seconds(store::kServerLockTimeoutSeconds + 20));
    EXPECT_EQ(Rows(), before);
    holder.Execute("SELECT pg_advisory_unlock(4740101)");
    EXPECT_EQ(Host({"init-db"}).exit_code, 0);
}

TEST_F(SiteDatabase, ServerDownAtStartIsAClearErrorAndTheNextStartSucceeds) {
    InitDb();
    auto& server = PostgresServer::Shared();
    server.Stop();
    const auto down = Host({"print-menu"});
    server.Start();
    EXPECT_EQ(down.exit_code, 1);
    EXPECT_EQ(Lines(down.err), 1u) << down.err;
    EXPECT_EQ(down.err.rfind("kevo-host: cannot connect to database user='kevo_test' dbname='" +
                                 Name() + "'",
                             0),
              0u)
        << down.err;
    EXPECT_EQ(Host({"print-menu"}).exit_code, 0);
}

TEST_F(SiteDatabase, AnOpenMenuKeepsWorkingWhileTheServerIsAway) {
    InitDb();
    WriteFile(dir_ / "launch.script", "press ?BUTTON7\naccept Ausentismo\nwait-launch\n");
    const auto before = Host({"run-script", (dir_ / "launch.script").string()});
    ASSERT_EQ(before.exit_code, 0) << before.out << before.err;
    Sql("INSERT INTO refused_procedures (user_name, procedure) VALUES ('" + User() +
        "', 'Hoc:BrwEMPF')");
    const std::string home = (dir_ / "home").string();
    TmuxSession terminal("env LANG=C.UTF-8 HOME=" + home + " PGPASSFILE=" +
                             std::getenv("PGPASSFILE") + " " + KEVO_HOST + " --db '" + location_ +
                             "' --log " + Log().string() + "; echo EXIT=$?; sleep 60",
                         100, 52);
    ASSERT_TRUE(terminal.WaitFor("+ Ayuda")) << terminal.Screen();
    auto& server = PostgresServer::Shared();
    server.Stop();
    terminal.Send({"c", "o", "n", "s", "u", "l", "t", "a", "s", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("Buscar: Consultas")) << terminal.Screen();
    terminal.Send({"M-e"});
    ASSERT_TRUE(terminal.WaitFor("- Medicina Preventiva y del Trabajo")) << terminal.Screen();
    terminal.Send({"BTab", "BTab"});
    ASSERT_TRUE(terminal.WaitFor("Nombre del Procedimiento")) << terminal.Screen();
    terminal.Send({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("Procedure: HISTOC:SLCEMP")) << terminal.Screen();
    const std::string log = ReadFile(Log());
    const auto failed = log.find("cannot write the launch of HISTOC:SLCEMP to the audit: ");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.substr(failed, log.find('\n', failed) - failed).find("connect"),
              std::string::npos)
        << log;
    terminal.Send({"Enter"});
    ASSERT_TRUE(terminal.WaitFor("menu shown again")) << terminal.Screen();
    terminal.Send({"F10"});
    ASSERT_TRUE(terminal.WaitFor("EXIT=0")) << terminal.Screen();

    const auto while_down = Host({"print-menu"});
    EXPECT_EQ(while_down.exit_code, 1);
    EXPECT_NE(while_down.err.find("cannot connect to database"), std::string::npos)
        << while_down.err;
    server.Start();
    const auto back = Host({"print-menu"});
    EXPECT_EQ(back.exit_code, 0) << back.err;
    EXPECT_EQ(back.out.find("\tHOC:BRWEMPF\t"), std::string::npos);
    EXPECT_EQ(Lines(back.out), 141u);
    const auto after = Host({"run-script", (dir_ / "launch.script").string()});
    EXPECT_EQ(after.exit_code, 0) << after.out << after.err;
    store::Database db(location_);
    auto audit = db.Prepare("SELECT procedure_key FROM launch_audit ORDER BY id");
    std::vector<std::string> keys;
    while (audit.Step())
        keys.push_back(audit.Text(0));
    EXPECT_EQ(keys, (std::vector<std::string>{"XAUS.exe", "XAUS.exe"}));
}

} // namespace
} // namespace hosttest
