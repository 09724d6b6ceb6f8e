// The store against both kinds of database, a SQLite file and a PostgreSQL server's (one list of
// cases, two fixtures): first-run defaults, the migrations, refusals of databases it must not
// touch, and the answers its adapters give the security service, VARSIS and the shared tables.
// Then what only one kind has: file modes and damaged files, connection strings and servers.
#include "environment/store/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "environment/store/database.h"
#include "environment/store/location.h"
#include "environment/store/menu_answers.h"
#include "environment/store/migrations.h"
#include "environment/store/password_hash.h"
#include "environment/store/postgresql_connection.h"
#include "environment/store/run_time_library.h"
#include "environment/store/schema.h"
#include "environment/store/security_answer.h"
#include "environment/store/store_error.h"
#include "environment/store/store_security_policy.h"
#include "environment/store/store_table_source.h"
#include "environment/store/store_variable_source.h"
#include "tests/support/fenced_blocks.h"
#include "tests/support/postgres_server.h"
#include "tests/support/temp_directory.h"

namespace {

using testsupport::PostgresServer;
using testsupport::ReadFile;
using testsupport::TempDirectory;
using testsupport::WriteFile;

std::string OpeningError(const std::string& location,
                         store::SchemaUse use = store::SchemaUse::Prepare) {
    try {
        store::Store opened(location, "ana", use);
    } catch (const store::StoreError& e) {
        return e.what();
    }
    return {};
}

// A later version, as a schema change would append it.
std::vector<store::Migration> WithNextVersion(std::string_view sql) {
    std::vector<store::Migration> migrations(store::Migrations().begin(),
                                             store::Migrations().end());
    migrations.push_back({store::LatestVersion() + 1, "a test change", sql});
    return migrations;
}

enum class Kind { Sqlite, Postgresql };

struct RefusalCase {
    std::string sql;
    std::string refusal; // with blanks for underscores; empty: taken
};

class StoreSuite : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (OnServer()) {
            KEVO_REQUIRE_POSTGRES();
            location_ = PostgresServer::Shared().NewDatabase();
        } else {
            location_ = (dir_ / ("kevo" + std::to_string(++files_) + ".db")).string();
        }
    }

    bool OnServer() const { return GetParam() == Kind::Postgresql; }
    std::shared_ptr<store::Store> Open(std::string_view user = "ana") {
        return std::make_shared<store::Store>(location_, user);
    }
    void Sql(const std::string& sql) const {
        store::Database db(location_);
        db.Execute(sql);
    }
    std::string FirstText(const std::string& sql) const {
        store::Database db(location_);
        auto query = db.Prepare(sql);
        return query.Step() ? query.Text(0) : std::string();
    }
    // What the database holds, to see that a refused one was left as it was.
    std::string Fingerprint() const {
        if (!OnServer())
            return ReadFile(location_);
        return FirstText("SELECT string_agg(c.relname || ':' || c.reltuples, ',' ORDER BY"
                         " c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid ="
                         " c.relnamespace WHERE n.nspname = 'public'") +
               FirstText("SELECT string_agg(collname, ',') FROM pg_collation"
                         " WHERE collnamespace = 'public'::regnamespace");
    }
    // Each statement is refused with its words (underscores read as blanks), or taken; rolled back
    // either way, also when refused, as the connection closes.
    void ExpectRefusedOrTaken(const std::vector<RefusalCase>& cases) const {
        for (const RefusalCase& c : cases) {
            SCOPED_TRACE(c.sql);
            std::string refusal;
            try {
                Sql("BEGIN; " + c.sql + "; ROLLBACK");
            } catch (const store::StoreError& e) {
                refusal = e.what();
                std::replace(refusal.begin(), refusal.end(), '_', ' ');
            }
            if (c.refusal.empty())
                EXPECT_EQ(refusal, "");
            else
                EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
    std::shared_ptr<store::MenuAnswers> Answers(std::shared_ptr<store::Store> store) {
        return std::make_shared<store::MenuAnswers>(std::move(store));
    }

    TempDirectory dir_;
    std::string location_;
    int files_ = 0;
    std::vector<std::string> errors_;
    store::ReportError report_ = [this](const common::Message& m) {
        errors_.push_back(m.English());
    };
};

INSTANTIATE_TEST_SUITE_P(Kinds, StoreSuite, ::testing::Values(Kind::Sqlite, Kind::Postgresql),
                         [](const auto& info) {
                             return info.param == Kind::Sqlite ? "Sqlite" : "Postgresql";
                         });

TEST_P(StoreSuite, FirstRunCreatesTheSignedInUserWithEveryRight) {
    auto opened = Open();
    EXPECT_TRUE(opened->Created());
    EXPECT_EQ(opened->Schema().to, store::LatestVersion());
    const auto user = opened->User("ana");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->group, "ADM");
    EXPECT_EQ(user->company, "01");
    EXPECT_EQ(user->paso, "1");
    EXPECT_EQ(user->a_adi + user->a_mod + user->a_bor, 3);
    EXPECT_FALSE(opened->PasswordHash("ana"));
    const auto reads = opened->ReadForMenu("ana");
    EXPECT_EQ(reads.variables.at("ManejoDotacionana"), "A");
    EXPECT_EQ(reads.variables.at("Xdot:BodegaInv"), "01");
    EXPECT_EQ(reads.process_control.at("Kevo:TreeApp"), "1");
    EXPECT_EQ(reads.drivers.at("VSY"), "SQLite");
    EXPECT_TRUE(reads.refused.empty());
}

TEST_P(StoreSuite, ReopeningKeepsWhatTheUserChanged) {
    Open();
    Sql("UPDATE system_variables SET value = 'P' WHERE identifier = 'ManejoDotacionana'");
    auto reopened = Open("someone-else");
    EXPECT_FALSE(reopened->Schema().Changed());
    EXPECT_EQ(reopened->ReadForMenu("ana").variables.at("ManejoDotacionana"), "P");
    EXPECT_FALSE(reopened->User("someone-else"));
}

TEST_P(StoreSuite, ProgramsStartingTogetherCreateItOnce) {
    constexpr int kOpeners = 8;
    std::vector<std::string> failures(kOpeners);
    std::vector<int> created(kOpeners);
    std::vector<std::thread> openers;
    for (int i = 0; i < kOpeners; ++i)
        openers.emplace_back([&, i] {
            try {
                created[static_cast<std::size_t>(i)] = store::Store(location_, "ana").Created();
            } catch (const store::StoreError& e) {
                failures[static_cast<std::size_t>(i)] = e.what();
            }
        });
    for (auto& opener : openers)
        opener.join();
    for (const auto& failure : failures)
        EXPECT_EQ(failure, "");
    EXPECT_EQ(std::count(created.begin(), created.end(), 1), 1);
    EXPECT_TRUE(Open()->User("ana"));
}

