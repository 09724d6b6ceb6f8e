// The launch audit end to end: a scripted session as a user signed in with a password launches a
// procedure, an executable whose program is missing and the help generator; audit lists them and
// the password is nowhere in the database or the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

#include "environment/store/database.h"
#include "tests/host/host_fixture.h"

namespace hosttest {
namespace {

const std::string kPassword = "Qz#8vL!pW2~xR7k";

std::vector<std::vector<std::string>> Rows(const std::string& tsv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(tsv);
    std::string line;
    std::getline(lines, line); // heading
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream in(line + "\t");
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Whether any six bytes in a row of the password appear in the file.
bool HoldsPartOfThePassword(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        return false;
    const std::string content = ReadFile(file);
    for (std::size_t at = 0; at + 6 <= kPassword.size(); ++at)
        if (content.find(kPassword.substr(at, 6)) != std::string::npos)
            return true;
    return false;
}

using LaunchAudit = InstalledCopy;

TEST_F(LaunchAudit, ListsEachLaunchInOrderWithItsOutcomeAndKeepsNoPassword) {
    CreateDatabase();
    Sql("INSERT INTO users (name, user_group, company, paso) VALUES ('luis', 'ADM', '01', '1')");
    ASSERT_EQ(Host({"set-password", "luis", "--password-stdin"}, kPassword + "\n").exit_code, 0);
    std::filesystem::remove(Executables() / "XAUS.exe");
    const std::vector<std::string> as_luis = {"--user", "luis", "--password-stdin"};
    const auto session = Script("press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\nclose\n"
                                "press ?BUTTON1\nwait-launch\nclose\n"
                                "accept Ausentismo\naccept Generar Ayuda sobre...\n",
                                as_luis, kPassword + "\n");
    EXPECT_EQ(session.exit_code, 0) << session.out << session.err;

    const auto audit = Host({"audit"});
    ASSERT_EQ(audit.exit_code, 0) << audit.err;
    const auto rows = Rows(audit.out);
    ASSERT_EQ(rows.size(), 4u) << audit.out;
    const std::vector<std::vector<std::string>> expected = {
        {"luis", "HOC:BRWEMPF", "Historia Ocupacional", "procedure", "started"},
        // From the button, not the row still selected in the tree.
        {"luis", "LOTES:BRWBAT", "Definidos por Usuario", "procedure", "started"},
        {"luis", "XAUS.exe", "Ausentismo", "executable", "failed start"},
        {"luis", "SOPOR:GENAYUDA", "Generar Ayuda sobre...", "help generator", "called"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 9u) << audit.out;
        EXPECT_EQ(rows[i][1], User());
        EXPECT_EQ(
            (std::vector<std::string>{rows[i][2], rows[i][3], rows[i][4], rows[i][5], rows[i][7]}),
            expected[i]);
    }
    EXPECT_NE(rows[2][8].find("not found"), std::string::npos) << rows[2][8];
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1][0], rows[i][0]);

    for (const std::filesystem::path& file : std::vector<std::filesystem::path>{
             Database(), Database().string() + "-wal", Database().string() + "-journal", Log()})
        EXPECT_FALSE(HoldsPartOfThePassword(file)) << file;

