// The store against real SQLite files: first-run defaults, refusals of files it must not touch,
// and the answers its adapters give the security service, VARSIS and the shared tables.
#include "store/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "store/database.h"
#include "store/migrations.h"
#include "store/password_hash.h"
#include "store/schema.h"
#include "store/store_error.h"
#include "store/store_security_policy.h"
#include "store/store_table_source.h"
#include "store/store_variable_source.h"
#include "tests/support/temp_directory.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDirectory;
using testsupport::WriteFile;

std::string OpeningError(const std::filesystem::path& path) {
    try {
        store::Store opened(path, "ana");
    } catch (const store::StoreError& e) {
        return e.what();
    }
    return {};
}

void Execute(const std::filesystem::path& path, const std::string& sql) {
    store::Database db(path);
    db.Execute(sql);
}

class StoreFile : public ::testing::Test {
  protected:
    std::filesystem::path Path() const { return dir_ / "kevo.db"; }
    std::shared_ptr<store::Store> Open() { return std::make_shared<store::Store>(Path(), "ana"); }

    TempDirectory dir_;
    std::vector<std::string> errors_;
    store::ReportError report_ = [this](const std::string& m) { errors_.push_back(m); };
};

TEST_F(StoreFile, FirstRunCreatesTheSignedInUserWithEveryRight) {
    auto opened = Open();
    EXPECT_TRUE(opened->Created());
    const auto user = opened->User("ana");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->group, "ADM");
    EXPECT_EQ(user->company, "01");
    EXPECT_EQ(user->paso, "1");
    EXPECT_EQ(user->a_adi + user->a_mod + user->a_bor, 3);
    EXPECT_FALSE(user->has_password);
    EXPECT_EQ(opened->Variable("ManejoDotacionana"), "A");
    EXPECT_EQ(opened->Variable("Xdot:BodegaInv"), "01");
    EXPECT_EQ(opened->ProcessControl("Kevo:TreeApp"), "1");
    EXPECT_EQ(opened->DriverName("VSY"), "SQLite");
    EXPECT_FALSE(opened->IsRefused("ana", "HOC:BRWEMPF"));
}

TEST_F(StoreFile, NewFileIsForItsOwnerOnlyAndAnExistingOneKeepsItsMode) {
    using std::filesystem::perms;
    const auto existing = dir_ / "existing.db";
    WriteFile(existing, "");
    std::filesystem::permissions(existing, perms::owner_read | perms::owner_write |
                                               perms::group_read | perms::others_read);
    struct Case {
        std::filesystem::path path;
        perms expected;
    };
    for (const auto& c : {Case{Path(), perms::owner_read | perms::owner_write},
                          Case{existing, perms::owner_read | perms::owner_write |
                                             perms::group_read | perms::others_read}}) {
        SCOPED_TRACE(c.path.string());
        store::Store opened(c.path, "ana");
        opened.SetPasswordHash("ana", store::HashPassword("secret"));
        EXPECT_TRUE(opened.Created());
        EXPECT_EQ(std::filesystem::status(c.path).permissions() & perms::mask, c.expected);
    }
}

TEST_F(StoreFile, ReopeningKeepsWhatTheUserChanged) {
    Open();
    Execute(Path(),
            "UPDATE system_variables SET value = 'P' WHERE identifier = 'ManejoDotacionana'");
    auto reopened = std::make_shared<store::Store>(Path(), "someone-else");
    EXPECT_FALSE(reopened->Created());
    EXPECT_EQ(reopened->Variable("ManejoDotacionana"), "P");
    EXPECT_FALSE(reopened->User("someone-else"));
}

TEST_F(StoreFile, ProgramsStartingTogetherCreateItOnce) {
    constexpr int kOpeners = 8;
    std::vector<std::string> failures(kOpeners);
    std::vector<int> created(kOpeners);
    std::vector<std::thread> openers;
    for (int i = 0; i < kOpeners; ++i)
        openers.emplace_back([&, i] {
            try {
                created[static_cast<std::size_t>(i)] = store::Store(Path(), "ana").Created();
            } catch (const store::StoreError& e) {
                failures[static_cast<std::size_t>(i)] = e.what();
            }
        });
    for (auto& opener : openers)
        opener.join();
    for (const auto& failure : failures)
        EXPECT_EQ(failure, "");
    EXPECT_EQ(std::count(created.begin(), created.end(), 1), 1);
    store::Store reopened(Path(), "ana");
    EXPECT_TRUE(reopened.User("ana"));
}