TEST_P(StoreSuite, DatabasesItCannotUseAreRefusedAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::string sqlite, postgresql; // run on the fresh database first
        store::SchemaUse use;
        const char* message_part;
    };
    const std::vector<Case> cases = {
        {"foreign tables", "CREATE TABLE customers (id INTEGER)",
         "CREATE TABLE customers (id INTEGER)", store::SchemaUse::Prepare, "no schema version"},
        {"newer schema",
         "CREATE TABLE application_marker (application TEXT); INSERT INTO application_marker"
         " VALUES ('KEVO'); PRAGMA user_version = 99",
         "CREATE TABLE application_marker (application TEXT); INSERT INTO application_marker"
         " VALUES ('KEVO'); CREATE TABLE schema_version (version INTEGER);"
         "INSERT INTO schema_version VALUES (99)",
         store::SchemaUse::Prepare, "schema version 99 is newer"},
        // Another application's database that keeps a version where the store keeps its own.
        {"another application's version 4",
         "CREATE TABLE users (name TEXT); CREATE TABLE orders (id INTEGER);"
         "PRAGMA user_version = 4",
         "CREATE TABLE users (name TEXT); CREATE TABLE orders (id INTEGER);"
         "CREATE TABLE schema_version (version INTEGER); INSERT INTO schema_version VALUES (4)",
         store::SchemaUse::Prepare, "not a KEVO database (its tables are not those"},
        {"a newer version without the mark",
         "CREATE TABLE users (name TEXT); PRAGMA user_version = 99",
         "CREATE TABLE users (name TEXT); CREATE TABLE schema_version (version INTEGER);"
         "INSERT INTO schema_version VALUES (99)",
         store::SchemaUse::Prepare, "not a KEVO database (it records schema version 99"},
        {"another application's mark",
         "CREATE TABLE application_marker (application TEXT); INSERT INTO application_marker"
         " VALUES ('OTHER'); PRAGMA user_version = 6",
         "CREATE TABLE application_marker (application TEXT); INSERT INTO application_marker"
         " VALUES ('OTHER'); CREATE TABLE schema_version (version INTEGER);"
         "INSERT INTO schema_version VALUES (6)",
         store::SchemaUse::Require, "its application_marker names another application"},
        {"empty, not to be created", "", "", store::SchemaUse::Require, "holds no schema yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string& sql = OnServer() ? c.postgresql : c.sqlite;
        if (!sql.empty())
            Sql(sql);
        const std::string before = Fingerprint();
        const std::string message = OpeningError(location_, c.use);
        EXPECT_NE(message.find(store::Database(location_).Description()), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
        EXPECT_EQ(Fingerprint(), before);
    }
}

TEST_P(StoreSuite, AnOlderOneIsUpgradedInPlaceKeepingItsRows) {
    Open();
    Sql("INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF')");
    const auto migrations = WithNextVersion("ALTER TABLE users ADD COLUMN note TEXT DEFAULT 'x'");
    store::Database db(location_);
    for (const auto use : {store::SchemaUse::Require, store::SchemaUse::Prepare}) {
        try {
            const auto change = store::PrepareSchema(db, "someone-else", use, migrations);
            EXPECT_EQ(use, store::SchemaUse::Prepare);
            EXPECT_EQ(change.from, store::LatestVersion());
            EXPECT_EQ(change.to, store::LatestVersion() + 1);
        } catch (const store::StoreError& e) {
            EXPECT_EQ(use, store::SchemaUse::Require);
            EXPECT_NE(std::string(e.what()).find("older than this program's"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_FALSE(store::PrepareSchema(db, "x", store::SchemaUse::Prepare, migrations).Changed());
    auto rows = db.Prepare("SELECT name, note FROM users");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Text(0) + rows.Text(1), "anax");
    EXPECT_FALSE(rows.Step());
    EXPECT_EQ(FirstText("SELECT procedure FROM refused_procedures"), "Hoc:BrwEMPF");
    // This program does not know the new version, so it refuses the upgraded database.
    EXPECT_NE(OpeningError(location_).find("is newer than this program's"), std::string::npos);
}

std::string Repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Values longer than the globals they fill are refused where they enter the store, naming the
// column and its limit (SQLite's triggers and PostgreSQL's constraints in their own words); values
// that fit, multi-byte ones included, are taken.
TEST_P(StoreSuite, ValuesLongerThanTheirGlobalsAreRefused) {
    const std::string name40(40, 'n'), name41(41, 'n');
    const std::vector<RefusalCase> cases{
        {"INSERT INTO users (name) VALUES ('" + name41 + "')", "name holds at most 40 bytes"},
        {"INSERT INTO users (name) VALUES ('" + name40 + "')", ""},
        // Bytes count, not characters: 20 two-byte letters fit, 40 characters of 42 bytes do not.
        {"INSERT INTO users (name) VALUES ('" + Repeated("ñ", 20) + "')", ""},
        {"INSERT INTO users (name) VALUES ('" + std::string(38, 'x') + "ññ')",
         "name holds at most 40 bytes"},
        {"INSERT INTO users (name, user_group) VALUES ('u', 'ADMIN')",
         "user group holds at most 4 bytes"},
        {"INSERT INTO users (name, user_group) VALUES ('u', 'ADMX')", ""},
        {"UPDATE users SET user_group = 'ADMIN' WHERE name = 'ana'",
         "user group holds at most 4 bytes"},
        {"UPDATE users SET name = '" + name41 + "' WHERE name = 'ana'",
         "name holds at most 40 bytes"},
        {"UPDATE users SET company = '" + std::string(21, 'c') + "' WHERE name = 'ana'",
         "company holds at most 20 bytes"},
        {"UPDATE users SET paso = '12' WHERE name = 'ana'", "paso holds at most 1 byte"},
        {"INSERT INTO refused_procedures VALUES ('" + name41 + "', 'ADMON')",
         "user name holds at most 40 bytes"},
        {"INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADMIN', '1')",
         "user group holds at most 4 bytes"},
        {"INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM', '1')", ""},
    };
    Open();
    ExpectRefusedOrTaken(cases);
}

// A name, group or company with a blank at either end would reach the security rules as another
// value: new ones are refused where they enter, in either dialect's words.
TEST_P(StoreSuite, ValuesWithBlanksAtEitherEndAreRefused) {
    const std::vector<RefusalCase> cases{
        {"INSERT INTO users (name) VALUES ('vv ')", "name may not start or end with a blank"},
        {"INSERT INTO users (name) VALUES (' vv')", "name may not start or end with a blank"},
        {"INSERT INTO users (name) VALUES (' ')", "name may not start or end with a blank"},
        {"INSERT INTO users (name) VALUES ('v v')", ""},
        {"UPDATE users SET name = 'ana ' WHERE name = 'ana'",
         "name may not start or end with a blank"},
        {"UPDATE users SET user_group = 'AD ' WHERE name = 'ana'",
         "user group may not start or end with a blank"},
        {"INSERT INTO users (name, company) VALUES ('u', '01 ')",
         "company may not start or end with a blank"},
        {"INSERT INTO refused_procedures VALUES ('ana ', 'ADMON')",
         "user name may not start or end with a blank"},
        {"INSERT INTO refused_procedures VALUES ('ana', 'ADMON')", ""},
        {"INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM ', '1')",
         "user group may not start or end with a blank"},
        {"INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', ' ADM', '1')",
         "user group may not start or end with a blank"},
    };
    Open();
    ExpectRefusedOrTaken(cases);
}

// Rows written before that rule are kept and reported, and a refusal they hold still applies to
// the value the menu holds: the lookups compare keys, users and groups without trailing blanks,
// and of two rows that then answer for one key the stricter counts.
TEST_P(StoreSuite, RowsWithBlanksWrittenBeforeStillRefuse) {
    {
        store::Database db(location_);
        store::PrepareSchema(db, "ana", store::SchemaUse::Prepare, store::Migrations().first(4));
        db.Execute("INSERT INTO users (name, user_group) VALUES ('vv ', 'OPR ');"
                   "INSERT INTO refused_procedures VALUES ('vv ', 'Kevo:TreeApp');"
                   "INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF ');"
                   "INSERT INTO process_control VALUES ('Mo:Higiene ', '1');"
                   "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM ', '1');"
                   "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM', '1D');"
                   "INSERT INTO control_security VALUES ('Kevo:TreeApp ', '?Button7 ', 'OPR ',"
                   " '1D')");
    }
    auto opened = Open();
    const auto padded = opened->PaddedValues();
    std::vector<std::string> columns;
    for (const auto& value : padded)
        columns.push_back(value.column + "=" + value.value);
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<std::string>{"control_security.user_group=ADM ",
                                                 "control_security.user_group=OPR ",
                                                 "refused_procedures.user_name=vv ",
                                                 "users.name=vv ", "users.user_group=OPR "}));
    store::StoreSecurityPolicy policy(Answers(opened), report_, {});
    EXPECT_FALSE(policy.MayUse("vv                  ", "KEVO", "Kevo:TreeApp"));
    EXPECT_FALSE(policy.MayUse("ana", "KEVO", "Hoc:BrwEMPF"));
    EXPECT_EQ(policy.ProcessControl("KEVO", "Mo:Higiene"), "1");
    EXPECT_EQ(policy.ControlSecurity("KEVO", "Mo:Higiene", "MO:HIGIENE", "ADM "), "1");
    EXPECT_EQ(policy.ControlSecurity("KEVO", "Kevo:TreeApp", "?Button7", "OPR "), "1D");
    EXPECT_TRUE(errors_.empty());
}

// An older database keeps a row that does not fit; only new and changed rows are checked, and the
// host refuses to sign such a user in.
// A right is handed on as one byte: a larger or negative value is refused, never cut to fit.
TEST_P(StoreSuite, RightsOutsideAByteAreRefusedWhenRead) {
    auto opened = Open();
    for (const std::int64_t value : {256, 257, -1, 255, 0}) {
        SCOPED_TRACE(value);
        Sql("UPDATE users SET a_mod = " + std::to_string(value) + " WHERE name = 'ana'");
        std::string refusal;
        try {
            EXPECT_EQ(opened->User("ana")->a_mod, value);
        } catch (const store::StoreError& e) {
            refusal = e.what();
        }
        if (value >= 0 && value <= 255)
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find("users.a_mod of ana is " + std::to_string(value) +
                                   ", but a right holds 0 to 255"),
                      std::string::npos)
                << refusal;
    }
}

TEST_P(StoreSuite, AnUpgradeKeepsRowsThatDoNotFit) {
    const std::string long_name(41, 'n');
    {
        store::Database db(location_);
        store::PrepareSchema(db, "ana", store::SchemaUse::Prepare, store::Migrations().first(1));
        db.Execute("INSERT INTO users (name, user_group) VALUES ('" + long_name + "', 'ADMIN')");
    }
    auto opened = Open();
    EXPECT_EQ(opened->Schema().from, 1);
    ASSERT_TRUE(opened->User(long_name));
    EXPECT_EQ(opened->User(long_name)->group, "ADMIN");
    EXPECT_THROW(Sql("INSERT INTO users (name) VALUES ('" + long_name + "x')"), store::StoreError);
}

TEST_P(StoreSuite, AFailingMigrationLeavesTheDatabaseAsItWas) {
    Open();
    const std::string before = Fingerprint();
    {
        store::Database db(location_);
        try {
            store::PrepareSchema(db, "ana", store::SchemaUse::Prepare,
                                 WithNextVersion("ALTER TABLE users ADD COLUMN note TEXT;"
                                                 "ALTER TABLE no_such_table ADD COLUMN x TEXT"));
            ADD_FAILURE() << "the migration did not fail";
        } catch (const store::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot upgrade the schema of database"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_FALSE(Open()->Schema().Changed());
}

TEST_P(StoreSuite, PasswordHashIsStoredOnlyForExistingUsers) {
    auto opened = Open();
    EXPECT_TRUE(opened->SetPasswordHash("ana", store::HashPassword("pw")));
    EXPECT_FALSE(opened->SetPasswordHash("nobody", store::HashPassword("pw")));
    ASSERT_TRUE(opened->PasswordHash("ana"));
    EXPECT_TRUE(store::PasswordMatches("pw", *opened->PasswordHash("ana")));
    EXPECT_FALSE(opened->PasswordHash("nobody"));
}

TEST_P(StoreSuite, SecurityPolicyAnswersFromTheTablesWithBlankPaddedArguments) {
    auto opened = Open();
    Sql("INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF');"
        "INSERT INTO process_control VALUES ('Mo:Higiene', '1');"
        "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM', '1D');");
    store::StoreSecurityPolicy policy(Answers(opened), report_, {});
    EXPECT_FALSE(policy.MayUse("ana", "KEVO        ", "HOC:BRWEMPF"));
    EXPECT_TRUE(policy.MayUse("luis", "KEVO        ", "HOC:BRWEMPF"));
    EXPECT_TRUE(policy.MayUse("ana", "KEVO        ", "Kevo:TreeApp"));
    EXPECT_EQ(policy.ProcessControl("KEVO        ", "MO:HIGIENE"), "1");
    EXPECT_EQ(policy.ProcessControl("KEVO        ", "Mo:Medicina"), "");
    EXPECT_EQ(policy.ControlSecurity("KEVO        ", "mo:higiene", "Mo:Higiene", "ADM "), "1D");
    EXPECT_EQ(policy.ControlSecurity("KEVO        ", "Mo:Higiene", "MO:HIGIENE", "OPR "), "");
    EXPECT_EQ(policy.ControlSecurity("KEVO        ", "Mo:Higiene", "MO:HIGIENE", "adm "), "");
    EXPECT_TRUE(errors_.empty());
}

TEST_P(StoreSuite, AnswersAreReadOncePerMenuOpen) {
    auto opened = Open();
    auto answers = Answers(opened);
    store::StoreSecurityPolicy policy(answers, report_, {});
    store::StoreVariableSource variables(answers, report_);
    EXPECT_TRUE(policy.MayUse("ana", "KEVO", "Hoc:BrwEMPF"));
    Sql("INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF');"
        "UPDATE system_variables SET value = '02' WHERE identifier = 'Xdot:BodegaInv'");
    // The open that has begun keeps what it read.
    EXPECT_TRUE(policy.MayUse("ana", "KEVO", "Hoc:BrwEMPF"));
    EXPECT_EQ(variables.Value("Xdot:BodegaInv"), "01");
    answers->OpenBegins();
    EXPECT_FALSE(policy.MayUse("ana", "KEVO", "Hoc:BrwEMPF"));
    EXPECT_EQ(variables.Value("Xdot:BodegaInv"), "02");
    EXPECT_TRUE(errors_.empty());
}

// What the session read before opening the menu is that open's, and only that open's.
TEST_P(StoreSuite, TheNextOpenAnswersFromWhatWasReadAheadForIt) {
    auto opened = Open();
    auto answers = Answers(opened);
    store::StoreSecurityPolicy policy(answers, report_, {});
    answers->ReadAhead("ana");
    Sql("INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF')");
    answers->OpenBegins();
    EXPECT_TRUE(policy.MayUse("ana", "KEVO", "Hoc:BrwEMPF"));
    answers->OpenBegins();
    EXPECT_FALSE(policy.MayUse("ana", "KEVO", "Hoc:BrwEMPF"));
    EXPECT_TRUE(errors_.empty());
}

TEST_P(StoreSuite, SecurityPolicyRefusesWhenTheDatabaseFails) {
    auto opened = Open();
    Sql("DROP TABLE refused_procedures; DROP TABLE control_security");
    store::StoreSecurityPolicy policy(Answers(opened), report_, {});
    EXPECT_FALSE(policy.MayUse("ana", "KEVO", "Kevo:TreeApp"));
    EXPECT_EQ(policy.ControlSecurity("KEVO", "Kevo:TreeApp", "?Button1", "ADM").substr(0, 1), "1");
    EXPECT_EQ(policy.ProcessControl("KEVO", "Kevo:TreeApp"), "1");
    ASSERT_EQ(errors_.size(), 3u);
    EXPECT_NE(errors_[0].find("cannot read table refused_procedures in database"),
              std::string::npos)
        << errors_[0];
}

// A menu open's read that fails names the table it could not read; the store keeps the failure,
// and writes nothing after it.
TEST_P(StoreSuite, AFailedMenuReadNamesItsTableAndNothingIsWrittenAfterIt) {
    for (const std::string table : {"refused_procedures", "process_control", "control_security",
                                    "system_variables", "table_drivers"}) {
        SCOPED_TRACE(table);
        SetUp();
        auto opened = Open();
        EXPECT_EQ(opened->FailedRead(), std::nullopt);
        Sql("DROP TABLE " + table);
        std::string message;
        try {
            opened->ReadForMenu("ana");
        } catch (const store::StoreError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find("cannot read table " + table + " in database " +
                               opened->Description() + ": "),
                  std::string::npos)
            << message;
        ASSERT_TRUE(opened->FailedRead());
        EXPECT_EQ(opened->FailedRead()->English(), message);
        EXPECT_THROW(opened->RecordLaunches(
                         {{"2026-12-23 10:00:00", "root", "ana", "HOC:BRWEMPF",
                           "Historia Ocupacional", "procedure", 2, "started", "", "launch-1"}}),
                     store::StoreError);
        EXPECT_THROW(opened->LogDriverCommand("VSY", "x"), store::StoreError);
        EXPECT_THROW(opened->SetPasswordHash("ana", "x"), store::StoreError);
        EXPECT_EQ(FirstText("SELECT count(*) FROM launch_audit") +
                      FirstText("SELECT count(*) FROM driver_commands") +
                      FirstText("SELECT count(*) FROM users WHERE password_hash IS NOT NULL"),
                  "000");
    }
}

// A statement runs only with exactly the values it takes, and both databases say so in the same
// words: the first time it is sent, once it is prepared, and when it is reused.
TEST_P(StoreSuite, AStatementGivenTooFewOrTooManyValuesDoesNotRun) {
    Open();
    store::Database db(location_);
    struct Case {
        std::vector<std::int64_t> values;
        std::string refusal; // empty: it runs
    };
    const std::vector<Case> cases = {
        {{1, 1}, ""},
        {{1}, "the statement takes 2 values, not 1"},
        {{}, "the statement takes 2 values, not 0"},
        {{1, 1, 1}, "the statement takes 2 values, not 3"},
    };
    for (int use = 0; use < 3; ++use)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(use) + ": " + std::to_string(c.values.size()));
            auto query = db.Prepare("SELECT count(*) FROM users WHERE a_adi = ? AND a_mod = ?");
            for (const std::int64_t value : c.values)
                query.Bind(value);
            std::string refusal;
            try {
                ASSERT_TRUE(query.Step());
                EXPECT_EQ(query.Integer(0), 1);
            } catch (const store::StoreError& e) {
                refusal = e.what();
            }
            EXPECT_EQ(refusal, c.refusal);
        }
}

// The shared tables' first record is the first one written, also after an UPDATE (which moves
// the row on PostgreSQL), in a new database and in one of the schema before, whose records keep
// their order through the upgrade. The column that keeps the order is no field of the record.
TEST_P(StoreSuite, TheFirstRecordStaysFirstWhenUpdatedAndThroughAnUpgrade) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "new");
        SetUp();
        {
            store::Database db(location_);
            store::PrepareSchema(db, "ana", store::SchemaUse::Prepare,
                                 upgraded
                                     ? store::Migrations().first(store::Migrations().size() - 1)
                                     : store::Migrations());
            db.Execute("INSERT INTO VSY (ENVIOINCAP) VALUES ('02'); "
                       "INSERT INTO VSY (ENVIOINCAP) VALUES ('03')");
        }
        auto opened = Open();
        EXPECT_EQ(opened->Schema().from, store::LatestVersion() - (upgraded ? 1 : 0));
        Sql("UPDATE VSY SET ENVIOINCAP = 'AB' WHERE ENVIOINCAP = '01';"
            "INSERT INTO VSY (ENVIOINCAP) VALUES ('04')");
        std::vector<std::string> records;
        for (int position = 1; const auto record = opened->TableRecord("VSY", position);
             ++position) {
            EXPECT_EQ(record->size(), 1u);
            records.push_back(record->at("ENVIOINCAP"));
        }
        EXPECT_EQ(records, (std::vector<std::string>{"AB", "02", "03", "04"}));
    }
}

