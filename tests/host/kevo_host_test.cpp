// kevo-host against real SQLite files in a temporary folder: what the printed menu holds after
// the security rules and settings, the ORACLE statement, signing in as another user, and the bad
// input it must refuse without losing data or showing a password.
#include <crypt.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <tuple>

#include "environment/store/database.h"
#include "environment/store/migrations.h"
#include "environment/store/password_hash.h"
#include "environment/store/schema.h"
#include "environment/store/store.h"
#include "tests/host/host_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_directory.h"

namespace hosttest {
namespace {

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool Mentions(const ChildResult& run, const std::string& text) {
    return run.out.find(text) != std::string::npos || run.err.find(text) != std::string::npos;
}

using PrintedMenu = HostFixture;

TEST_F(PrintedMenu, DefaultDatabaseGivesTheWholeMenu) {
    const auto texts = MenuTexts();
    ASSERT_EQ(texts.size(), 141u);
    EXPECT_EQ(texts.front(), "Administracion");
    EXPECT_EQ(texts.back(), "Generar Ayuda sobre...");
    EXPECT_TRUE(std::filesystem::exists(Database()));
}

TEST_F(PrintedMenu, RowsCarryLevelKeyProcessAndBranch) {
    const auto run = Host({"print-menu"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "order\tlevel\ttext\tkey\tprocess\tbranch");
    EXPECT_NE(run.out.find("001\t-1\tAdministracion\tADMON\t\tAdministracion\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("\tDotación de Empleados\tXDOTM:TREEAPP\tXdotm:TreeApp\tDotacion\n"),
              std::string::npos);
}

TEST_F(PrintedMenu, TsvAndJsonAddTheStoredLevelAndThePathFromTheRoot) {
    const std::string path = "Salud Ocupacional › Medicina Preventiva y del Trabajo › Historia "
                             "Clinica Ocupacional › Consultas › Historia Ocupacional";
    const auto tsv = Host({"print-menu", "--format", "tsv"});
    ASSERT_EQ(tsv.exit_code, 0) << tsv.err;
    EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n')),
              "order\tlevel\tstored_level\ttext\tkey\tprocess\tbranch\tpath");
    EXPECT_NE(tsv.out.find("\n008\t-4\t-4\tConsultas\t"), std::string::npos) << tsv.out;
    EXPECT_NE(tsv.out.find("\n009\t5\t5\tHistoria Ocupacional\tHISTOC:SLCEMP\tMO\tSalud "
                           "Ocupacional\t" +
                           path + "\n"),
              std::string::npos)
        << tsv.out;
    EXPECT_NE(
        tsv.out.find("\n001\t-1\t-1\tAdministracion\tADMON\t\tAdministracion\tAdministracion\n"),
        std::string::npos);
    EXPECT_NE(tsv.out.find("\n138\t-1\t-1\tAyuda\t"), std::string::npos) << tsv.out;

    const auto json = Host({"print-menu", "--format=json"});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    EXPECT_EQ(json.out.substr(0, 2), "[\n");
    EXPECT_EQ(json.out.substr(json.out.size() - 4), "}\n]\n");
    std::size_t objects = 0;
    for (auto at = json.out.find("{\"order\": "); at != std::string::npos;
         at = json.out.find("{\"order\": ", at + 1))
        ++objects;
    EXPECT_EQ(objects, 141u);
    EXPECT_NE(json.out.find("{\"order\": \"009\", \"level\": 5, \"stored_level\": 5, \"text\": "
                            "\"Historia Ocupacional\", \"key\": \"HISTOC:SLCEMP\", \"process\": "
                            "\"MO\", \"branch\": \"Salud Ocupacional\", \"path\": \"" +
                            path + "\"},\n"),
              std::string::npos)
        << json.out;
}

// --open-at opens the menu as the window does: expanded at an entry that has the key, every
// level then positive; collapsed when no entry has it.
TEST_F(PrintedMenu, OpenAtOpensTheTreeAsTheWindowDoes) {
    struct Case {
        const char* key;
        const char* salud; // the level and the stored level of "Salud Ocupacional"
    };
    for (const Case& c : {Case{"Hoc:BrwEMPF", "\t1\t1\t"}, Case{"NO:SUCHKEY", "\t-1\t-1\t"}}) {
        SCOPED_TRACE(c.key);
        const auto run = Host({"print-menu", "--format", "tsv", "--open-at", c.key});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_NE(run.out.find("\n003" + std::string(c.salud) + "Salud Ocupacional\t"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("\t-") != std::string::npos, c.salud[1] == '-') << run.out;
    }
}

TEST_F(PrintedMenu, SecurityRulesAndSettingsShapeIt) {
    struct Case {
        const char* name;
        std::string sql;
        std::vector<std::string> gone;
        std::vector<std::string> kept;
    };
    const std::string user = User();
    const std::vector<Case> cases = {
        {"refused group",
         "INSERT INTO process_control VALUES ('Mo:Higiene', '1');"
         "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM', '1');",
         {"Higiene y Seguridad Industrial", "Ausentismo", "Dotación de Empleados"},
         {"Medicina Preventiva y del Trabajo", "Ayuda"}},
        {"group of another user group",
         "INSERT INTO process_control VALUES ('Mo:Higiene', '1');"
         "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'OPR', '1');",
         {},
         {"Higiene y Seguridad Industrial", "Ausentismo"}},
        {"refused entry",
         "INSERT INTO refused_procedures VALUES ('" + user + "', 'ADMON');",
         {"Administracion", "Modulo de Administracion"},
         {"Salud Ocupacional"}},
        {"entry check answered in Latin-1 (\"1\xB2\")",
         "UPDATE process_control SET answer = '1' || CAST(X'B2' AS TEXT)"
         " WHERE process = 'Kevo:TreeApp';"
         "INSERT INTO refused_procedures VALUES ('" +
             user + "', 'Histoc:WndfEMPF');",
         {"Historias Clinicas"},
         {"Tipo Examen por Estructura"}},
        {"supplies handling P",
         "UPDATE system_variables SET value = 'P' WHERE identifier = 'ManejoDotacion" + user + "';",
         {"Dotación de Empleados"},
         {"Elementos de Protección Personal"}},
        {"supplies handling D",
         "UPDATE system_variables SET value = 'D' WHERE identifier = 'ManejoDotacion" + user + "';",
         {"Elementos de Protección Personal"},
         {"Dotación de Empleados"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Database());
        CreateDatabase();
        Sql(c.sql);
        const auto texts = MenuTexts();
        for (const auto& text : c.gone)
            EXPECT_FALSE(Holds(texts, text)) << text;
        for (const auto& text : c.kept)
            EXPECT_TRUE(Holds(texts, text)) << text;
    }
}

TEST_F(PrintedMenu, RefusedMenuOrHelpGeneratorIsAClearFailure) {
    struct Case {
        const char* refused;
        const char* message;
    };
    for (const auto& c :
         {Case{"Kevo:TreeApp", "refuses the menu"},
          Case{"Sopor:GenAyuda", "only the help generator is handed the whole menu"}}) {
        SCOPED_TRACE(c.refused);
        std::filesystem::remove(Database());
        CreateDatabase();
        Sql("INSERT INTO refused_procedures VALUES ('" + User() + "', '" + c.refused + "')");
        const auto run = Host({"print-menu"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("cannot print the menu of " + User()), std::string::npos) << run.err;
        EXPECT_TRUE(Mentions(run, c.message)) << run.err;
    }
}

// A store that cannot answer is never taken for a store of refusals: every command that reads it
// says what it could not read, exits 1 and prints no answer.
class BrokenStore : public HostFixture {
  protected:
    // A sound database with a second user, the SQL run on it.
    void Break(const std::string& sql) {
        std::filesystem::remove(Database());
        location_.clear();
        CreateDatabase();
        Sql("INSERT INTO users (name, user_group) VALUES ('luis', 'OPR')");
        if (!sql.empty())
            Sql(sql);
    }
    void ExpectEveryCommandSays(const std::string& reason) const {
        const auto script = dir_ / "press.script";
        WriteFile(script, "press ?BUTTON7\n");
        for (const std::vector<std::string>& command :
             std::vector<std::vector<std::string>>{{"print-menu"},
                                                   {"explain"},
                                                   {"explain", "Historia Ocupacional"},
                                                   {"audit"},
                                                   {"compare-menus", User(), "luis"},
                                                   {"run-script", script.string()}}) {
            SCOPED_TRACE(command.front());
            const auto run = Host(command);
            EXPECT_EQ(run.exit_code, 1) << run.out;
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        }
    }
};

TEST_F(BrokenStore, ATableThatCannotBeReadIsNamed) {
    struct Case {
        const char* sql;
        const char* reason;
    };
    for (const Case& c : {
             Case{"DROP TABLE refused_procedures", "cannot read table refused_procedures in "},
             Case{"DROP TABLE process_control", "cannot read table process_control in "},
             Case{"DROP TABLE control_security", "cannot read table control_security in "},
             Case{"ALTER TABLE users DROP COLUMN administrator", "cannot read table users in "},
         }) {
        SCOPED_TRACE(c.sql);
        Break(c.sql);
        ExpectEveryCommandSays(c.reason);
    }
}

TEST_F(BrokenStore, ALockedDatabaseOrAServerThatIsGone) {
    Break("");
    {
        store::Database locker(Database().string());
        locker.Execute("BEGIN EXCLUSIVE");
        ExpectEveryCommandSays("database is locked");
    }
    location_ = "host=" + (dir_ / "no-server").string() + " dbname=kevo";
    ExpectEveryCommandSays("cannot connect to database ");
}

using Settings = HostFixture;

TEST_F(Settings, IniFileNamesTheDatabaseAndTheGlobalsAndFlagsWin) {
    const auto ini = dir_ / "kevo.ini";
    const auto other = dir_ / "other.db";
    WriteFile(ini, "[kevo]\ndatabase=" + other.string() +
                       "\n[globals]\nflags=S\nversion=2.5\nhide_tree=0\n");
    const std::vector<std::string> files = {"--ini", ini.string(), "--log", Log().string()};
    auto arguments = files;
    arguments.insert(arguments.begin(), "print-menu");
    const auto printed = HostOnly(arguments);
    ASSERT_EQ(printed.exit_code, 0) << printed.err;
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(printed.out.find("Administracion"), std::string::npos); // GLO:BOTON "S"
    EXPECT_NE(printed.out.find("Salud Ocupacional"), std::string::npos);

    WriteFile(dir_ / "s.script", "answer cancel\nhotkey alt+f12\npress ?BUTTON7\naccept Historia "
                                 "Ocupacional\nwait-launch\n");
    arguments = files;
    arguments.insert(arguments.begin(),
                     {"run-script", (dir_ / "s.script").string(), "--db", Database().string()});
    const auto scripted = HostOnly(arguments);
    ASSERT_EQ(scripted.exit_code, 0) << scripted.out << scripted.err;
    EXPECT_TRUE(std::filesystem::exists(Database()));
    EXPECT_NE(scripted.out.find("message [KEVO VERSION 2.5]"), std::string::npos) << scripted.out;
    EXPECT_NE(scripted.out.find("launched HOC:BRWEMPF"), std::string::npos) << scripted.out;
    EXPECT_EQ(scripted.out.find("menu hidden"), std::string::npos) << scripted.out; // hide_tree 0
}

using Scripts = HostFixture;

TEST_F(Scripts, NodesOpenCloseAndRowsAreFoundByTheTextTheTreeShows) {
    const auto run =
        Script("event 1024\nexpand Ayuda\nselect Registro\ncollapse Ayuda\nexpand Registro\n");
    EXPECT_EQ(run.exit_code, 1);
    for (const char* shown :
         {"> expand Ayuda\n  window \"Sistema de Salud Ocupacional\": shown; focus ?LOC:FIND; "
          "selected 1 \"Administracion\"; ?LIST1 shows 6 rows",
          "selected 139 \"Registro\"; ?LIST1 shows 6 rows",
          "?LIST1 shows 3 rows; ?LOC:EXACT 0; "
          "?LOC:FIND \"Registro\"",
          "line 5: cannot expand Registro: the row is not a shown closed node"})
        EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
}

// The programs that run scripts: the host, and the host built with the desktop window.
std::vector<std::filesystem::path> ScriptHosts() {
    std::vector<std::filesystem::path> hosts = {KEVO_HOST};
#ifdef KEVO_HOST_DESKTOP
    hosts.emplace_back(KEVO_HOST_DESKTOP);
#endif
    return hosts;
}

// After bring-back the menu is the window in front, whether it hid itself for the launch or not:
// a press reaches it, and a close closes it, leaving the procedure's window open.
TEST_F(Scripts, AfterBringBackTheMenuIsTheWindowInFront) {
    for (const auto& host : ScriptHosts()) {
        program_ = host;
        for (const char* hide_tree : {"1", "0"}) {
            SCOPED_TRACE(host.filename().string() + ", hide_tree=" + hide_tree);
            WriteFile(dir_ / "kevo.ini", std::string("[globals]\nhide_tree=") + hide_tree + "\n");
            const auto run = Script("press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\n"
                                    "bring-back\npress ?BUTTON8\nclose\nclose\n");
            EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
            const auto pressed = run.out.find("> press ?BUTTON8\n");
            const auto second_close = run.out.find("> close\n> close\n", pressed);
            ASSERT_NE(second_close, std::string::npos) << run.out;
            // The press collapsed the menu's tree; the first close ended the menu, the second the
            // procedure's window.
            EXPECT_NE(run.out.find("selected 1 \"Administracion\"; ?LIST1 shows 3 rows", pressed),
                      std::string::npos)
                << run.out;
            const auto ended = run.out.find("HOC:BRWEMPF on thread 3 ended");
            EXPECT_TRUE(ended != std::string::npos && ended > second_close) << run.out;
        }
    }
}

// wait-launch waits for what the launches since the last one can produce: after a procedure that
// has ended, a program's run alone (no window), and the window of a procedure it launched.
TEST_F(Scripts, WaitLaunchWaitsOnlyForWhatTheNewLaunchesProduce) {
    const auto run = Script("press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\nclose\n"
                            "accept Ausentismo\nwait-launch\naccept Historia Ocupacional\n"
                            "wait-launch\nclose\n");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const auto program = run.out.find("> accept Ausentismo\n");
    EXPECT_NE(run.out.find("ran XAUS.exe", program), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("window \"HISTOC - HOC:BRWEMPF\": shown", program), std::string::npos)
        << run.out;
}

// A long session prints every launch and waits for each, however many the runtime's own
// records have dropped since, and its memory does not grow with the launches (the summaries of
// closed windows go with them). Both sessions run as many actions; one launches 4000 more, which
// a summary kept per launch (about 1 KiB each) would take far past the bound. The bound leaves
// room for the threads of procedures not yet ended when a loaded machine runs the next.
TEST_F(Scripts, ThousandsOfLaunchesArePrintedAndWaitedForInFlatMemory) {
    const auto session = [&](int launches, int selections) {
        std::string script = "press ?BUTTON7\n";
        for (int i = 0; i < launches; ++i)
            script += "accept Historia Ocupacional\nwait-launch\nclose\n";
        for (int i = 0; i < selections; ++i)
            script += "select Historia Ocupacional\nselect Administracion\nselect 1\n";
        const auto run = Script(script);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(testsupport::LinesStartingWith(run.out, "  launched HOC:BRWEMPF").size(),
                  static_cast<std::size_t>(launches));
        return run.peak_rss_kib;
    };
    [[maybe_unused]] const long before = session(1200, 4000);
    [[maybe_unused]] const long after = session(5200, 0);
#ifndef KEVO_SANITIZED // the sanitizers hold freed memory back for a while
    EXPECT_LT(after - before, 2048)
        << before << " KiB after 1200 launches, " << after << " KiB after 5200";
#endif
}

// However the help generator is reached (a row accepted, or chosen in the drop-down list with
// the exact-search box ticked), the action waits for its window and the session goes on, also
// the second time, when the menu has nothing new to show before the generator's window.
TEST_F(Scripts, HelpGeneratorRunsOnTheMenusThreadAndTheSessionGoesOn) {
    struct Way {
        const char* before;
        const char* reach;
    };
    for (const auto& host : ScriptHosts()) {
        program_ = host;
        for (const Way way : {Way{"press ?BUTTON7\n", "accept Generar Ayuda sobre...\n"},
                              Way{"check ?LOC:EXACT\n", "choose Generar Ayuda sobre...\n"}}) {
            SCOPED_TRACE(host.filename().string() + ": " + way.reach);
            const auto run = Script(std::string(way.before) + way.reach + "close\n" + way.reach +
                                    "close\nselect Registro\n");
            ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
            EXPECT_EQ(
                testsupport::LinesStartingWith(
                    run.out, "  called SOPOR:GENAYUDA on the menu's thread with \"Kevo:TreeApp\"")
                    .size(),
                2u)
                << run.out;
            for (const char* shown :
                 {"host: SOPOR:GENAYUDA called on the menu's thread",
                  "host: SOPOR:GENAYUDA returned to the menu", "selected 22 \"Registro\"",
                  "GLO:E_D = (blank) | GLO:BOTON = (blank)"})
                EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
            EXPECT_EQ(run.out.find("SOPOR:GENAYUDA started on thread"), std::string::npos)
                << run.out;
        }
    }
}

using OracleDriver = HostFixture;

TEST_F(OracleDriver, SendsTheLanguageStatementOnlyThroughThatDriver) {
    for (const std::string driver : {"ORACLE", "SQLite"}) {
        SCOPED_TRACE(driver);
        std::filesystem::remove(Database());
        CreateDatabase();
        Sql("UPDATE table_drivers SET driver = '" + driver + "' WHERE table_name = 'VSY'");
        const auto run = Script("accept Salud Ocupacional\n");
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        const auto commands = store::Store(Database(), User()).DriverCommands();
        if (driver == "ORACLE")
            EXPECT_EQ(commands, (std::vector<store::DriverCommand>{
                                    {"VSY", "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'"}}));
        else
            EXPECT_TRUE(commands.empty());
    }
}

class SignIn : public HostFixture {
  protected:
    void SetUp() override {
        CreateDatabase();
        Sql("INSERT INTO users (name, user_group, company, paso, a_adi) "
            "VALUES ('luis', 'OPR', '02', '2', 1)");
        const auto set = Host({"set-password", "luis", "--password-stdin"}, kPassword + "\n");
        ASSERT_EQ(set.exit_code, 0) << set.err;
    }
    void ExpectNoPasswordAnywhere(const ChildResult& run) {
        for (const std::string& secret : {kPassword, kWrong}) {
            EXPECT_FALSE(Mentions(run, secret));
            EXPECT_EQ(ReadFile(Log()).find(secret), std::string::npos);
            EXPECT_EQ(ReadFile(Database()).find(secret), std::string::npos);
        }
    }
    const std::string kPassword = "Pa55-ñandú";
    const std::string kWrong = "guess-1234";
};

TEST_F(SignIn, WrongPasswordOrUnknownUserGetsNoMenu) {
    for (const std::string user : {"luis", "nobody"}) {
        SCOPED_TRACE(user);
        const auto run = Host({"print-menu", "--user", user, "--password-stdin"}, kWrong + "\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("cannot sign in as " + user + ": wrong user name or password"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(ReadFile(Log()).find("failed sign-in: cannot sign in as " + user +
                                       ": wrong user name or password"),
                  std::string::npos);
        ExpectNoPasswordAnywhere(run);
    }
}

// Failed sign-ins under a name, known or not, make each next try wait twice as long as the one
// before, counted in the store; the right password still waits its turn, and then clears them.
TEST_F(SignIn, FailedSignInsUnderANameMakeEachNextTryWaitLonger) {
    WriteFile(dir_ / "kevo.ini", "[kevo]\nsign_in_delay_ms=200\n");
    const auto timed = [this](const std::string& user, const std::string& password) {
        const auto started = std::chrono::steady_clock::now();
        auto run = Host({"print-menu", "--user", user, "--password-stdin"}, password + "\n");
        return std::pair(std::move(run), std::chrono::steady_clock::now() - started);
    };
    using std::chrono::milliseconds;
    for (const std::string user : {"luis", "nobody"}) {
        SCOPED_TRACE(user);
        for (const auto& [attempt, waits, next] :
             {std::tuple{1, 0, "0.2 s"}, std::tuple{2, 200, "0.4 s"},
              std::tuple{3, 400, "0.8 s"}}) {
            SCOPED_TRACE(attempt);
            const auto [run, took] = timed(user, kWrong);
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_GE(took, milliseconds(waits));
            const std::string said = "cannot sign in as " + user +
                                     ": wrong user name or password (" + std::to_string(attempt) +
                                     " failed in a row under this name; the next try waits " +
                                     next + ")";
            EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
            EXPECT_NE(ReadFile(Log()).find("failed sign-in: " + said), std::string::npos);
        }
    }
    const auto [right, took] = timed("luis", kPassword);
    EXPECT_EQ(right.exit_code, 0) << right.err;
    EXPECT_GE(took, milliseconds(800));
    const auto [again, _] = timed("luis", kWrong);
    EXPECT_NE(again.err.find("(1 failed in a row"), std::string::npos) << again.err;
    const auto [other, __] = timed("nobody", kWrong);
    EXPECT_NE(other.err.find("(4 failed in a row"), std::string::npos) << other.err;
}

// A hash of an older form, as an administrator might have copied one in from another system.
std::string OldFormHash(const std::string& password, const char* setting) {
    crypt_data data{};
    const char* hash = crypt_rn(password.c_str(), setting, &data, sizeof data);
    return hash ? hash : "";
}

struct RefusedSignInCase {
    const char* name;
    std::string sql;                // run on a store made by an earlier version, without checks
    std::vector<std::string> flags; // how the sign-in is asked for
    std::string password;           // given on standard input
    std::string message;
};

// A stored value that would be cut or changed on its way into a global, or a password hash of an
// old form, refuses the sign-in with the field and its limit; the log says so with the user, never
// with the password.
TEST_F(SignIn, ValuesThatDoNotFitTheirGlobalsOrOldHashesRefuseTheSignIn) {
    const std::string long_name(41, 'n');
    const std::string long_password(41, 'p');
    const std::string hash_of_long = store::HashPassword(long_password);
    const std::vector<std::string> as_luis = {"--user", "luis", "--password-stdin"};
    const std::vector<RefusedSignInCase> cases{
        {"user name over 40 bytes",
         "INSERT INTO users (name, password_hash) VALUES ('" + long_name + "', '" +
             store::HashPassword(kPassword) + "')",
         {"--user", long_name, "--password-stdin"},
         kPassword,
         "users.name \"" + long_name + "\" is 41 bytes long, but ZEG:USUARIO holds 40"},
        {"group over 4 bytes",
         "UPDATE users SET user_group = 'ADMIN' WHERE name = '" + User() + "'",
         {},
         "",
         "users.user_group \"ADMIN\" is 5 bytes long, but ZEG:GRUPO holds 4"},
        {"company over 20 bytes",
         "UPDATE users SET company = '" + std::string(21, 'c') + "' WHERE name = '" + User() + "'",
         {},
         "",
         "is 21 bytes long, but GLO:COMPANIA holds 20"},
        {"step over 1 byte",
         "UPDATE users SET paso = '12' WHERE name = '" + User() + "'",
         {},
         "",
         "users.paso \"12\" is 2 bytes long, but ZEG:PASO holds 1"},
        // A blank at either end would be lost in the global, which would then name another
        // user or group than the rows that refuse this one.
        {"user name ending in a blank",
         "INSERT INTO users (name, password_hash) VALUES ('vv ', '" +
             store::HashPassword(kPassword) + "')",
         {"--user", "vv ", "--password-stdin"},
         kPassword,
         "users.name \"vv \" starts or ends with a blank, which ZEG:USUARIO would not keep"},
        {"group ending in a blank",
         "UPDATE users SET user_group = 'ADM ' WHERE name = '" + User() + "'",
         {},
         "",
         "users.user_group \"ADM \" starts or ends with a blank"},
        {"company starting with a blank",
         "UPDATE users SET company = ' 01' WHERE name = '" + User() + "'",
         {},
         "",
         "users.company \" 01\" starts or ends with a blank"},
        {"password over 40 bytes",
         "UPDATE users SET password_hash = '" + hash_of_long + "' WHERE name = 'luis'", as_luis,
         long_password, "the password is 41 bytes long, but GLO:PASSWORD holds 40"},
        {"DES hash written by hand",
         "UPDATE users SET password_hash = '" + OldFormHash(kPassword, "ab") +
             "' WHERE name = 'luis'",
         as_luis, kPassword,
         "old, weak form that is no longer accepted; an administrator must set it "
         "again with kevo-host set-password luis"},
        {"MD5 hash written by hand",
         "UPDATE users SET password_hash = '" + OldFormHash(kPassword, "$1$kevosalt$") +
             "' WHERE name = 'luis'",
         as_luis, kPassword, "old, weak form that is no longer accepted"},
        // Without the password, an old hash tells nothing about the user.
        {"MD5 hash and a wrong password",
         "UPDATE users SET password_hash = '" + OldFormHash(kPassword, "$1$kevosalt$") +
             "' WHERE name = 'luis'",
         as_luis, "not the password", "wrong user name or password"},
    };
    for (const RefusedSignInCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Database());
        {
            store::Database db(Database());
            store::PrepareSchema(db, User(), store::SchemaUse::Prepare,
                                 store::Migrations().first(1));
            db.Execute("INSERT INTO users (name, user_group, company, paso) "
                       "VALUES ('luis', 'OPR', '02', '2')");
            db.Prepare("UPDATE users SET password_hash = ? WHERE name = 'luis'")
                .Bind(store::HashPassword(kPassword))
                .Run();
            db.Execute(c.sql);
        }
        std::filesystem::remove(Log());
        auto arguments = c.flags;
        arguments.insert(arguments.begin(), "print-menu");
        const auto run = Host(arguments, c.password + "\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("cannot sign in as "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        const std::string log = ReadFile(Log());
        EXPECT_NE(log.find("failed sign-in: cannot sign in as "), std::string::npos) << log;
        if (!c.password.empty()) {
            EXPECT_EQ(log.find(c.password), std::string::npos) << log;
            EXPECT_EQ(run.err.find(c.password), std::string::npos) << run.err;
        }
    }
}

// A setting the host copies into a global is checked the same way.
TEST_F(SignIn, ASettingThatDoesNotFitItsGlobalRefusesTheSignIn) {
    WriteFile(dir_ / "kevo.ini", "[globals]\napplication=" + std::string(13, 'A') + "\n");
    const auto run = Host({"print-menu"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("setting application \"" + std::string(13, 'A') +
                           "\" is 13 bytes long, but ZEG:APLICACION holds 12"),
              std::string::npos)
        << run.err;
}

TEST_F(SignIn, SetPasswordRefusesWhatCouldNotSignIn) {
    struct Case {
        std::string user;
        std::string password;
        std::string message;
    };
    for (const Case& c : {Case{std::string(41, 'n'), kPassword,
                               "a user name holds at most 40 bytes (ZEG:USUARIO); this one has 41"},
                          Case{"luis", std::string(41, 'p'),
                               "a password holds at most 40 bytes (GLO:PASSWORD); this one has "
                               "41"}}) {
        SCOPED_TRACE(c.message);
        const auto before = store::Store(Database(), User()).PasswordHash("luis");
        const auto run = Host({"set-password", c.user, "--password-stdin"}, c.password + "\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("cannot set the password of "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(store::Store(Database(), User()).PasswordHash("luis"), before);
    }
}

TEST_F(SignIn, RightPasswordRunsAsThatUserAndExecutablesSeeItMasked) {
    const auto run = Script("press ?BUTTON7\naccept Ausentismo\nwait-launch\n",
                            {"--user", "luis", "--password-stdin"}, kPassword + "\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ran XAUS.exe"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("luis,********,2,OPR,02"), std::string::npos) << run.out;
    EXPECT_NE(ReadFile(Log()).find("signed in as luis (group OPR)"), std::string::npos);
    ExpectNoPasswordAnywhere(run);
}

TEST_F(SignIn, SetPasswordChangesNoOneWhenUserIsAlsoGiven) {
    const auto hashes = [&] {
        store::Store opened(Database(), User());
        return std::pair(opened.PasswordHash("luis"), opened.PasswordHash(User()));
    };
    const auto before = hashes();
    for (const auto& arguments :
         {std::vector<std::string>{"set-password", "luis", "--user", User(), "--password-stdin"},
          std::vector<std::string>{"--user", "luis", "set-password", User(), "--password-stdin"}}) {
        const auto run = Host(arguments, kWrong + "\n");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_TRUE(Mentions(run, "set-password takes its user as USER, not --user")) << run.err;
        EXPECT_EQ(hashes(), before);
    }
}

using BadInput = HostFixture;

TEST_F(BadInput, DatabasesItMustNotUseAreRefusedAndKept) {
    struct Case {
        const char* name;
        std::string content; // written as the file
        std::string sql;     // or run on a fresh SQLite file
        const char* message;
    };
    const std::vector<Case> cases = {
        {"corrupt", std::string(8192, '\x7f'), "", "file is not a database"},
        {"older schema", "", "CREATE TABLE users (name TEXT)", "no schema version"},
        {"newer schema", "",
         "CREATE TABLE application_marker (application TEXT); INSERT INTO application_marker"
         " VALUES ('KEVO'); PRAGMA user_version = 99",
         "schema version 99 is newer"},
        {"another application's", "", "CREATE TABLE users (name TEXT); PRAGMA user_version = 4",
         "not a KEVO database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Database());
        if (c.sql.empty())
            WriteFile(Database(), c.content);
        else
            Sql(c.sql);
        const std::string before = ReadFile(Database());
        for (const auto& command : {"print-menu", "set-password"}) {
            auto arguments = std::vector<std::string>{command};
            if (std::string(command) == "set-password")
                arguments.insert(arguments.end(), {"luis", "--password-stdin"});
            const auto run = Host(arguments, "secret\n");
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(Database().string()), std::string::npos) << run.err;
        }
        EXPECT_EQ(ReadFile(Database()), before);
    }
}

TEST_F(BadInput, DatabaseThatCannotBeOpened) {
    std::filesystem::create_directory(Database());
    const auto run = Host({"print-menu"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("cannot open database " + Database().string()), std::string::npos)
        << run.err;
    const auto missing_folder =
        HostOnly({"print-menu", "--db", (dir_ / "no" / "such" / "kevo.db").string()});
    EXPECT_EQ(missing_folder.exit_code, 1);
    EXPECT_NE(missing_folder.err.find("cannot open database"), std::string::npos);
}

TEST_F(BadInput, DefaultDatabaseIsCreatedUnderTheDataDirectory) {
    const auto run = HostOnly({"print-menu"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "home" / "data" / "kevo" / "kevo.db"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "home" / "state" / "kevo" / "kevo-host.log"));
}

TEST_F(BadInput, UsageErrorsExitTwoWithTheirReason) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "unknown flag --frobnicate"},
        {{"print-menu", "--db"}, "flag --db needs a value (DB)"},
        {{"print-mneu"}, "unknown command print-mneu"},
        {{"run-script"}, "run-script needs FILE"},
        {{"print-menu", "extra"}, "unexpected argument extra"},
        {{"print-menu", "--request", "256"}, "--request takes a whole number from 0 to 255"},
        {{"print-menu", "--request=-1"}, "not \"-1\""},
        {{"print-menu", "--request", "2x"}, "not \"2x\""},
        {{"print-menu", "--request", "1\x1b[2J"}, "not \"1\\x1b[2J\""},
        {{"print-menu", "--format", "xml"}, "--format takes tsv or json, not \"xml\""},
        {{"run-script", "s", "--format", "tsv"}, "--format belongs to print-menu and audit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = HostOnly(c.arguments);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    const auto help = HostOnly({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const char* documented : {"print-menu", "run-script FILE", "set-password USER", "--db",
                                   "--ini", "--log", "--user", "--password-stdin"})
        EXPECT_NE(help.out.find(documented), std::string::npos) << documented;
}

TEST_F(BadInput, ScriptWithAnUnknownActionSaysTheLineAndWhatWasExpected) {
    const auto run = Script("type ?LOC:FIND historia\njump 3\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("line 2: unknown action 'jump'; expected one of: type, select"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    const auto missing = HostOnly({"run-script", (dir_ / "none.script").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("cannot read script"), std::string::npos) << missing.err;
}

TEST_F(BadInput, OperandOutsideItsFixedWordsStopsTheScriptBeforeItRuns) {
    struct Case {
        const char* line;
        const char* expected;
    };
    for (const auto& c : {Case{"close mneu", "expected close [menu]"},
                          Case{"hotkey alt+f13", "expected hotkey alt+f11|alt+f12"},
                          Case{"answer maybe", "expected answer ok|yes|no|cancel"},
                          Case{"event 5", "expected event 99999|1024"}}) {
        SCOPED_TRACE(c.line);
        const auto run = Script(std::string("press ?BUTTON7\n") + c.line + "\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find(std::string("line 2: ") + c.expected), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(BadInput, ActionTheWindowCannotTakeStopsTheScript) {
    for (const std::string row : {"No Such Row", "99999999999"}) {
        SCOPED_TRACE(row);
        const auto run = Script("select " + row + "\npress ?BUTTON7\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.out.find("line 1: cannot select " + row), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("> press"), std::string::npos);
    }
}

struct InputCase {
    const char* name;
    std::vector<std::string> arguments; // --db and --log are added, and --ini unless given
    std::string stdout_file;            // where standard output goes; empty: a pipe
    int exit_code;
    std::string message; // a fragment of standard error; empty: nothing to find
};

// Files that cannot be read, are too large or do not end, standard output that cannot be written,
// and input with control bytes repeated in messages: each ends the command with its reason.
TEST_F(BadInput, InputAndOutputThatCannotBeUsedEndTheCommandWithTheReason) {
    const auto file = [this](const std::string& name, const std::string& content) {
        WriteFile(dir_ / name, content);
        return (dir_ / name).string();
    };
    const std::string folder = dir_.Path().string();
    const std::string actions = file("actions.script", "press ?BUTTON7\n");
    const std::string too_large = file("large", "#" + std::string(1024 * 1024, '-') + "\n");
    const std::string ini = (dir_ / "kevo.ini").string();
    const std::vector<InputCase> cases{
        {"script that is a folder",
         {"run-script", folder},
         "",
         1,
         "cannot read script " + folder + ": Is a directory"},
        {"script that is missing",
         {"run-script", folder + "/none"},
         "",
         1,
         "cannot read script " + folder + "/none: No such file or directory"},
        {"script that cannot be read",
         {"run-script", "/proc/self/mem"},
         "",
         1,
         "cannot read script /proc/self/mem: Input/output error"},
        {"empty script", {"run-script", file("empty.script", "")}, "", 1, "holds no action"},
        {"script of comments",
         {"run-script", file("comments.script", "# nothing\n\n")},
         "",
         1,
         "holds no action"},
        {"script too large",
         {"run-script", too_large},
         "",
         1,
         "is larger than the limit of 1048576 bytes"},
        {"script without end",
         {"run-script", "/dev/zero"},
         "",
         1,
         "cannot read script /dev/zero: it is larger than the limit of 1048576 bytes"},
        {"named INI file missing",
         {"print-menu", "--ini", folder + "/none.ini"},
         "",
         1,
         "cannot read INI file " + folder + "/none.ini: No such file or directory"},
        {"named INI file a folder",
         {"print-menu", "--ini", folder},
         "",
         1,
         "cannot read INI file " + folder + ": it is a folder, not a regular file"},
        {"named INI file unreadable",
         {"print-menu", "--ini", "/proc/self/mem"},
         "",
         1,
         "Input/output error"},
        {"INI file too large",
         {"print-menu", "--ini", too_large},
         "",
         1,
         "cannot read INI file " + too_large + ": it is larger than the limit of 1048576 bytes"},
        {"listing to a full disk",
         {"print-menu"},
         "/dev/full",
         1,
         "cannot write to standard output: No space left on device"},
        {"transcript to a full disk",
         {"run-script", actions},
         "/dev/full",
         1,
         "cannot write to standard output: No space left on device"},
        {"listing written", {"print-menu"}, (dir_ / "menu.txt").string(), 0, ""},
        {"control bytes in a script line",
         {"run-script", file("c.script", "jump\x1b[2J\x07\n")},
         "",
         1,
         "unknown action 'jump\\x1b[2J\\x07'"},
        {"control bytes typed into the search",
         {"run-script", file("t.script", "answer no\ntype ?LOC:FIND a\x1b]0;x\x07b\n")},
         "",
         0,
         ""},
        {"long script line",
         {"run-script", file("l.script", std::string(500, 'x') + "\n")},
         "",
         1,
         "unknown action '" + std::string(80, 'x') + "...'"},
        {"control bytes in a setting",
         {"print-menu", "--ini", file("c.ini", "[globals]\napplication=AB\x1b[31mCDEFGHIJ\n")},
         "",
         1,
         "setting application \"AB\\x1b[31mCDEFGHIJ\" is 15 bytes long"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto arguments = c.arguments;
        arguments.insert(arguments.end(), {"--db", Database().string(), "--log", Log().string()});
        if (std::find(arguments.begin(), arguments.end(), "--ini") == arguments.end())
            arguments.insert(arguments.end(), {"--ini", ini});
        if (!std::filesystem::exists(ini))
            WriteFile(ini, "");
        const auto run = HostOnly(arguments, {}, c.stdout_file);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find_first_of("\x1b\x07"), std::string::npos) << run.out;
        EXPECT_LT(run.err.size(), 1000u) << run.err;
    }
    EXPECT_NE(ReadFile(dir_ / "menu.txt").find("Administracion"), std::string::npos);
}

// The folders the host makes for its data and its log are its owner's only, even under umask 0;
// a log that is a symbolic link is never followed, and each notice stays one line of it.
TEST_F(BadInput, DataAndLogFoldersArePrivateAndTheLogFollowsNoLinkNorTakesForgedLines) {
    const auto home = dir_ / "home";
    const auto run = RunChild({"/bin/sh", "-c", "umask 000; exec \"$0\" print-menu", KEVO_HOST},
                              {{"HOME", home.string()},
                               {"XDG_DATA_HOME", (home / "data").string()},
                               {"XDG_STATE_HOME", (home / "state").string()},
                               {"XDG_CONFIG_HOME", (home / "config").string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const auto& folder : {home / "data" / "kevo", home / "data", home / "state" / "kevo"}) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }

    WriteFile(dir_ / "elsewhere", "kept\n");
    std::filesystem::create_symlink(dir_ / "elsewhere", Log());
    const auto linked = Host({"print-menu"});
    EXPECT_EQ(linked.exit_code, 1);
    EXPECT_NE(linked.err.find("cannot open log " + Log().string() +
                              ": it is a symbolic link, which the log never follows"),
              std::string::npos)
        << linked.err;
    EXPECT_EQ(ReadFile(dir_ / "elsewhere"), "kept\n");

    // A line break in a name the log repeats cannot start a line of its own.
    std::filesystem::remove(Log());
    const auto named = dir_ / "new\nforged line.db";
    const auto created = HostOnly({"print-menu", "--db", named.string(), "--log", Log().string()});
    ASSERT_EQ(created.exit_code, 0) << created.err;
    const std::string log = ReadFile(Log());
    EXPECT_NE(log.find("new\\nforged line.db"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nforged"), std::string::npos) << log;
}

// A FIFO, a socket or a device in the place of an INI file or the log is refused at once: the
// host neither waits for a writer or reader nor sends its log anywhere but to a file.
TEST_F(BadInput, SettingsAndLogThatAreNotRegularFilesAreRefusedAtOnce) {
    wrapper_ = {"/usr/bin/timeout", "-s", "KILL", "20"}; // a host that blocks fails, not hangs
    const auto fifo = [this](const std::string& name) {
        const auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path.string();
    };
    const auto socket_file = [this](const std::string& name) {
        const auto path = dir_ / name;
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(listener);
        return path.string();
    };
    const std::string db = Database().string(), log = Log().string();
    const std::string ini = (dir_ / "kevo.ini").string();
    WriteFile(ini, "");
    // A reader on a FIFO lets a writer's open succeed: the check after opening refuses it then.
    const std::string read_fifo = fifo("read.fifo");
    const int reader = ::open(read_fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(reader, -1);
    const std::string ini_fifo = fifo("ini.fifo"), ini_socket = socket_file("ini.socket");
    const std::string log_fifo = fifo("log.fifo"), log_socket = socket_file("log.socket");
    const std::string default_ini = fifo("home/config/kevo/kevo.ini");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--ini", ini_fifo, "--log", log},
         "cannot read INI file " + ini_fifo + ": it is a FIFO, not a regular file"},
        {{"--ini", ini_socket, "--log", log},
         "cannot read INI file " + ini_socket + ": it is a socket, not a regular file"},
        {{"--ini", "/dev/null", "--log", log},
         "cannot read INI file /dev/null: it is a character device, not a regular file"},
        {{"--log", log},
         "cannot read INI file " + default_ini + ": it is a FIFO, not a regular file"},
        {{"--ini", ini, "--log", log_fifo},
         "cannot open log " + log_fifo + ": it is a FIFO, not a regular file"},
        {{"--ini", ini, "--log", read_fifo},
         "cannot open log " + read_fifo + ": it is a FIFO, not a regular file"},
        {{"--ini", ini, "--log", log_socket},
         "cannot open log " + log_socket + ": it is a socket, not a regular file"},
        {{"--ini", ini, "--log", "/dev/null"},
         "cannot open log /dev/null: it is a character device, not a regular file"},
    };
    for (const auto& [files, message] : cases) {
        SCOPED_TRACE(message);
        std::vector<std::string> arguments = {"print-menu", "--db", db};
        arguments.insert(arguments.end(), files.begin(), files.end());
        const auto run = HostOnly(arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    ::close(reader);
    EXPECT_FALSE(std::filesystem::exists(Database())) << "refused before the database is opened";
}

TEST_F(BadInput, TerminalIsRequiredForTheMenu) {
    const auto run = Host({});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("cannot start the terminal"), std::string::npos) << run.err;
}

using DesktopWindow = HostFixture;

TEST_F(DesktopWindow, ForcedWithoutADisplayOrMisnamedIsAUsageError) {
    const auto forced = Host({"--front-end", "desktop"});
    EXPECT_EQ(forced.exit_code, 2);
    EXPECT_NE(forced.err.find("cannot open the desktop window: no display"), std::string::npos)
        << forced.err;
    EXPECT_FALSE(std::filesystem::exists(Database())) << "nothing was opened";
    const auto misnamed = Host({"--front-end", "gui"});
    EXPECT_EQ(misnamed.exit_code, 2);
    EXPECT_NE(misnamed.err.find("--front-end takes desktop or terminal, not"), std::string::npos)
        << misnamed.err;
    // The terminal, forced or chosen for want of a display, still needs a terminal.
    const auto terminal = Host({"--front-end", "terminal"});
    EXPECT_EQ(terminal.exit_code, 1);
    EXPECT_NE(terminal.err.find("cannot start the terminal"), std::string::npos) << terminal.err;
}

#ifdef KEVO_HAS_DESKTOP
TEST_F(DesktopWindow, ScreenshotWritesAPictureWithoutADisplay) {
    const auto picture = dir_ / "menu.png";
    const auto run =
        Host({"screenshot", picture.string(), "--expand", "--select", "Historia Ocupacional"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string png = ReadFile(picture);
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_NE(ReadFile(Log()).find("menu open"), std::string::npos);

    const auto unknown = Host({"screenshot", picture.string(), "--select", "No Such Row"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_NE(unknown.err.find("cannot select No Such Row: no row of the menu's tree shows it"),
              std::string::npos)
        << unknown.err;
    const auto unwritable = Host({"screenshot", (dir_ / "none" / "menu.png").string()});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_NE(unwritable.err.find("cannot write the picture"), std::string::npos) << unwritable.err;
}

// The menu on a real display of its own, Xvfb on a free display number without a window manager,
// driven with keys pressed on the X server (xdotool); the display is then taken away, or the
// person quits with Ctrl+Q.
class OnDisplay : public HostFixture {
  protected:
    // keys: xdotool key names, "type:TEXT" to type a text, "log:TEXT" to wait until the log shows
    // it. Returns the host's exit status as "exit N" on the script's output.
    testsupport::ChildResult Run(const std::string& keys, bool lose_display) {
        CreateDatabase();
        const auto script = dir_ / "on-display.sh";
        WriteFile(script, R"(set -u
dir=$1; keys=$2; ending=$3; shift 3
# A display file left by the previous run must not be read before this Xvfb writes its own.
rm -f "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" 2>/dev/null &
xvfb=$!
for i in $(seq 300); do grep -q '^[0-9]' "$dir/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=:$(cat "$dir/display") WAYLAND_DISPLAY=
"$@" 2>"$dir/err" &
host=$!
for i in $(seq 200); do grep -q "menu open" "$dir/host.log" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
for key in $keys; do
    case $key in
    type:*) xdotool type "${key#type:}" ;;
    log:*) for i in $(seq 100); do grep -q "${key#log:}" "$dir/host.log" && break; sleep 0.1; done ;;
    *) xdotool key "$key" ;;
    esac
    sleep 0.3
done
if [ "$ending" = lose ]; then kill $xvfb; else xdotool key ctrl+q; fi
# The watchdog's output goes elsewhere: its sleep, left running when the host ends in time, would
# hold the script's output open for the rest of its time. A host that does not end on SIGTERM
# either is stuck: the stacks of its threads and of its children's are kept for the test's output
# (where gdb is installed), and it is killed.
(
    sleep 20; kill $host; sleep 10; kill -0 $host || exit
    for pid in $host $(pgrep -P $host); do
        ps -o pid=,args= -p $pid; gdb -p $pid -batch -ex "thread apply all bt"
    done >"$dir/stuck" 2>&1
    kill -9 $host
) >/dev/null 2>&1 &
watchdog=$!
wait $host
echo "exit $?"
kill $watchdog $xvfb 2>/dev/null
if [ -f "$dir/stuck" ]; then echo "the host did not end:"; cat "$dir/stuck"; rm "$dir/stuck"; fi
)");
        return RunChild(
            {"/bin/sh", script.string(), dir_.Path().string(), keys, lose_display ? "lose" : "quit",
             KEVO_HOST, "--db", Database().string(), "--log", Log().string(), "--ini",
             (dir_ / "kevo.ini").string()},
            {{"HOME", (dir_ / "home").string()}, {"TSAN_OPTIONS", DisplayTsanOptions()}});
    }

    // Xlib destroys its display lock still held when the process exits.
    static std::string DisplayTsanOptions() {
        const char* options = std::getenv("TSAN_OPTIONS");
        return std::string(options ? options : "") + ":report_destroy_locked=0";
    }
};

// Also while a message box or the open drop-down list holds the keyboard.
TEST_F(OnDisplay, LostDisplayEndsTheHostWithAMessageAndLeavesTheDatabaseSound) {
    for (const char* keys : {"", "alt+F12", "Tab Down"}) {
        SCOPED_TRACE(keys);
        const auto run = Run(keys, true);
        EXPECT_NE(run.out.find("exit 1"), std::string::npos) << run.out << run.err;
        const std::string err = ReadFile(dir_ / "err");
        const std::string log = ReadFile(Log());
        EXPECT_NE(err.find("kevo-host: lost the connection to the display"), std::string::npos)
            << err << log;
        EXPECT_NE(log.find("menu open"), std::string::npos) << log;
        // Nothing was left half written: the database opens and gives the whole menu.
        EXPECT_FALSE(std::filesystem::exists(Database().string() + "-journal"));
        EXPECT_EQ(MenuTexts().size(), 141u);
        std::filesystem::remove(Database());
        std::filesystem::remove(Log());
    }
}

// A program the menu runs writes on its standard error, which goes to the host's log.
TEST_F(OnDisplay, FoundEntryOpensWithEnterAndWhatItsProgramWritesGoesToTheLog) {
    const auto run = Run("type:ausentismo Return shift+Tab shift+Tab Return log:XAUS.exe:", false);
    EXPECT_NE(run.out.find("exit 0"), std::string::npos) << run.out << run.err;
    EXPECT_NE(ReadFile(Log()).find("XAUS.exe: ran with 1 argument(s)"), std::string::npos)
        << ReadFile(Log());
    EXPECT_EQ(ReadFile(dir_ / "err").find("ran with"), std::string::npos) << ReadFile(dir_ / "err");
}
#endif

using MissingLibrary = InstalledCopy;

TEST_F(MissingLibrary, ModuleOrSiblingIsNamed) {
    for (const std::string library : {"libkevo.so", "libxacc.so"}) {
        SCOPED_TRACE(library);
        const auto removed = dir_ / library;
        std::filesystem::rename(Libraries() / library, removed);
        const auto run = HostOnly({"check", "--log", Log().string()});
        std::filesystem::rename(removed, Libraries() / library);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("cannot load"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(library), std::string::npos) << run.err;
    }
}

using FrontEndProgram = InstalledCopy;

// kevo-host shows the menu in the terminal itself and hands a desktop window over to
// kevo-host-desktop: the commands for scripts and the terminal's menu run without that program,
// and a desktop window without it says so.
TEST_F(FrontEndProgram, OnlyTheDesktopWindowNeedsOneAndAMissingOneIsSaid) {
    EXPECT_EQ(MenuTexts().size(), 141u);
    // Here only the missing terminal stops the menu in the terminal.
    const auto terminal = Host({});
    EXPECT_EQ(terminal.exit_code, 1);
    EXPECT_NE(terminal.err.find("cannot start the terminal"), std::string::npos) << terminal.err;
    wrapper_ = {"/usr/bin/env", "DISPLAY=:0"};
    const auto desktop = Host({"--front-end", "desktop"});
    EXPECT_EQ(desktop.exit_code, 2);
    EXPECT_NE(desktop.err.find("this kevo-host was built without Qt 6"), std::string::npos)
        << desktop.err;
}

using UnstartableExecutable = InstalledCopy;

// The menu says nothing of a program it could not start; the host logs it, the transcript shows
// it, and the wait for the launch ends at once with the reason.
TEST_F(UnstartableExecutable, IsLoggedAndShownInTheTranscript) {
    struct Case {
        const char* name;
        const char* content; // nullptr: no file at all
        std::filesystem::perms mode;
        const char* reason;
    };
    const auto program = Executables() / "XAUS.exe";
    const auto kept = dir_ / "XAUS.exe";
    std::filesystem::rename(program, kept);
    for (const Case& c : {Case{"missing", nullptr, std::filesystem::perms::none, "not found"},
                          Case{"not executable", "#!/bin/sh\n", std::filesystem::perms::owner_read,
                               "is not an executable file"},
                          Case{"exec format error", "MZ not a program\n",
                               std::filesystem::perms::owner_all, "exec format error"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(program);
        if (c.content != nullptr) {
            WriteFile(program, c.content);
            std::filesystem::permissions(program, c.mode);
        }
        const auto run = Script("press ?BUTTON7\naccept Ausentismo\nwait-launch\nclose menu\n");
        const std::string notice = std::string("cannot start XAUS.exe: ");
        EXPECT_EQ(run.exit_code, 1);
        const auto shown = run.out.find("  host: " + notice);
        ASSERT_NE(shown, std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.reason, shown), std::string::npos) << run.out;
        const auto stopped = run.out.find("line 3: cannot wait-launch: " + notice);
        ASSERT_NE(stopped, std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.reason, stopped), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("> close menu"), std::string::npos) << run.out;
        EXPECT_NE(ReadFile(Log()).find("kevo-host: " + notice), std::string::npos);
        EXPECT_EQ(ReadFile(Log()).find(User() + ","), std::string::npos); // no parameter text
        EXPECT_EQ(run.err, "");
    }
}

// scripts/run from another folder: the host gets the caller's folder, so that relative files on
// its command line mean what the caller meant. cmake, dpkg-query and the built host are stand-ins.
TEST(RunCommand, HostStartsInTheCallersFolder) {
    TempDirectory dir;
    const auto repository = dir / "repository";
    const auto tools = dir / "tools";
    const auto caller = dir / "caller";
    for (const auto& folder : {repository / "scripts", repository / "build" / "bin", tools, caller})
        std::filesystem::create_directories(folder);
    for (const char* script : {"run", "install-dependencies"})
        std::filesystem::copy_file(std::filesystem::path(KEVO_SOURCE_DIR) / "scripts" / script,
                                   repository / "scripts" / script);
    const auto executable = [](const std::filesystem::path& path, const std::string& text) {
        WriteFile(path, "#!/bin/sh\n" + text);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    executable(tools / "cmake", "exit 0\n");
    executable(tools / "dpkg-query", "printf 'install ok installed'\n");
    executable(repository / "build" / "bin" / "kevo-host", "pwd\necho \"$@\"\n");
    const auto run =
        RunChild({"/bin/sh", "-c",
                  "cd '" + caller.string() + "' && exec '" +
                      (repository / "scripts" / "run").string() + "' run-script session.script"},
                 {{"PATH", tools.string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, caller.string() + "\nrun-script session.script\n") << run.err;
}

} // namespace
} // namespace hosttest