TEST_F(StoreFile, FilesItCannotUseAreRefusedAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        std::string content;
        std::string sql; // run on a fresh SQLite file when content is empty
        const char* message_part;
    };
    const std::vector<Case> cases = {
        {"garbage", std::string(4096, 'x'), "", "file is not a database"},
        {"foreign tables", "", "CREATE TABLE customers (id INTEGER)", "no schema version"},
        {"newer schema", "", "CREATE TABLE users (name TEXT); PRAGMA user_version = 7",
         "schema version 7 is newer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir_ / (std::string(c.name) + ".db");
        if (c.sql.empty())
            WriteFile(path, c.content);
        else
            Execute(path, c.sql);
        const std::string before = ReadFile(path);
        const std::string message = OpeningError(path);
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST_F(StoreFile, ADirectoryOrAMissingFolderCannotBeOpened) {
    EXPECT_NE(OpeningError(dir_.Path()).find("cannot open database"), std::string::npos);
    EXPECT_NE(OpeningError(dir_ / "missing" / "kevo.db").find("cannot open database"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

TEST(Migrations, RunFromOneWithoutGapsAndEachSaysWhatItDoes) {
    int expected = 1;
    for (const auto& migration : store::Migrations()) {
        EXPECT_EQ(migration.version, expected++);
        EXPECT_FALSE(migration.what.empty()) << migration.version;
        EXPECT_NE(migration.sql.empty(), migration.sqlite.empty() && migration.postgresql.empty())
            << "version " << migration.version << " needs sql, or sqlite and postgresql";
    }
    EXPECT_EQ(store::LatestVersion(), expected - 1);
}

// A later version, as a schema change would append it.
std::vector<store::Migration> WithVersion2(std::string_view sql) {
    std::vector<store::Migration> migrations(store::Migrations().begin(),
                                             store::Migrations().end());
    migrations.push_back({2, "a test column", sql});
    return migrations;
}

TEST_F(StoreFile, AnOlderFileIsUpgradedInPlaceKeepingItsRows) {
    Open();
    Execute(Path(), "INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF')");
    const auto migrations = WithVersion2("ALTER TABLE users ADD COLUMN note TEXT DEFAULT 'x'");
    {
        store::Database db(Path());
        const auto change = store::PrepareSchema(db, "someone-else", migrations);
        EXPECT_EQ(change.from, 1);
        EXPECT_EQ(change.to, 2);
        EXPECT_FALSE(store::PrepareSchema(db, "someone-else", migrations).Changed());
        auto rows = db.Prepare("SELECT name, note FROM users");
        ASSERT_TRUE(rows.Step());
        EXPECT_EQ(rows.Text(0) + rows.Text(1), "anax");
        EXPECT_FALSE(rows.Step());
        auto refused = db.Prepare("SELECT procedure FROM refused_procedures");
        ASSERT_TRUE(refused.Step());
        EXPECT_EQ(refused.Text(0), "Hoc:BrwEMPF");
    }
    // This program knows only version 1, so it refuses the upgraded file.
    EXPECT_NE(OpeningError(Path()).find("schema version 2 is newer"), std::string::npos);
}

TEST_F(StoreFile, AFailingMigrationLeavesTheFileAsItWas) {
    Open();
    const std::string before = ReadFile(Path());
    {
        store::Database db(Path());
        try {
            store::PrepareSchema(db, "ana",
                                 WithVersion2("ALTER TABLE users ADD COLUMN note TEXT;"
                                              "ALTER TABLE no_such_table ADD COLUMN x TEXT"));
            ADD_FAILURE() << "the migration did not fail";
        } catch (const store::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot upgrade database"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(ReadFile(Path()), before);
    EXPECT_FALSE(Open()->Schema().Changed());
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

TEST_F(StoreFile, PasswordHashIsStoredOnlyForExistingUsers) {
    auto opened = Open();
    EXPECT_TRUE(opened->SetPasswordHash("ana", store::HashPassword("pw")));
    EXPECT_FALSE(opened->SetPasswordHash("nobody", store::HashPassword("pw")));
    ASSERT_TRUE(opened->PasswordHash("ana"));
    EXPECT_TRUE(store::PasswordMatches("pw", *opened->PasswordHash("ana")));
    EXPECT_TRUE(opened->User("ana")->has_password);
    EXPECT_EQ(ReadFile(Path()).find("pw\0", 0, 3), std::string::npos);
}

TEST_F(StoreFile, SecurityPolicyAnswersFromTheTablesWithBlankPaddedArguments) {
    auto opened = Open();
    Execute(Path(),
            "INSERT INTO refused_procedures VALUES ('ana', 'Hoc:BrwEMPF');"
            "INSERT INTO process_control VALUES ('Mo:Higiene', '1');"
            "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM', '1D');");
    store::StoreSecurityPolicy policy(opened, report_, {});
    EXPECT_FALSE(policy.MayUse("ana", "KEVO        ", "HOC:BRWEMPF"));
    EXPECT_TRUE(policy.MayUse("luis", "KEVO        ", "HOC:BRWEMPF"));
    EXPECT_TRUE(policy.MayUse("ana", "KEVO        ", "Kevo:TreeApp"));
    EXPECT_EQ(policy.ProcessControl("KEVO        ", "Mo:Higiene"), "1");
    EXPECT_EQ(policy.ProcessControl("KEVO        ", "Mo:Medicina"), "");
    EXPECT_EQ(policy.ControlSecurity("KEVO        ", "Mo:Higiene", "MO:HIGIENE", "ADM "), "1D");
    EXPECT_EQ(policy.ControlSecurity("KEVO        ", "Mo:Higiene", "MO:HIGIENE", "OPR "), "");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreFile, SecurityPolicyRefusesWhenTheDatabaseFails) {
    auto opened = Open();
    Execute(Path(), "DROP TABLE refused_procedures; DROP TABLE control_security");
    store::StoreSecurityPolicy policy(opened, report_, {});
    EXPECT_FALSE(policy.MayUse("ana", "KEVO", "Kevo:TreeApp"));
    EXPECT_EQ(policy.ControlSecurity("KEVO", "Kevo:TreeApp", "?Button1", "ADM").substr(0, 1), "1");
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("cannot read refused procedures"), std::string::npos) << errors_[0];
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
    auto opened = Open();
    store::StoreSecurityPolicy policy(opened, report_, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Execute(Path(), std::string("DELETE FROM process_control; DELETE FROM control_security;"
                                    "INSERT INTO process_control VALUES ('Mo:Higiene', ") +
                            c.stored +
                            ");"
                            "INSERT INTO control_security VALUES ('Kevo:TreeApp', '?Button7', "
                            "'ADM', " +
                            c.stored + ");");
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

TEST_F(StoreFile, SecurityDefinitionHandsTheControlNamesToTheHost) {
    std::vector<std::string> shown;
    store::StoreSecurityPolicy policy(
        Open(), report_, {nullptr, [&](const std::vector<std::string>& c) { shown = c; }});
    ZEGLIB::ControlQueue controls;
    controls.Add({text::FixedText<41>("?Button1")});
    controls.Add({text::FixedText<41>("?loc:find")});
    ZEGLIB::FieldQueue fields;
    policy.DefineSecurity(controls, fields);
    EXPECT_EQ(shown, (std::vector<std::string>{"?Button1", "?loc:find"}));
}

TEST_F(StoreFile, VariablesComeFromTheStoreAndMissingOnesAreUndefined) {
    store::StoreVariableSource variables(Open(), report_);
    EXPECT_EQ(variables.Value("Xdot:BodegaInv"), "01");
    EXPECT_EQ(variables.Value("ManejoDotacionluis"), std::nullopt);
}

TEST_F(StoreFile, SharedTablesHoldOneRecordAndRecordDriverCommands) {
    auto opened = Open();
    Execute(Path(), "UPDATE table_drivers SET driver = 'ORACLE' WHERE table_name = 'VSY'");
    store::StoreTableSource tables(opened, report_);
    EXPECT_EQ(tables.DriverName("VSY"), "ORACLE");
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
    EXPECT_EQ(opened->DriverCommands(),
              (std::vector<store::DriverCommand>{
                  {"VSY", "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'"}}));
}

} // namespace