// A build's checks read the refused procedures at their first question and answer the rest of
// the build from that read; a failed read refuses, is reported, and the next question reads again.
// Their process-control answers are the policy's, the strictest when the store cannot answer.
TEST_P(StoreSuite, ABuildsChecksAnswerFromOneReadAndRefuseWhenItFails) {
    auto opened = Open();
    auto answers = Answers(opened);
    store::StoreSecurityPolicy policy(answers, report_, {});
    Sql("INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF');"
        "INSERT INTO process_control VALUES ('Mo:Higiene', '1')");
    const auto checks = policy.ChecksFor("ana   ", "KEVO        ");
    EXPECT_FALSE(checks->MayUse("HOC:BRWEMPF  "));
    EXPECT_TRUE(checks->MayUse("Kevo:TreeApp"));
    EXPECT_EQ(checks->ProcessControl("MO:HIGIENE  "), "1");
    EXPECT_EQ(checks->ProcessControl("Mo:Medicina"), "");
    Sql("INSERT INTO refused_procedures VALUES ('ana', 'Kevo:TreeApp')");
    answers->OpenBegins();
    EXPECT_TRUE(checks->MayUse("Kevo:TreeApp"));
    EXPECT_FALSE(policy.ChecksFor("ana", "KEVO")->MayUse("Kevo:TreeApp"));
    EXPECT_TRUE(errors_.empty());

    answers->OpenBegins();
    Sql("DROP TABLE refused_procedures");
    const auto failing = policy.ChecksFor("ana", "KEVO");
    EXPECT_FALSE(failing->MayUse("Mo:Higiene"));
    EXPECT_FALSE(failing->MayUse("Mo:Higiene"));
    EXPECT_EQ(failing->ProcessControl("Mo:Medicina"), store::kStrictestAnswer);
    EXPECT_EQ(errors_.size(), 3u);
}