    const auto json = Host({"audit", "--format", "json", "--since", rows[0][0].substr(0, 10)});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    EXPECT_NE(json.out.find("\"key\": \"XAUS.exe\", \"row\": \"Ausentismo\", \"kind\": "
                            "\"executable\", \"thread_or_process\": 0, \"outcome\": \"failed "
                            "start\""),
              std::string::npos)
        << json.out;
    EXPECT_EQ(Rows(Host({"audit", "--since", "2999-01-01"}).out).size(), 0u);
}

TEST_F(LaunchAudit, UsersSeeTheirOwnLaunchesAndOldOnesGoAfterTheRetention) {
    CreateDatabase();
    Sql("INSERT INTO launch_audit (launched_at, os_user, user_name, procedure_key, row_text, kind,"
        " thread_or_process, outcome, reason) VALUES"
        " ('2001-01-01 00:00:00', 'x', 'ana', 'K', 'R', 'procedure', 2, 'started', ''),"
        " ('2999-01-01 00:00:00', 'x', '" +
        User() + "', 'K', 'R', 'procedure', 3, 'started', '')");
    WriteFile(dir_ / "kevo.ini", "[kevo]\naudit_retention_days=36500\n");
    EXPECT_EQ(Rows(Host({"audit"}).out).size(), 2u);
    Sql("UPDATE users SET administrator = 0");
    const auto own = Rows(Host({"audit"}).out);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0][2], User());

    // A session and a user without the right leave old launches alone; an administrator's audit
    // removes them.
    WriteFile(dir_ / "kevo.ini", "[kevo]\naudit_retention_days=30\n");
    EXPECT_EQ(Script("close menu\n").exit_code, 0);
    EXPECT_EQ(Rows(Host({"audit"}).out).size(), 1u);
    Sql("UPDATE users SET administrator = 1");
    WriteFile(dir_ / "kevo.ini", "[kevo]\naudit_retention_days=36500\n");
    EXPECT_EQ(Rows(Host({"audit"}).out).size(), 2u);
    WriteFile(dir_ / "kevo.ini", "[kevo]\naudit_retention_days=30\n");
    EXPECT_EQ(Rows(Host({"audit"}).out).size(), 1u);
}

// The retention is 1 to 36500 days; anything else is refused before the audit is touched, so no
// number of days can reach back past the start of time and remove every row.
TEST_F(LaunchAudit, RetentionOutsideItsLimitsIsRefusedAndTheCleanUpSaysWhatItRemoved) {
    CreateDatabase();
    const auto insert = [this] {
        Sql("DELETE FROM launch_audit");
        Sql("INSERT INTO launch_audit (launched_at, os_user, user_name, procedure_key, row_text,"
            " kind, thread_or_process, outcome, reason) VALUES"
            " ('1920-01-01 00:00:00', 'x', 'ana', 'K', 'R', 'procedure', 1, 'started', ''),"
            " ('2001-01-01 00:00:00', 'x', 'ana', 'K', 'R', 'procedure', 2, 'started', ''),"
            " ('2999-01-01 00:00:00', 'x', 'ana', 'K', 'R', 'procedure', 3, 'started', '')");
    };
    struct Case {
        std::string days;
        int removed; // -1: refused
    };
    for (const Case& c : std::vector<Case>{{"0", -1},
                                           {"1", 2},
                                           {"36500", 1},
                                           {"36501", -1},
                                           {"200000", -1},
                                           {"2147483647", -1},
                                           {"2147483648", -1},
                                           {"-5", -1},
                                           {"30 days", -1}}) {
        SCOPED_TRACE(c.days);
        insert();
        WriteFile(dir_ / "kevo.ini", "[kevo]\naudit_retention_days=" + c.days + "\n");
        for (const std::vector<std::string>& command :
             std::vector<std::vector<std::string>>{{"audit"}, {"init-db"}}) {
            SCOPED_TRACE(command.front());
            const auto run = Host(command);
            const std::string said = c.removed > 0
                                         ? "removed " + std::to_string(c.removed) +
                                               (c.removed == 1 ? " launch" : " launches") +
                                               " older than " + c.days + " days from the audit"
                                         : "";
            if (c.removed < 0) {
                EXPECT_EQ(run.exit_code, 1);
                EXPECT_NE(run.err.find("cannot use audit_retention_days=" + c.days +
                                       " of the INI file: it takes a whole number of days from "
                                       "1 to 36500"),
                          std::string::npos)
                    << run.err;
            } else {
                EXPECT_EQ(run.exit_code, 0) << run.err;
                EXPECT_NE((command.front() == "audit" ? run.err : run.out).find(said),
                          std::string::npos)
                    << run.out << run.err;
                EXPECT_EQ(run.out.find("nothing to do"), std::string::npos) << run.out;
            }
            store::Database db(DatabaseLocation());
            auto left = db.Prepare("SELECT count(*) FROM launch_audit");
            ASSERT_TRUE(left.Step());
            EXPECT_EQ(left.Integer(0), 3 - std::max(c.removed, 0));
            insert();
        }
    }
}

