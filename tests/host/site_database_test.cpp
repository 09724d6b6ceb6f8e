// Several kevo-host programs on one PostgreSQL server, as the workstations of a site: init-db, the
// whole menu and each other's changes on every host, many hosts at once, the server going away and
// coming back, and the settings a host must refuse.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "environment/executables/run_log.h"
#include "environment/store/database.h"
#include "environment/store/dialect.h"
#include "environment/store/migrations.h"
#include "environment/store/schema.h"
#include "environment/store/store.h"
#include "environment/store/store_error.h"
#include "tests/host/host_fixture.h"
#include "tests/host/tmux_session.h"
#include "tests/support/fenced_blocks.h"
#include "tests/support/postgres_server.h"

namespace hosttest {
namespace {

using testsupport::PostgresServer;

// Looks in both streams, for a test that cares that something was said and not where.
bool Mentions(const ChildResult& run, const std::string& text) {
    return run.out.find(text) != std::string::npos || run.err.find(text) != std::string::npos;
}

// Counts line ends, so a last line without one is left out: "a\nb" gives 1.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Gives each test a new database on one shared server. The server and its roles outlive a test, so
// what a test changes there, and not in its own database, it has to put back itself.
class SiteDatabase : public HostFixture {
  protected:
    void SetUp() override {
        KEVO_REQUIRE_POSTGRES();
        location_ = PostgresServer::Shared().NewDatabase();
    }
    // A test that failed while the server was stopped leaves it running for the next.
    void TearDown() override {
        // location_ is still empty when SetUp made no database; then there is no server to start
        // again.
        if (!location_.empty())
            PostgresServer::Shared().StartIfStopped();
        HostFixture::TearDown();
    }
    // An ASSERT in a helper leaves only the helper: the calling test goes on after a failed
    // init-db.
    void InitDb() const {
        const auto run = Host({"init-db"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    // Expects a location_ with "dbname=" in it and returns all that follows those 7 characters,
    // other settings included.
    std::string Database() const { return location_.substr(location_.find("dbname=") + 7); }
    // Cuts at the first blank, so "site1 user=x" gives "site1"; without a blank the whole text is
    // the name.
    std::string Name() const { return Database().substr(0, Database().find(' ')); }
    // Another workstation: its own folder, log and INI file, which names the same database.
    ChildResult OtherWorkstation(std::vector<std::string> arguments) const {
        // The database is named in the INI file and not with --db, so this host finds the shared
        // database the way a configured workstation does.
        WriteFile(other_ / "kevo.ini", "[kevo]\ndatabase=" + location_ + "\n");
        arguments.insert(arguments.end(), {"--ini", (other_ / "kevo.ini").string(), "--log",
                                           (other_ / "host.log").string()});
        return HostOnly(arguments);
    }
    // What a refused run must leave as it was.
    std::string Rows() const {
        // Returns the three numbers as one text, users, driver commands and schema version, so
        // that one comparison before and after a run covers them all. It needs a database whose
        // schema exists.
        store::Database db(location_);
        auto query = db.Prepare("SELECT (SELECT count(*) FROM users) || ',' ||"
                                " (SELECT count(*) FROM driver_commands) || ',' ||"
                                " (SELECT max(version) FROM schema_version)");
        return query.Step() ? query.Text(0) : std::string();
    }

    TempDirectory other_;
};

// Signing in to an empty database must fail and point to init-db. The following init-db still
// reports that it created the schema, which shows that the refused sign-in had not done so.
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

// A site set up exactly as the data documentation says: its statements run one by one as it says,
// with the passwords psql would ask for set to the one the tests' password file gives. Two people,
// ana (group ADM) and luis (group OPR), and bea, an administrator.
class DocumentedSite : public SiteDatabase {
  protected:
    // Takes the place of the base class's SetUp: the documentation's statements name the database
    // and the roles themselves, so no new database is asked for, and leftovers under those names
    // must go first.
    void SetUp() override {
        KEVO_REQUIRE_POSTGRES();
        RemoveSite();
        blocks_ = testsupport::FencedBlocks(
            ReadFile(std::string(KEVO_SOURCE_DIR) + "/docs/data.md"), "psql");
        // The tests use the blocks by position: 0 is run by the superuser before init-db, 1 and 2
        // by the owner after it, and 3 moves a site away from the shared role.
        ASSERT_EQ(blocks_.size(), 4u);
    }
    void TearDown() override { RemoveSite(); }
    static void RemoveSite() {
        auto& server = PostgresServer::Shared();
        // The database goes first: PostgreSQL refuses to drop a role that still owns objects or
        // holds rights on them.
        server.Execute("DROP DATABASE IF EXISTS kevo");
        for (const char* role : {"ana", "luis", "bea", "kevo_people", "kevo_user", "kevo_admin"})
            server.Execute("DROP ROLE IF EXISTS " + std::string(role));
    }
    // As a superuser, one statement a line.
    void RunAsSuperuser(const std::string& block) const {
        std::istringstream statements(block);
        // Each line is sent by itself, so a statement of the documentation that is spread over two
        // lines would reach the server in halves.
        for (std::string statement; std::getline(statements, statement);) {
            const std::string set_password = "\\password ";
            // \password is a command of psql that the server does not know. "\password ana" is
            // turned into "ALTER ROLE ana PASSWORD '...';" with the tests' password.
            if (statement.rfind(set_password, 0) == 0)
                statement = "ALTER ROLE " + statement.substr(set_password.size()) + " PASSWORD '" +
                            std::string(PostgresServer::kPassword) + "';";
            PostgresServer::Shared().Execute(statement);
        }
    }
    std::string As(const std::string& role) const {
        return PostgresServer::Shared().ConnectionString("kevo", role);
    }
    // The order matters: the superuser's block makes the role and the database that the owner
    // signs in with, init-db makes the tables, and the last two blocks fill and grant on what then
    // exists. Afterwards location_ is still the owner's, so a plain Sql call runs as kevo_admin.
    void SetUpSite() {
        RunAsSuperuser(blocks_[0]);
        location_ = As("kevo_admin");
        InitDb();
        Sql(blocks_[1]);
        Sql(blocks_[2]);
    }
    // The role stays in location_ after the call, so a later Host or Sql runs as that role too.
    // OwnerSql and OwnerText open their own connection and do not depend on it.
    ChildResult HostAs(const std::string& role, const std::vector<std::string>& arguments) {
        location_ = As(role);
        return Host(arguments);
    }
    void OwnerSql(const std::string& sql) const { store::Database(As("kevo_admin")).Execute(sql); }
    // Gives the first column of the first row, or an empty text when the query finds no row.
    std::string OwnerText(const std::string& sql) const {
        store::Database db(As("kevo_admin"));
        auto query = db.Prepare(sql);
        return query.Step() ? query.Text(0) : std::string();
    }

    std::vector<std::string> blocks_;
};

// What a person's session may read is the server's decision, whatever the workstation asks.
TEST_F(DocumentedSite, EachPersonsSessionReadsOnlyTheirOwnRows) {
    SetUpSite();
    // Gives luis a refused procedure and his group a control rule. Together with the launch below,
    // each table that ana reads later holds a row she must not see.
    Sql("INSERT INTO refused_procedures VALUES ('luis', 'Hoc:BrwEMPF');"
        "INSERT INTO control_security VALUES ('Kevo:TreeApp', '?Button1', 'OPR', '1D')");
    WriteFile(dir_ / "launch.script", "press ?BUTTON7\naccept Ausentismo\nwait-launch\n");
    const auto launch = HostAs("luis", {"run-script", (dir_ / "launch.script").string()});
    ASSERT_EQ(launch.exit_code, 0) << launch.out << launch.err;
    // One refused procedure makes one line of difference: 142 lines for ana, 141 for luis.
    EXPECT_EQ(Lines(HostAs("ana", {"print-menu"}).out), 142u);
    EXPECT_EQ(Lines(HostAs("luis", {"print-menu"}).out), 141u);

    // Connects as ana without the host, so what follows tests the server's rules and not what the
    // host chooses to ask.
    store::Database ana(As("ana"));
    const auto count = [&ana](const std::string& sql) {
        auto query = ana.Prepare(sql);
        // A query without a row gives -1, which cannot be mistaken for a count of 0.
        return query.Step() ? query.Integer(0) : -1;
    };
    EXPECT_EQ(count("SELECT count(*) FROM users"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM refused_procedures"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM control_security WHERE user_group = 'OPR'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM launch_audit"), 0);
    // The owner sees the launch of luis, so the 0 that ana got just above means hidden rows and
    // not an empty table.
    EXPECT_EQ(OwnerText("SELECT count(*) FROM launch_audit WHERE user_name = 'luis'"), "1");
    // The second statement never returns a hash but tests it in its condition; PostgreSQL asks for
    // the right to read a column there as well.
    for (const char* sql :
         {"SELECT password_hash FROM users", "SELECT name FROM users WHERE password_hash IS NULL",
          "UPDATE users SET administrator = 1", "DELETE FROM refused_procedures",
          "INSERT INTO refused_procedures VALUES ('ana', 'x')"}) {
        SCOPED_TRACE(sql);
        try {
            ana.Prepare(sql).Run();
            // Reached only when the statement went through, since a refusal leaves the block as a
            // StoreError.
            ADD_FAILURE() << "the server allowed it";
        } catch (const store::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("permission denied"), std::string::npos)
                << e.what();
        }
    }

    // Not even with the right to make temporary tables, which the documented site does not give,
    // does a table of the session's own stand in for users where the server decides.
    PostgresServer::Shared().Execute("GRANT TEMPORARY ON DATABASE kevo TO ana");
    {
        store::Database forger(As("ana"));
        // PostgreSQL looks for an unqualified table name among the session's temporary tables
        // first. A rule on the server that said just "users" could therefore read this table, in
        // which ana is an administrator.
        forger.Execute("CREATE TEMPORARY TABLE users (name TEXT, user_group TEXT,"
                       " administrator INTEGER); INSERT INTO users VALUES ('ana', 'OPR', 1);"
                       "GRANT SELECT ON users TO PUBLIC");
        auto seen = forger.Prepare("SELECT count(*) FROM public.users");
        ASSERT_TRUE(seen.Step());
        EXPECT_EQ(seen.Integer(0), 1);
        // Were the forged administrator row believed, the refusal of luis would show up here; the
        // count stays 0.
        auto refusals = forger.Prepare("SELECT count(*) FROM refused_procedures");
        ASSERT_TRUE(refusals.Step());
        EXPECT_EQ(refusals.Integer(0), 0);
    }
    // The forger's connection has closed by now and its temporary table is gone with it; ana goes
    // back to the documented rights.
    PostgresServer::Shared().Execute("REVOKE TEMPORARY ON DATABASE kevo FROM ana");

    // A forged row: another person's name and another day.
    ana.Execute("INSERT INTO launch_audit (launched_at, os_user, user_name, procedure_key,"
                " row_text, kind, thread_or_process, outcome, reason) VALUES"
                " ('2001-01-01 00:00:00', 'forger', 'luis', 'XAUS.exe', 'Ausentismo', 'executable',"
                " 1, 'started', '')");
    // The row is found by its os_user, which is stored as given. "ana true" means that the server
    // put in the session's own name for luis and a time of the last five minutes for the one from
    // 2001. The times are texts whose order is the order of time.
    EXPECT_EQ(OwnerText("SELECT user_name || ' ' || (launched_at >= to_char(now() AT TIME ZONE"
                        " 'UTC' - interval '5 minutes', 'YYYY-MM-DD HH24:MI:SS'))::text"
                        " FROM launch_audit WHERE os_user = 'forger'"),
              "ana true");
    const auto own = HostAs("ana", {"audit"});
    EXPECT_EQ(own.exit_code, 0) << own.err;
    // The two lines are the heading and the row she just wrote; the launch of luis is not listed.
    EXPECT_EQ(Lines(own.out), 2u) << own.out;
    EXPECT_EQ(own.out.find("\tluis\t"), std::string::npos) << own.out;
}

// The administrator right is a role's that signed in with its password, checked by the server.
TEST_F(DocumentedSite, AdministratorCommandsNeedTheAdministratorsPassword) {
    SetUpSite();
    const std::vector<std::string> compare = {"compare-menus", "ana", "luis"};
    const auto person = HostAs("ana", compare);
    EXPECT_EQ(person.exit_code, 1);
    EXPECT_NE(person.err.find("\"ana\" is not an administrator"), std::string::npos) << person.err;
    const auto administrator = HostAs("bea", compare);
    EXPECT_EQ(administrator.exit_code, 0) << administrator.err;
    EXPECT_EQ(HostAs("bea", {"audit"}).exit_code, 0);

    // Without bea's password, bea's role does not sign in at all.
    const auto passwords = dir_ / "ana-only.pgpass";
    // A line of a password file reads host:port:database:user:password. The stars match anything,
    // so it serves ana on each connection and has nothing for bea.
    WriteFile(passwords, "*:*:*:ana:" + std::string(PostgresServer::kPassword) + "\n");
    // libpq ignores a password file that the group or others may read; without this step ana's
    // line would not count either.
    std::filesystem::permissions(passwords, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_write);
    environment_ = {{"PGPASSFILE", passwords.string()}};
    const auto without = HostAs("bea", compare);
    EXPECT_EQ(without.exit_code, 1);
    EXPECT_NE(without.err.find("no password supplied"), std::string::npos) << without.err;
    // The sign-ins below need the usual password file again.
    environment_.clear();

    // A role the server lets in on trust gets no administrator right from its row.
    auto& server = PostgresServer::Shared();
    // CREATE ROLE has no IF NOT EXISTS. The role belongs to the server and may remain from an
    // earlier run, so the block accepts one that is already there.
    server.Execute("DO $$ BEGIN CREATE ROLE " + std::string(PostgresServer::kTrustedRole) +
                   " LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
    server.Execute("GRANT kevo_people TO " + std::string(PostgresServer::kTrustedRole));
    // The row says administrator = 1, yet the command below must be refused: the row alone is not
    // enough when no password was asked for.
    OwnerSql("INSERT INTO users (name, user_group, administrator) VALUES ('" +
             std::string(PostgresServer::kTrustedRole) + "', 'ADM', 1)");
    const auto trusted = HostAs(std::string(PostgresServer::kTrustedRole), compare);
    EXPECT_EQ(trusted.exit_code, 1);
    EXPECT_NE(trusted.err.find("is not an administrator"), std::string::npos) << trusted.err;
    EXPECT_NE(ReadFile(Log()).find("the server did not ask this session's password"),
              std::string::npos);
    // The role itself stays on the shared server, so its membership is taken back here.
    server.Execute("REVOKE kevo_people FROM " + std::string(PostgresServer::kTrustedRole));

    // On a server, the server holds the passwords; a person is the role they sign in as.
    const auto set = HostAs("kevo_admin", {"set-password", "ana", "--password-stdin"});
    EXPECT_EQ(set.exit_code, 1);
    EXPECT_NE(set.err.find("the server checks a person's password itself"), std::string::npos)
        << set.err;
    const auto other = HostAs("ana", {"print-menu", "--user", "luis"});
    EXPECT_EQ(other.exit_code, 1);
    EXPECT_NE(other.err.find("signs in as the server role of that name"), std::string::npos)
        << other.err;
}

// A site set up the old way, with one role for every workstation: check --verbose names what is
// unsafe and how to mend it, init-db upgrades it in place, keeping every row, says what it mended
// and what is left, and the shared role reads no more than a person without a row.
TEST_F(DocumentedSite, ASiteSetUpTheOldWayIsUpgradedInPlace) {
    auto& server = PostgresServer::Shared();
    const std::string password(PostgresServer::kPassword);
    server.Execute("CREATE ROLE kevo_admin LOGIN PASSWORD '" + password + "'");
    server.Execute("CREATE ROLE kevo_user LOGIN PASSWORD '" + password + "'");
    server.Execute("CREATE DATABASE kevo OWNER kevo_admin");
    location_ = As("kevo_admin");
    {
        store::Database db(location_);
        // Applies the first six migrations only, so the database has the older shape that init-db
        // must upgrade. User ana gets her row here; luis is added below.
        store::PrepareSchema(db, "ana", store::SchemaUse::Prepare, store::Migrations().first(6));
        // The default privileges extend the shared role's reading to tables that kevo_admin
        // creates later, so the upgrade's own tables come under the old grants as well.
        db.Execute("GRANT SELECT ON ALL TABLES IN SCHEMA public TO kevo_user;"
                   "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO kevo_user;"
                   "GRANT INSERT ON driver_commands, launch_audit TO kevo_user;"
                   "INSERT INTO users (name, user_group, password_hash) VALUES"
                   " ('luis', 'OPR', '$y$j9T$forged$hash');"
                   "INSERT INTO refused_procedures VALUES ('luis', 'Hoc:BrwEMPF');"
                   "INSERT INTO launch_audit (launched_at, os_user, user_name, procedure_key,"
                   " row_text, kind, thread_or_process, outcome, reason) VALUES"
                   " ('2026-12-01 10:00:00', 'root', 'luis', 'XAUS.exe', 'Ausentismo',"
                   " 'executable', 1, 'started', '')");
    }
    const std::string rows = "SELECT (SELECT count(*) FROM users) || ',' || (SELECT count(*) FROM"
                             " refused_procedures) || ',' || (SELECT count(*) FROM launch_audit)"
                             " || ',' || (SELECT count(*) FROM users WHERE password_hash IS NOT"
                             " NULL)";
    const std::string before = OwnerText(rows);
    // Two users, ana and luis, one refusal, one launch and one password hash. The same text must
    // come back after check and again after the upgrade.
    EXPECT_EQ(before, "2,1,1,1");
    const auto checked = Host({"check", "--verbose"});
    EXPECT_EQ(checked.exit_code, 0) << checked.err;
    for (const char* said :
         {"  unsafe: row-level security is off for users: every role that may read it reads every "
          "person's rows; kevo-host init-db turns it on",
          "  unsafe: role kevo_user reads every password hash in users",
          "  unsafe: role kevo_user reads the store but is no user of it"})
        EXPECT_NE(checked.out.find(said), std::string::npos) << said << " in " << checked.out;
    // The check only reports; it must not mend anything by itself.
    EXPECT_EQ(OwnerText(rows), before);
    const auto upgrade = Host({"init-db"});
    ASSERT_EQ(upgrade.exit_code, 0) << upgrade.err;
    // Two of the three findings are mended. The third, a shared role that is no user, is only
    // listed as left over; the documentation's statements further down deal with it.
    for (const char* said : {"upgraded database", "  mended: row-level security is off for users",
                             "  mended: role kevo_user reads every password hash in users",
                             "what is still unsafe in this site's database:",
                             "  role kevo_user reads the store but is no user of it"}) {
        EXPECT_NE(upgrade.out.find(said), std::string::npos) << said << " in " << upgrade.out;
    }
    EXPECT_EQ(OwnerText(rows), before);

    store::Database shared(As("kevo_user"));
    // The shared role could read the hashes before the upgrade; now the same query is refused,
    // while the table of refusals can still be read but shows no row.
    EXPECT_THROW(shared.Prepare("SELECT password_hash FROM users").Run(), store::StoreError);
    auto refusals = shared.Prepare("SELECT count(*) FROM refused_procedures");
    ASSERT_TRUE(refusals.Step());
    EXPECT_EQ(refusals.Integer(0), 0);

    // Runs as the owner and has to come before the drop, as PostgreSQL keeps a role that still
    // holds rights in a database.
    Sql(blocks_[3]);
    server.Execute("DROP ROLE kevo_user");
    const auto again = Host({"init-db"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out.find("unsafe"), std::string::npos) << again.out;
    const auto safe = Host({"check", "--verbose"});
    EXPECT_NE(safe.out.find("  its rights are those of a site where the server decides"),
              std::string::npos)
        << safe.out;
}

TEST_F(SiteDatabase, TwoHostsPrintTheWholeMenuAndSeeEachOthersRefusals) {
    InitDb();
    // The menu from a database file of its own is the measure: both hosts on the server must print
    // exactly the same text.
    const auto on_file =
        HostOnly({"print-menu", "--db", (dir_ / "own.db").string(), "--log", Log().string()});
    ASSERT_EQ(on_file.exit_code, 0) << on_file.err;
    ASSERT_EQ(Lines(on_file.out), 142u);
    const auto first = Host({"print-menu"});
    const auto second = OtherWorkstation({"print-menu"});
    EXPECT_EQ(first.out, on_file.out) << first.err;
    EXPECT_EQ(second.out, on_file.out) << second.err;

    // Written after both hosts have run once, so the next start of the other workstation must pick
    // it up from the server.
    Sql("INSERT INTO refused_procedures (user_name, procedure) VALUES ('" +
        std::string(PostgresServer::kSuperuser) + "', 'Hoc:BrwEMPF')");
    const auto refused = OtherWorkstation({"print-menu"});
    ASSERT_EQ(refused.exit_code, 0) << refused.err;
    EXPECT_EQ(Lines(refused.out), 141u);
    EXPECT_EQ(refused.out.find("\tHOC:BRWEMPF\t"), std::string::npos);
    // The key was in the full menu, so its absence above comes from the refusal.
    EXPECT_NE(on_file.out.find("\tHOC:BRWEMPF\t"), std::string::npos);
}

TEST_F(SiteDatabase, SixteenHostsSigningInAndLaunchingAtOnceLoseNoAuditRow) {
    InitDb();
    constexpr int kHosts = 16;
    WriteFile(dir_ / "launch.script",
              "press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\nclose\n");
    // Sized before the threads start: each thread writes only to its own index, so the vectors
    // never move and need no lock.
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
        // An empty error stream as well as exit code 0: a host that got through but complained
        // about its rivals would fail here.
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
    // Sixteen hosts with one launch each must leave sixteen rows.
    EXPECT_EQ(audit.Integer(0), kHosts);
}

TEST_F(SiteDatabase, BadSettingsGiveOneClearMessageAndWriteNothing) {
    InitDb();
    auto& server = PostgresServer::Shared();
    const std::string password(PostgresServer::kPassword);
    // Roles belong to the server and not to the test's database, so those left by a broken run are
    // dropped before they are made again.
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
    // The malformed case opens a quote that is never closed. The cases with a password given in
    // the location use the right one, so they are refused for holding it and not for failing to
    // sign in.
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
        // Taken after the case's own statement, so the changed schema version is part of what the
        // run must leave alone.
        const std::string before = Rows();
        const auto run = HostOnly({"run-script", (dir_ / "close.script").string(), "--db",
                                   c.location, "--log", Log().string()});
        EXPECT_EQ(run.exit_code, 1);
        // One line, so the cause is not buried under messages that follow from it.
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(c.message_part), std::string::npos) << run.err;
        // The message may quote the setting it refuses, but the password must appear neither there
        // nor in the log.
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

    // A libpq variable without a secret is accepted by the host, so this run gets as far as
    // starting a program whose environment can be looked at.
    environment_ = {{"PGCONNECT_TIMEOUT", "7"}};
    WriteFile(dir_ / "launch.script", "press ?BUTTON7\naccept Ausentismo\nwait-launch\n");
    const auto launch = Host({"run-script", (dir_ / "launch.script").string()});
    ASSERT_EQ(launch.exit_code, 0) << launch.out << launch.err;
    const auto runs = standin::ReadExecutableRuns(Log().string());
    ASSERT_EQ(runs.size(), 1u) << ReadFile(Log());
    EXPECT_EQ(runs[0].program, "XAUS.exe");
    // The started program recorded the names of its variables, separated by commas.
    std::istringstream names(runs[0].environment);
    bool home = false;
    for (std::string name; std::getline(names, name, ',');) {
        home = home || name == "HOME";
        EXPECT_FALSE(name.starts_with("PG")) << name;
    }
    // HOME must be among the names; an empty list would satisfy the check for PG names without
    // proving anything.
    EXPECT_TRUE(home) << runs[0].environment;
}

// A row written before blanks at either end were refused is listed by init-db, and its user is
// refused at sign-in, as with a file.
TEST_F(SiteDatabase, ARowWithABlankAtEitherEndIsReportedAndRefusesTheSignIn) {
    {
        store::Database db(location_);
        // Stops after the fourth migration, while the table still takes the value 'ADM ' with its
        // blank. The block then closes the connection before init-db upgrades the database.
        store::PrepareSchema(db, std::string(PostgresServer::kSuperuser), store::SchemaUse::Prepare,
                             store::Migrations().first(4));
        db.Execute("UPDATE users SET user_group = 'ADM '");
    }
    const auto upgrade = Host({"init-db"});
    ASSERT_EQ(upgrade.exit_code, 0) << upgrade.err;
    EXPECT_NE(upgrade.out.find("rows whose value starts or ends with a blank"), std::string::npos)
        << upgrade.out;
    // The quotes around the value make the blank at its end visible to the administrator.
    EXPECT_NE(upgrade.out.find("  users.user_group \"ADM \"\n"), std::string::npos) << upgrade.out;
    const auto menu = Host({"print-menu"});
    EXPECT_EQ(menu.exit_code, 1);
    EXPECT_NE(menu.err.find("cannot sign in as kevo_test: users.user_group \"ADM \" starts or "
                            "ends with a blank"),
              std::string::npos)
        << menu.err;
}

// Whoever holds the schema's lock, a workstation among them, holds init-db only as long as a
// statement waits for a lock; then init-db names the holder and changes nothing.
TEST_F(SiteDatabase, InitDbWaitsForTheSchemasLockAtMostItsTimeOutAndNamesTheHolder) {
    {
        store::Database db(location_);
        // Leaves migrations to be done, so init-db has a reason to take the lock.
        store::PrepareSchema(db, User(), store::SchemaUse::Prepare, store::Migrations().first(4));
    }
    store::Database holder(location_);
    // An advisory lock taken this way belongs to the session and lasts until it is released or the
    // connection closes. The number must be the one init-db locks; the application name is what
    // its message shows in brackets.
    holder.Execute(
        "SET application_name = 'holding workstation'; SELECT pg_advisory_lock(4740101)");
    const std::string before = Rows();
    // The steady clock is not moved by changes to the system's time, which could spoil the
    // measured wait.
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
    // The lower bound shows that init-db did wait for its whole time-out; the upper one leaves 20
    // seconds for starting and connecting, and fails if it waits a second time.
    EXPECT_GE(waited, std::chrono::seconds(store::kServerLockTimeoutSeconds));
    EXPECT_LT(waited, std::chrono::seconds(store::kServerLockTimeoutSeconds + 20));
    EXPECT_EQ(Rows(), before);
    holder.Execute("SELECT pg_advisory_unlock(4740101)");
    // With the lock free the same command succeeds, so the attempt that gave up left nothing in
    // the way.
    EXPECT_EQ(Host({"init-db"}).exit_code, 0);
}

TEST_F(SiteDatabase, ServerDownAtStartIsAClearErrorAndTheNextStartSucceeds) {
    InitDb();
    auto& server = PostgresServer::Shared();
    server.Stop();
    const auto down = Host({"print-menu"});
    // Started again before the first check, so that a failing one cannot leave the server down for
    // the rest of the test.
    server.Start();
    EXPECT_EQ(down.exit_code, 1);
    EXPECT_EQ(Lines(down.err), 1u) << down.err;
    // rfind with position 0 matches only at the start, so 0 means that the message begins with
    // this text.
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
    // Written before the outage and tested after it: the menu must come back with this refusal
    // still in force.
    Sql("INSERT INTO refused_procedures (user_name, procedure) VALUES ('" +
        std::string(PostgresServer::kSuperuser) + "', 'Hoc:BrwEMPF')");
    const std::string home = (dir_ / "home").string();
    // The command prints the exit code and then sleeps, so the terminal stays open long enough for
    // the test to read EXIT=0 from its screen.
    TmuxSession terminal("env LANG=C.UTF-8 HOME=" + home + " XDG_STATE_HOME=" + home +
                             "/state PGPASSFILE=" + std::getenv("PGPASSFILE") + " " + KEVO_HOST +
                             " --db '" + location_ + "' --log " + Log().string() +
                             "; echo EXIT=$?; sleep 60",
                         100, 52);
    // Each group of keys is sent after the screen has shown the result of the one before; keys
    // sent blindly could reach a window that is not ready for them.
    ASSERT_TRUE(terminal.WaitFor("+ Ayuda")) << terminal.Screen();
    auto& server = PostgresServer::Shared();
    // The menu is open by now, so searching, moving and launching below all happen without a
    // server.
    server.Stop();
    terminal.Send({"c", "o", "n", "s", "u", "l", "t", "a", "s", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("Buscar: Consultas")) << terminal.Screen();
    terminal.Send({"M-e"});
    ASSERT_TRUE(terminal.WaitFor("- Medicina Preventiva y del Trabajo")) << terminal.Screen();
    terminal.Send({"BTab", "BTab"});
    ASSERT_TRUE(terminal.WaitFor("letter jump")) << terminal.Screen();
    terminal.Send({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(terminal.WaitFor("Procedure: HISTOC:SLCEMP")) << terminal.Screen();
    // The audit tells of the failed write from its own thread: waited for here, so that its notice
    // cannot take the status line's place after "menu shown again".
    const std::string failed_write = "cannot write the launch of HISTOC:SLCEMP to the audit: ";
    // The wait ends after ten seconds at the latest. It judges nothing itself: a line that never
    // came is reported by the assertion on the log further down.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadFile(Log()).find(failed_write) == std::string::npos &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    terminal.Send({"Enter"});
    ASSERT_TRUE(terminal.WaitFor("menu shown again")) << terminal.Screen();
    terminal.Send({"F10"});
    ASSERT_TRUE(terminal.WaitFor("EXIT=0")) << terminal.Screen();
    const std::string log = ReadFile(Log());
    const auto failed = log.find(failed_write);
    ASSERT_NE(failed, std::string::npos) << log;
    // Cuts out the one line of the failed write, so that "connect" is found in its reason and not
    // somewhere else in the log.
    EXPECT_NE(log.substr(failed, log.find('\n', failed) - failed).find("connect"),
              std::string::npos)
        << log;

    const auto while_down = Host({"print-menu"});
    EXPECT_EQ(while_down.exit_code, 1);
    EXPECT_NE(while_down.err.find("cannot connect to database"), std::string::npos)
        << while_down.err;
    server.Start();
    const auto back = Host({"print-menu"});
    EXPECT_EQ(back.exit_code, 0) << back.err;
    EXPECT_EQ(back.out.find("\tHOC:BRWEMPF\t"), std::string::npos);
    // One line fewer than the full menu of 142, from the refusal made before the outage.
    EXPECT_EQ(Lines(back.out), 141u);
    const auto after = Host({"run-script", (dir_ / "launch.script").string()});
    EXPECT_EQ(after.exit_code, 0) << after.out << after.err;
    store::Database db(location_);
    auto audit = db.Prepare("SELECT procedure_key FROM launch_audit ORDER BY id");
    std::vector<std::string> keys;
    while (audit.Step())
        keys.push_back(audit.Text(0));
    // The launch made while the server was away was kept, and is sent before the next one.
    EXPECT_EQ(keys, (std::vector<std::string>{"XAUS.exe", "HISTOC:SLCEMP", "XAUS.exe"}));
}

// A session of 100 launches while the server restarts, loses the session's backends, stops them
// or holds the audit's table locked: the session ends while the fault still holds (no launch
// waits for the store), and once the server is back and the next session has run, the audit holds
// the 100 launches once each, in the order they were made.
TEST_F(SiteDatabase, ALaunchNeverWaitsOnTheAuditAndEveryRowArrivesOnceInOrder) {
    InitDb();
    wrapper_ = {"/usr/bin/timeout", "-s", "KILL", "60"}; // a session that hangs fails
    constexpr int kLaunches = 100;
    std::string script = "press ?BUTTON7\n";
    for (int i = 0; i < kLaunches; ++i)
        script += "accept Ausentismo\n";
    WriteFile(dir_ / "launches.script", script);
    // This session launches nothing, so it can deliver rows that were kept but adds none of its
    // own.
    WriteFile(dir_ / "quiet.script", "close menu\n");
    auto& server = PostgresServer::Shared();
    const std::string database = Name();
    const auto backends = [&] {
        // Connects to another database of the server, so this query's own backend is not among
        // those it lists.
        store::Database db(server.ConnectionString("postgres"));
        auto query = db.Prepare("SELECT pid FROM pg_stat_activity WHERE datname = ?"
                                " AND pid <> pg_backend_pid()");
        query.Bind(database);
        std::vector<pid_t> pids;
        while (query.Step())
            pids.push_back(static_cast<pid_t>(query.Integer(0)));
        return pids;
    };
    const auto signal_all = [](const std::vector<pid_t>& pids, int signal) {
        for (const pid_t pid : pids)
            ::kill(pid, signal);
    };
    // Keeps the stopped processes from the start of the fault to its end: the same ones must be
    // woken, and a new query could list others.
    std::vector<pid_t> stopped;
    // Holds the locking connection open between begin and end, as the lock lasts only as long as
    // its transaction.
    std::optional<store::Database> locker;
    struct Fault {
        std::string name;
        std::function<void()> begin, end;
    };
    // Each fault is a pair of steps around the end of the session. A stop of the server or a
    // killed backend gives the host an error, while a stopped backend or a locked table gives it
    // no answer at all, which is the harder test of not waiting.
    const std::vector<Fault> faults = {
        {"restart", [&] { server.Stop(); }, [&] { server.Start(); }},
        {"backends killed",
         [&] {
             server.Execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname"
                            " = '" +
                            database + "' AND pid <> pg_backend_pid()");
         },
         [] {}},
        {"backends stopped",
         [&] {
             stopped = backends();
             // A stopped process keeps its connection open but does not answer, so the client sees
             // silence instead of a broken connection.
             signal_all(stopped, SIGSTOP);
         },
         [&] { signal_all(stopped, SIGCONT); }},
        {"table locked",
         [&] {
             locker.emplace(location_);
             // This mode conflicts with all other table locks, so reading and inserting both wait
             // until the COMMIT.
             locker->Execute("BEGIN; LOCK TABLE launch_audit IN ACCESS EXCLUSIVE MODE");
         },
         [&] {
             locker->Execute("COMMIT");
             locker.reset();
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Each fault starts with an empty audit, so the 100 rows counted later are from its own
        // session.
        Sql("DELETE FROM launch_audit");
        // Opens a new connection for each call, so it still works after a fault has broken the
        // older ones. It is not called while a fault holds, because a locked table would block it.
        const auto rows = [this] {
            store::Database db(location_);
            auto query = db.Prepare("SELECT launch_id FROM launch_audit ORDER BY id");
            std::vector<std::string> ids;
            while (query.Step())
                ids.push_back(query.Text(0));
            return ids;
        };
        ChildResult session;
        std::atomic<bool> ended = false;
        std::thread running([&] {
            session = Host({"run-script", (dir_ / "launches.script").string()});
            ended = true;
        });
        // Lets ten rows arrive first, so the fault meets a session that is already writing. A
        // session that ends early stops the wait, which could otherwise last forever.
        while (rows().size() < 10 && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        fault.begin();
        // Joining before the fault ends is the test itself: a launch that waited for the store
        // would hang here until the 60 second limit kills the session. It also makes the result
        // complete before it is read.
        running.join(); // the session ends while the fault holds
        fault.end();
        EXPECT_EQ(session.exit_code, 0) << session.out << session.err;
        // Whatever the faulty session could not deliver is sent by this one, before the rows are
        // counted.
        const auto next = Host({"run-script", (dir_ / "quiet.script").string()});
        EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
        const auto ids = rows();
        // Stops the test on a wrong count, since the lines below read the first row and index up
        // to 99.
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(kLaunches)) << ReadFile(Log());
        // A launch's id is the session's name, a dash and an eight-digit number; the name is taken
        // from the first row and must be the same in all.
        const std::string session_name = ids.front().substr(0, ids.front().find('-'));
        for (int i = 0; i < kLaunches; ++i) {
            char expected[32];
            // The numbers run from "-00000001" for i = 0 to "-00000100" for i = 99. A lost row, a
            // doubled one or two in the wrong order would shift the series and fail at that place.
            std::snprintf(expected, sizeof expected, "-%08d", i + 1);
            EXPECT_EQ(ids[static_cast<std::size_t>(i)], session_name + expected);
        }
    }
}

} // namespace
} // namespace hosttest