TEST_P(StoreSuite, VariablesComeFromTheStoreAndMissingOnesAreUndefined) {
    store::StoreVariableSource variables(Answers(Open()), report_);
    EXPECT_EQ(variables.Value("Xdot:BodegaInv"), "01");
    EXPECT_EQ(variables.Value("ManejoDotacionluis"), std::nullopt);
}

TEST_P(StoreSuite, SharedTablesHoldOneRecordAndRecordDriverCommands) {
    auto opened = Open();
    Sql("UPDATE table_drivers SET driver = 'ORACLE' WHERE table_name = 'VSY'");
    store::StoreTableSource tables(opened, Answers(opened), report_);
    EXPECT_EQ(tables.DriverName("vsy"), "ORACLE");
    EXPECT_EQ(tables.DriverName("TAO"), "SQLite");
    EXPECT_TRUE(tables.Open("VSY"));
    EXPECT_FALSE(tables.Open("CLIENTES"));
    const auto vsy = tables.Record("VSY", 1);
    ASSERT_TRUE(vsy);
    EXPECT_EQ(vsy->at("ENVIOINCAP"), "01");
    EXPECT_EQ(tables.Record("TAO", 1)->at("MARCA"), "N");
    EXPECT_FALSE(tables.Record("TAO", 2));
    EXPECT_FALSE(tables.Record("TAO", 0));
    EXPECT_FALSE(tables.Record("sqlite_master", 1));
    tables.SendDriverCommand("VSY", "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'");
    tables.SendDriverCommand("TAO", "second");
    EXPECT_EQ(opened->DriverCommands(),
              (std::vector<store::DriverCommand>{
                  {"VSY", "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'"}, {"TAO", "second"}}));
    EXPECT_TRUE(errors_.empty());
}