// Any workstation can write a row: whatever bytes it holds, the TSV shows one line per launch, its
// nine columns, and nothing that acts on a terminal.
TEST_F(LaunchAudit, TsvEscapesEveryControlByteOfAStoredRow) {
    CreateDatabase();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\tb", "a\\tb"},
        {"a\nana launched HOC:BRWEMPF", "a\\nana launched HOC:BRWEMPF"},
        {"a\rb", "a\\rb"},
        {"\x1b[2J\x1b]0;x\x07", "\\x1b[2J\\x1b]0;x\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\xc2\x9b", "\\x7f\\xc2\\x9b"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"back\\slash", "back\\\\slash"},
        {"Niño ✓", "Niño ✓"},
    };
    {
        store::Database db(DatabaseLocation());
        for (const auto& [stored, shown] : cases)
            db.Prepare("INSERT INTO launch_audit (launched_at, os_user, user_name, procedure_key,"
                       " row_text, kind, thread_or_process, outcome, reason)"
                       " VALUES ('2999-01-01 00:00:00', ?, ?, ?, ?, ?, 1, ?, ?)")
                .Bind(stored)
                .Bind(User())
                .Bind(stored)
                .Bind(stored)
                .Bind(stored)
                .Bind(stored)
                .Bind(stored)
                .Run();
    }
    const auto audit = Host({"audit"});
    ASSERT_EQ(audit.exit_code, 0) << audit.err;
    EXPECT_EQ(audit.out.find_first_of(std::string("\x1b\x07\r\x7f\xff\0", 6)), std::string::npos);
    const auto rows = Rows(audit.out);
    ASSERT_EQ(rows.size(), cases.size()) << audit.out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].second);
        ASSERT_EQ(rows[i].size(), 9u);
        for (const std::size_t column : {1, 3, 4, 5, 7, 8})
            EXPECT_EQ(rows[i][column], cases[i].second) << column;
    }
}