// Every SQL example of the data documentation, in order, on a new database.
TEST_P(StoreSuite, TheDocumentedExamplesRun) {
    auto opened = Open();
    const auto blocks =
        testsupport::FencedBlocks(ReadFile(std::string(KEVO_SOURCE_DIR) + "/docs/data.md"), "sql");
    ASSERT_FALSE(blocks.empty());
    for (const auto& block : blocks) {
        SCOPED_TRACE(block);
        EXPECT_NO_THROW(Sql(block));
    }
    const auto reads = opened->ReadForMenu("ana");
    EXPECT_TRUE(reads.refused.contains("HOC:BRWEMPF"));
    EXPECT_EQ(reads.variables.at("ManejoDotacionluis"), "D");
    EXPECT_EQ(opened->User("luis")->group, "OPR");
}

TEST(Migrations, RunFromOneWithoutGapsAndEachSaysWhatItDoes) {
    int expected = 1;
    for (const auto& migration : store::Migrations()) {
        EXPECT_EQ(migration.version, expected++);
        EXPECT_FALSE(migration.what.empty()) << migration.version;
        EXPECT_TRUE(!migration.sql.empty() ||
                    (!migration.sqlite.empty() && !migration.postgresql.empty()))
            << "version " << migration.version << " needs sql, or sqlite and postgresql";
    }
    EXPECT_EQ(store::LatestVersion(), expected - 1);
}

TEST(Location, PathsAndConnectionStringsAreToldApart) {
    struct Case {
        const char* location;
        bool server;
    };
    for (const auto& c :
         {Case{"postgresql://kevo@db.example/kevo", true}, Case{"postgres:///kevo", true},
          Case{"host=/run/pg dbname=kevo", true}, Case{"  service = kevo", true},
          Case{"dbname=kevo", true}, Case{"/home/ana/kevo.db", false}, Case{"kevo.db", false},
          Case{"./host=x", false}, Case{"=x", false}, Case{"", false},
          Case{"my data/kevo=1.db", false}}) {
        EXPECT_EQ(store::IsServerLocation(c.location), c.server) << c.location;
    }
}

// What only a file has.
class StoreFile : public ::testing::Test {
  protected:
    std::string Path() const { return (dir_ / "kevo.db").string(); }

    TempDirectory dir_;
    std::vector<std::string> errors_;
    store::ReportError report_ = [this](const common::Message& m) {
        errors_.push_back(m.English());
    };
};

// A new store holds password hashes: it is its owner's only, also when it is made in an empty file
// that was there already (made with touch, say, under a lax umask). A store with data keeps the
// mode its administrator gave it.
TEST_F(StoreFile, NewFileIsForItsOwnerOnlyAndAnExistingOneKeepsItsMode) {
    using std::filesystem::perms;
    const auto existing = dir_ / "existing.db";
    WriteFile(existing, "");
    std::filesystem::permissions(existing, perms::all);
    for (const auto& path : {std::filesystem::path(Path()), existing}) {
        SCOPED_TRACE(path.string());
        {
            store::Store opened(path, "ana");
            opened.SetPasswordHash("ana", store::HashPassword("secret"));
            EXPECT_TRUE(opened.Created());
            EXPECT_EQ(std::filesystem::status(path).permissions() & perms::mask,
                      perms::owner_read | perms::owner_write);
            EXPECT_EQ(ReadFile(path).find("secret"), std::string::npos);
        }
        const perms shared = perms::owner_read | perms::owner_write | perms::group_read;
        std::filesystem::permissions(path, shared);
        store::Store reopened(path, "ana");
        EXPECT_FALSE(reopened.Created());
        EXPECT_EQ(std::filesystem::status(path).permissions() & perms::mask, shared);
    }
}

// An answer the host cannot read as text (not UTF-8, or holding a control character) counts as
// "1", the strictest answer, and is reported; readable answers pass as they are.
TEST_F(StoreFile, SecurityPolicyCountsAnAnswerItCannotReadAsTheStrictest) {
    struct Case {
        const char* stored; // an SQL expression
        std::string answer;
        bool warned;
    };
    const std::vector<Case> cases{
        {"X'0131B244'", "1", true}, // the bytes 01 31 B2 44
        {"CAST(X'0131B244' AS TEXT)", "1", true},
        {"'1' || CAST(X'B2' AS TEXT)", "1", true}, // Latin-1 "1²"
        {"CAST(X'30B2' AS TEXT)", "1", true},      // Latin-1 "0²"
        {"'0' || char(10)", "1", true},            // a control character
        {"'2' || char(133)", "1", true},           // U+0085, a C1 control
        {"' 1'", " 1", false},
        {"'1é'", "1é", false},
        {"'0'", "0", false},
        {"''", "", false},
    };
    auto answers =
        std::make_shared<store::MenuAnswers>(std::make_shared<store::Store>(Path(), "ana"));
    store::StoreSecurityPolicy policy(answers, report_, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store::Database(Path()).Execute(
            std::string("DELETE FROM process_control; DELETE FROM control_security;"
                        "INSERT INTO process_control VALUES ('Mo:Higiene', ") +
            c.stored +
            ");"
            "INSERT INTO control_security VALUES ('Kevo:TreeApp', '?Button7', "
            "'ADM', " +
            c.stored + ");");
        answers->OpenBegins();
        errors_.clear();
        EXPECT_EQ(policy.ProcessControl("KEVO        ", "Mo:Higiene"), c.answer);
        EXPECT_EQ(policy.ControlSecurity("KEVO        ", "Kevo:TreeApp", "?Button7", "ADM "),
                  c.answer);
        ASSERT_EQ(errors_.size(), c.warned ? 2u : 0u);
        if (c.warned) {
            EXPECT_NE(errors_[0].find("security answer for process Mo:Higiene"), std::string::npos)
                << errors_[0];
            EXPECT_NE(errors_[1].find("control ?Button7 of process Kevo:TreeApp for group ADM"),
                      std::string::npos)
                << errors_[1];
            for (const std::string& error : errors_)
                EXPECT_EQ(error.find_first_of("\x01\n\xB2"), std::string::npos) << error;
        }
    }
}

// Another program writing for a second is waited for, as with every write.
TEST_F(StoreFile, SettingAPasswordWaitsForAnotherWriter) {
    store::Store opened(Path(), "ana");
    const std::string hash = store::HashPassword("pw");
    store::Database writer(Path());
    writer.Execute("BEGIN IMMEDIATE; UPDATE users SET company = '02' WHERE name = 'ana'");
    std::thread finish([&writer] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        writer.Execute("COMMIT");
    });
    bool set = false;
    std::string error;
    try {
        set = opened.SetPasswordHash("ana", hash);
    } catch (const store::StoreError& e) {
        error = e.what();
    }
    finish.join();
    EXPECT_TRUE(set) << error;
    EXPECT_EQ(opened.PasswordHash("ana"), hash);
    EXPECT_EQ(opened.User("ana")->company, "02");
}