// The spool files of the fixture's user: its state folder holds nothing else named so.
std::vector<std::filesystem::path> SpoolFiles(const std::filesystem::path& state) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(state / "kevo", error))
        if (entry.path().filename().string().starts_with("audit-spool-"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> Keys(const std::string& audit) {
    std::vector<std::string> keys;
    for (const auto& row : Rows(audit))
        keys.push_back(row.at(3));
    return keys;
}

// A write the audit refuses is named in the log and the launch goes on; the row waits in the
// spool, the user's own, and the next session sends it before its own launches, once.
TEST_F(LaunchAudit, AWriteThatFailsIsKeptInTheSpoolAndSentFirstByTheNextSession) {
    CreateDatabase();
    Sql("CREATE TRIGGER audit_refused BEFORE INSERT ON launch_audit BEGIN"
        " SELECT RAISE(ABORT, 'the audit is closed'); END");
    const auto run = Script("press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\n");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("launched HOC:BRWEMPF"), std::string::npos) << run.out;
    const std::string log = ReadFile(Log());
    EXPECT_NE(log.find("cannot write the launch of HOC:BRWEMPF to the audit: "), std::string::npos)
        << log;
    EXPECT_NE(log.find("the audit is closed"), std::string::npos) << log;
    const auto spools = SpoolFiles(dir_ / "home" / "state");
    ASSERT_EQ(spools.size(), 2u) << "the spool and its lock";
    EXPECT_EQ(std::filesystem::status(spools[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Keys(Host({"audit"}).out), std::vector<std::string>{});

    Sql("DROP TRIGGER audit_refused");
    EXPECT_EQ(Script("press ?BUTTON7\naccept Ausentismo\n").exit_code, 0);
    EXPECT_EQ(Script("close menu\n").exit_code, 0);
    EXPECT_EQ(Keys(Host({"audit"}).out), (std::vector<std::string>{"HOC:BRWEMPF", "XAUS.exe"}));
    EXPECT_FALSE(std::filesystem::exists(spools[0]));
}

// A row the audit refuses for good (its values, while it takes the rows after it) is set aside in
// a file of its own and named in the log, and the rest of the spool is sent in order; while the
// audit refuses every row, none is set aside and all wait.
TEST_F(LaunchAudit, ARowRefusedForGoodIsSetAsideAndTheRowsBehindItAreSent) {
    CreateDatabase();
    Sql("CREATE TRIGGER audit_refused BEFORE INSERT ON launch_audit BEGIN"
        " SELECT RAISE(ABORT, 'the audit is closed'); END");
    // Each launch is waited for in turn: one wait-launch after both could end at the program's
    // run, before the procedure's window that the close is meant for.
    ASSERT_EQ(Script("press ?BUTTON7\naccept Ausentismo\nwait-launch\naccept Historia Ocupacional\n"
                     "wait-launch\nclose\naccept Ausentismo\n")
                  .exit_code,
              0);
    ASSERT_EQ(Script("close menu\n").exit_code, 0);
    const auto spool = SpoolFiles(dir_ / "home" / "state").at(0);
    const auto refused = std::filesystem::path(spool.string() + ".refused");
    EXPECT_EQ(testsupport::LinesStartingWith(ReadFile(spool), "").size(), 4u)
        << "the heading and three rows";
    EXPECT_FALSE(std::filesystem::exists(refused));

    Sql("DROP TRIGGER audit_refused");
    Sql("CREATE TRIGGER audit_refused BEFORE INSERT ON launch_audit"
        " WHEN NEW.procedure_key = 'HOC:BRWEMPF' BEGIN"
        " SELECT RAISE(ABORT, 'no such procedure is audited'); END");
    ASSERT_EQ(Script("press ?BUTTON7\naccept Ausentismo\n").exit_code, 0);
    EXPECT_EQ(Keys(Host({"audit"}).out),
              (std::vector<std::string>{"XAUS.exe", "XAUS.exe", "XAUS.exe"}));
    EXPECT_FALSE(std::filesystem::exists(spool));
    const std::string log = ReadFile(Log());
    const auto told = log.find("the audit refuses the launch of HOC:BRWEMPF at ");
    ASSERT_NE(told, std::string::npos) << log;
    const std::string line = log.substr(told, log.find('\n', told) - told);
    EXPECT_NE(line.find("for good: "), std::string::npos) << line;
    EXPECT_NE(line.find("no such procedure is audited"), std::string::npos) << line;
    EXPECT_NE(line.find("; it is set aside in " + refused.string()), std::string::npos) << line;
    const auto aside = testsupport::LinesStartingWith(ReadFile(refused), "");
    ASSERT_EQ(aside.size(), 2u) << ReadFile(refused);
    EXPECT_NE(aside[1].find("\tHOC:BRWEMPF\t"), std::string::npos) << aside[1];
    EXPECT_EQ(std::filesystem::status(refused).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Another program holds the file's write lock for the whole session: the launches do not wait for
// it, the session ends, and the next one sends what waited in the spool, in order.
TEST_F(LaunchAudit, AWriteLockHeldElsewhereDelaysNoLaunch) {
    CreateDatabase();
    wrapper_ = {"/usr/bin/timeout", "-s", "KILL", "25"}; // shorter than the store's busy wait
    {
        store::Database holder(DatabaseLocation());
        holder.Execute("BEGIN IMMEDIATE");
        const auto run = Script("press ?BUTTON7\naccept Ausentismo\naccept Ausentismo\n"
                                "accept Generar Ayuda sobre...\n");
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        holder.Execute("COMMIT");
    }
    EXPECT_NE(ReadFile(Log()).find("more launches within 5000 ms; they are kept in"),
              std::string::npos)
        << ReadFile(Log());
    EXPECT_EQ(Script("close menu\n").exit_code, 0);
    EXPECT_EQ(Keys(Host({"audit"}).out),
              (std::vector<std::string>{"XAUS.exe", "XAUS.exe", "SOPOR:GENAYUDA"}));
}

// A spool the host cannot trust or read is set aside, renamed and kept as it was, with a line in
// the log; the session goes on and records its own launches.
TEST_F(LaunchAudit, ASpoolThatIsDamagedForeignOrNewerIsSetAsideAndTheSessionGoesOn) {
    CreateDatabase();
    Sql("CREATE TRIGGER audit_refused BEFORE INSERT ON launch_audit BEGIN"
        " SELECT RAISE(ABORT, 'the audit is closed'); END");
    ASSERT_EQ(Script("press ?BUTTON7\naccept Ausentismo\n").exit_code, 0);
    Sql("DROP TRIGGER audit_refused");
    const auto spool = SpoolFiles(dir_ / "home" / "state").at(0);
    const std::string kept = ReadFile(spool);
    struct Case {
        std::string name;
        std::string content;
        std::string reason;
        bool foreign = false;
    };
    std::vector<Case> cases = {
        {"not a spool", "hello\n", "it is not a spool of this program"},
        {"newer", "kevo-host audit spool 2\n", "it was written by a newer version (2)"},
        {"a field too few", kept.substr(0, kept.rfind('\t')) + "\n", "it is damaged at line 2"},
        {"bad escape",
         kept.substr(0, kept.find('\n') + 1) + "a\\q" + kept.substr(kept.find('\n') + 1),
         "it is damaged at line 2"},
        {"cut short", kept.substr(0, kept.size() - 1), "its last line is cut short"},
    };
    if (::geteuid() == 0)
        cases.push_back({"another user's", kept, "it belongs to another user", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("DELETE FROM launch_audit");
        WriteFile(spool, c.content);
        if (c.foreign) {
            ASSERT_EQ(::chown(spool.c_str(), 65534, 65534), 0);
        }
        const auto run = Script("press ?BUTTON7\naccept Ausentismo\n");
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_EQ(Keys(Host({"audit"}).out), std::vector<std::string>{"XAUS.exe"});
        const std::string log = ReadFile(Log());
        const auto told = log.rfind("set the audit spool " + spool.string() + " aside as ");
        ASSERT_NE(told, std::string::npos) << log;
        const std::string line = log.substr(told, log.find('\n', told) - told);
        EXPECT_NE(line.find(": " + c.reason + "; the launches it holds were not sent"),
                  std::string::npos)
            << line;
        const std::string aside = line.substr(
            line.find(" as ") + 4, line.find(": ", line.find(" as ")) - line.find(" as ") - 4);
        EXPECT_EQ(ReadFile(aside), c.content);
        std::filesystem::remove(aside);
    }
}

// Fifty hosts of one user write their launches to one file at once: no session fails, and once
// the next session has sent what a busy host left in the spool, every row is there, each
// session's in its order.
TEST_F(LaunchAudit, FiftyHostsOnOneFileLoseNoRowAndNoSessionFails) {
    CreateDatabase();
    constexpr int kHosts = 50, kLaunches = 60;
    std::string script = "press ?BUTTON7\n";
    for (int i = 0; i < kLaunches; ++i)
        script += "accept Ausentismo\n";
    WriteFile(dir_ / "launches.script", script);
    std::vector<ChildResult> runs(kHosts);
    std::vector<std::thread> hosts;
    for (std::size_t i = 0; i < kHosts; ++i)
        hosts.emplace_back([&, i] {
            runs[i] = Host({"run-script", (dir_ / "launches.script").string()});
        });
    for (auto& host : hosts)
        host.join();
    for (const auto& run : runs)
        EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(Script("close menu\n").exit_code, 0);
    store::Database db(DatabaseLocation());
    auto query = db.Prepare("SELECT launch_id FROM launch_audit ORDER BY id");
    std::map<std::string, int> last; // each session's last launch number
    int rows = 0;
    while (query.Step()) {
        const std::string id = query.Text(0);
        const int number = std::stoi(id.substr(id.find('-') + 1));
        EXPECT_EQ(number, last[id.substr(0, id.find('-'))] + 1) << id;
        last[id.substr(0, id.find('-'))] = number;
        ++rows;
    }
    EXPECT_EQ(rows, kHosts * kLaunches);
    EXPECT_EQ(last.size(), static_cast<std::size_t>(kHosts));
}

TEST_F(LaunchAudit, SinceThatIsNotADayIsAUsageError) {
    for (const char* since : {"2026-02-30", "yesterday", "2026-1-05", "2026-01-05x"}) {
        SCOPED_TRACE(since);
        const auto run = Host({"audit", "--since", since});
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find("--since takes a day written YYYY-MM-DD"), std::string::npos);
    }
}

} // namespace
} // namespace hosttest