TEST_F(StoreFile, DamagedFilesDirectoriesAndMissingFoldersAreRefusedUntouched) {
    WriteFile(Path(), std::string(4096, 'x'));
    const std::string message = OpeningError(Path());
    EXPECT_NE(message.find(Path()), std::string::npos) << message;
    EXPECT_NE(message.find("file is not a database"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(Path()), std::string(4096, 'x'));
    EXPECT_NE(OpeningError(dir_.Path()).find("cannot open database"), std::string::npos);
    EXPECT_NE(OpeningError(dir_ / "missing" / "kevo.db").find("cannot open database"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

TEST(PasswordHash, IsSaltedAndChecksOnlyTheRightPassword) {
    const std::string first = store::HashPassword("s3cret ñ");
    const std::string second = store::HashPassword("s3cret ñ");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("$y$", 0), 0u);
    EXPECT_EQ(first.find("s3cret"), std::string::npos);
    EXPECT_TRUE(store::PasswordMatches("s3cret ñ", first));
    EXPECT_TRUE(store::PasswordMatches("s3cret ñ", second));
    for (const char* wrong : {"s3cret", "s3cret ñ ", "", "S3CRET Ñ"})
        EXPECT_FALSE(store::PasswordMatches(wrong, first)) << wrong;
    EXPECT_FALSE(store::PasswordMatches("s3cret ñ", "not a hash"));
}

TEST(RunTimeLibrary, SaysWhichLibraryOrFunctionIsMissingAndWhatInstallsIt) {
    const auto message = [](const auto& load) {
        try {
            load();
        } catch (const store::StoreError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string missing = message(
        [] { store::RunTimeLibrary("libkevo-missing.so.1", "missing library", "kevo-missing"); });
    EXPECT_EQ(missing.rfind("cannot load the missing library: libkevo-missing.so.1", 0), 0u)
        << missing;
    EXPECT_NE(missing.find("(install the package kevo-missing)"), std::string::npos) << missing;
    EXPECT_EQ(message([] {
                  store::RunTimeLibrary("libcrypt.so.1", "password hashing library", "libcrypt1")
                      .Find<void()>("kevo_no_such_function");
              }),
              "cannot load the password hashing library: libcrypt.so.1 has no "
              "kevo_no_such_function");
}

TEST(SecurityDefinition, HandsTheControlNamesToTheHost) {
    TempDirectory dir;
    auto opened = std::make_shared<store::Store>((dir / "kevo.db").string(), "ana");
    std::vector<std::string> shown;
    store::StoreSecurityPolicy policy(
        std::make_shared<store::MenuAnswers>(opened), {},
        {nullptr, [&](const std::vector<std::string>& c) { shown = c; }});
    ZEGLIB::ControlQueue controls;
    controls.Add({text::FixedText<41>("?Button1")});
    controls.Add({text::FixedText<41>("?loc:find")});
    ZEGLIB::FieldQueue fields;
    policy.DefineSecurity(controls, fields);
    EXPECT_EQ(shown, (std::vector<std::string>{"?Button1", "?loc:find"}));
}

// What only a server has.
class ServerStore : public ::testing::Test {
  protected:
    void SetUp() override {
        KEVO_REQUIRE_POSTGRES();
        location_ = PostgresServer::Shared().NewDatabase();
    }
    std::string Server() const { return PostgresServer::Shared().Folder().string(); }

    std::string location_;
};

TEST(ServerConnectionString, IsShownWithoutItsPasswordAndRefusedWithOne) {
    struct Case {
        std::string connection_string;
        const char* shown; // empty: malformed
    };
    const std::vector<Case> cases = {
        {"host=/run/pg dbname=kevo", "dbname='kevo' host='/run/pg'"},
        {"host=/run/pg password=s3cr3t dbname=kevo", "dbname='kevo' host='/run/pg'"},
        {"postgresql://ana:s3cr3t@db.example:5433/kevo?sslmode=verify-full",
         "user='ana' dbname='kevo' host='db.example' port='5433' sslmode='verify-full'"},
        {"host=/run/pg password='s3cr3t", ""},
        {"host /run/pg s3cr3t", ""},
        {"postgresql://db.example:port/kevo?password=s3cr3t&x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connection_string);
        std::string shown;
        try {
            shown = store::DescribeConnectionString(c.connection_string);
        } catch (const store::StoreError& e) {
            shown = e.what();
            EXPECT_STREQ(c.shown, "") << shown;
            EXPECT_NE(shown.find("neither"), std::string::npos) << shown;
        }
        if (*c.shown) {
            EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        }
        EXPECT_EQ(shown.find("s3cr3t"), std::string::npos) << shown;
        try {
            store::PostgresqlConnection connection(c.connection_string);
            ADD_FAILURE() << "connected";
        } catch (const store::StoreError& e) {
            EXPECT_EQ(std::string(e.what()).find("s3cr3t"), std::string::npos) << e.what();
            if (c.connection_string.find("s3cr3t") != std::string::npos && *c.shown) {
                EXPECT_NE(std::string(e.what()).find("holds a password, which is refused"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(ServerVersion, OnlyTheMajorVersionTheStoreKnowsIsUsed) {
    EXPECT_FALSE(store::ServerVersionProblem(150004));
    EXPECT_FALSE(store::ServerVersionProblem(150000));
    for (const int other : {140010, 160002, 90624}) {
        const auto problem = store::ServerVersionProblem(other);
        ASSERT_TRUE(problem) << other;
        EXPECT_NE(problem->English().find("this program works with 15 only"), std::string::npos)
            << other;
    }
}

// Every session bounds its waits, whatever options its connection string gives of its own.
TEST_F(ServerStore, EverySessionBoundsItsStatementsAndLockWaits) {
    for (const std::string& extra : {std::string(), std::string(" options='-c work_mem=8MB'")}) {
        SCOPED_TRACE(extra);
        store::Database db(location_ + extra);
        auto settings = db.Prepare("SELECT current_setting('statement_timeout') || ' ' ||"
                                   " current_setting('lock_timeout') || ' ' ||"
                                   " current_setting('idle_in_transaction_session_timeout') ||"
                                   " ' ' || current_setting('work_mem')");
        ASSERT_TRUE(settings.Step());
        EXPECT_EQ(settings.Text(0), "1min 10s 2min " + std::string(extra.empty() ? "4MB" : "8MB"));
    }
}

TEST_F(ServerStore, AWrongPasswordOrMissingRightsGiveOneClearMessage) {
    auto& server = PostgresServer::Shared();
    store::Store(location_, "ana");
    const std::string database = location_.substr(location_.find("dbname=") + 7,
                                                  location_.find(' ', location_.find("dbname=")) -
                                                      location_.find("dbname=") - 7);
    server.Execute("DROP ROLE IF EXISTS kevo_wrong; DROP ROLE IF EXISTS kevo_reader;"
                   "CREATE ROLE kevo_wrong LOGIN PASSWORD 'another one';"
                   "CREATE ROLE kevo_reader LOGIN PASSWORD '" +
                   std::string(PostgresServer::kPassword) + "'");
    struct Case {
        std::string role;
        store::SchemaUse use;
        const char* message_part;
    };
    for (const auto& c :
         {Case{"kevo_wrong", store::SchemaUse::Require, "password authentication failed"},
          Case{"kevo_reader", store::SchemaUse::Require, "permission denied"}}) {
        SCOPED_TRACE(c.role);
        std::string message;
        try {
            store::Store opened(server.ConnectionString(database, c.role), "ana", c.use);
            opened.User("ana");
        } catch (const store::StoreError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
        EXPECT_EQ(message.find(PostgresServer::kPassword), std::string::npos) << message;
    }
    server.Execute("DROP OWNED BY kevo_reader; DROP ROLE kevo_reader; DROP ROLE kevo_wrong",
                   database);
}

TEST_F(ServerStore, AnOpenMenuKeepsItsAnswersWhileTheServerIsAwayAndTheNextOpenReconnects) {
    auto& server = PostgresServer::Shared();
    auto opened = std::make_shared<store::Store>(location_, "ana");
    store::MenuAnswers answers(opened);
    EXPECT_TRUE(answers.For("ana")->refused.empty());
    server.Stop();
    EXPECT_TRUE(answers.For("ana")->refused.empty());
    answers.OpenBegins();
    std::string lost;
    try {
        answers.For("ana");
    } catch (const store::StoreError& e) {
        lost = e.what();
    }
    EXPECT_NE(lost.find("cannot read the menu's security answers in database user="),
              std::string::npos)
        << lost;
    EXPECT_NE(lost.find("the connection to the server was lost"), std::string::npos) << lost;
    const std::string down = OpeningError(location_);
    EXPECT_NE(down.find("cannot connect to database user="), std::string::npos) << down;
    server.Start();
    store::Database(location_).Execute(
        "INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF')");
    EXPECT_TRUE(answers.For("ana")->refused.contains("HOC:BRWEMPF"));
}

// The server's default search path looks first in a schema named after the role; the store's
// session looks only in public (after the server's own catalogue), so a table there cannot stand in
// for the store's.
TEST_F(ServerStore, ATableInASchemaOfTheRolesNameCannotShadowTheStores) {
    auto opened = std::make_shared<store::Store>(location_, "ana");
    store::Database db(location_);
    db.Execute("CREATE SCHEMA " + std::string(PostgresServer::kSuperuser) +
               ";"
               "CREATE TABLE " +
               std::string(PostgresServer::kSuperuser) +
               ".refused_procedures (user_name TEXT, procedure TEXT);"
               "INSERT INTO " +
               std::string(PostgresServer::kSuperuser) +
               ".refused_procedures VALUES ('ana', 'Hoc:BrwEMPF')");
    auto shown = db.Prepare("SHOW search_path");
    ASSERT_TRUE(shown.Step());
    EXPECT_EQ(shown.Text(0), "public");
    EXPECT_TRUE(store::Store(location_, "ana").ReadForMenu("ana").refused.empty());
    EXPECT_TRUE(opened->ReadForMenu("ana").refused.empty());
}

using AuditStore = StoreSuite;

INSTANTIATE_TEST_SUITE_P(Kinds, AuditStore, ::testing::Values(Kind::Sqlite, Kind::Postgresql),
                         [](const auto& info) {
                             return info.param == Kind::Sqlite ? "Sqlite" : "Postgresql";
                         });

// A database made before the audit and the administrator right keeps every row; its users get no
// right, and launches are recorded and read back by time and user, old ones removed.
TEST_P(AuditStore, AnOlderDatabaseIsUpgradedInPlaceAndRecordsLaunches) {
    {
        store::Database db(location_);
        store::PrepareSchema(db, "ana", store::SchemaUse::Prepare, store::Migrations().first(2));
        db.Execute("INSERT INTO users (name, user_group) VALUES ('luis', 'OPR');"
                   "INSERT INTO refused_procedures VALUES ('luis', 'Hoc:BrwEMPF')");
    }
    auto opened = Open();
    EXPECT_EQ(opened->Schema().from, 2);
    EXPECT_EQ(opened->Schema().to, store::LatestVersion());
    ASSERT_TRUE(opened->User("ana"));
    EXPECT_FALSE(opened->User("ana")->administrator);
    EXPECT_EQ(opened->User("luis")->group, "OPR");
    EXPECT_EQ(FirstText("SELECT procedure FROM refused_procedures"), "Hoc:BrwEMPF");
    EXPECT_TRUE(Open("bea")->User("ana")); // opening again changes nothing

    const store::LaunchRecord old{"2025-01-02 03:04:05",
                                  "root",
                                  "ana",
                                  "HOC:BRWEMPF",
                                  "Historia Ocupacional",
                                  "procedure",
                                  2,
                                  "started",
                                  "",
                                  "launch-1"};
    const store::LaunchRecord failed{"2026-12-23 10:00:00", "root",       "luis", "XAUS.exe",
                                     "Ausentismo",          "executable", 0,      "failed start",
                                     "not found",           "launch-2"};
    opened->RecordLaunches({old, failed});
    opened->RecordLaunches({old}); // sent again: recorded once
    EXPECT_EQ(opened->Launches("", ""), (std::vector{old, failed}));
    EXPECT_EQ(opened->Launches("2026-01-01", ""), (std::vector{failed}));
    EXPECT_EQ(opened->Launches("", "ana"), (std::vector{old}));
    EXPECT_EQ(opened->RemoveLaunchesBefore("2026-01-01 00:00:00"), 1);
    EXPECT_EQ(opened->Launches("", ""), (std::vector{failed}));
}

// A launch whose values the database refuses (a rule on the table) says so, as the audit's writer
// sets such a row aside; a table that is not there is no refusal of the values.
TEST_P(StoreSuite, ALaunchRefusedForItsValuesSaysSo) {
    struct Case {
        std::string what, sqlite, postgresql;
        bool refuses_the_data;
    };
    const std::vector<Case> cases = {
        {"a rule refuses the row",
         "CREATE TRIGGER refused BEFORE INSERT ON launch_audit WHEN NEW.procedure_key = 'BAD'"
         " BEGIN SELECT RAISE(ABORT, 'not audited'); END",
         "ALTER TABLE launch_audit ADD CONSTRAINT refused CHECK (procedure_key <> 'BAD')", true},
        {"no table", "DROP TABLE launch_audit", "DROP TABLE launch_audit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp(); // a database of its own
        const auto opened = Open();
        Sql(OnServer() ? c.postgresql : c.sqlite);
        try {
            opened->RecordLaunches({{"2026-12-23 10:00:00", "root", "ana", "BAD", "Bad",
                                     "procedure", 1, "started", "", "launch-1"}});
            ADD_FAILURE() << "recorded";
        } catch (const store::StoreError& e) {
            EXPECT_EQ(e.RefusesTheData(), c.refuses_the_data) << e.what();
            EXPECT_NE(std::string(e.what()).find("cannot record launches in table launch_audit"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_P(StoreSuite, ANewDatabaseMakesItsUserTheAdministrator) {
    EXPECT_TRUE(Open()->User("ana")->administrator);
}

} // namespace
