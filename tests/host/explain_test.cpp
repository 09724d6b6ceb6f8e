// kevo-host explain and compare-menus against real databases: for a table of security set-ups and
// settings, what explain says of an item agrees with what the real menu shows, and removing the
// data its rule names changes that item's outcome.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "environment/store/database.h"

#include "tests/host/host_fixture.h"
#include "tests/support/fenced_blocks.h"

namespace hosttest {
namespace {

// Runs kevo-host as a child process and checks what its explain and compare-menus commands print.
// Fields and Lines split the tab-separated output, and the Explain helpers turn explain's lines
// into records, look one up, and hold the whole list against print-menu and a scripted session.
// State passes from one run to the next through the fixture's files: tests change the database
// with SQL or rewrite the INI file, then run the host again. In each test a host run comes before
// the SQL, because the SQL works on tables the host has created and filled.
struct Item {
    std::string item, state, text, key, rule;
};

// Splits one output line at its tabs and keeps empty columns, so that callers can index by column.
// An empty line gives no fields at all.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    // getline reports no field after a final tab, so the empty last column is added here: "a\tb\t"
    // yields "a", "b" and then "". Without it a line with an empty last column would come out one
    // field short.
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// Drops the heading and splits the rest. Output with nothing but a heading, or none at all, gives
// an empty list.
std::vector<std::vector<std::string>> Lines(const std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(out);
    std::string line;
    std::getline(in, line); // heading
    while (std::getline(in, line))
        lines.push_back(Fields(line));
    return lines;
}

class Explain : public HostFixture {
  protected:
    // Runs explain with the extra arguments after the command name. A bad exit code is recorded
    // with EXPECT, since ASSERT cannot be used in a function that returns a value; the caller then
    // goes on with whatever was parsed.
    std::vector<Item> Items(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> arguments = {"explain"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto run = Host(arguments);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        std::vector<Item> items;
        // The size check guards the five indexes. It relies on Fields keeping an empty last
        // column, or an item without a rule would be dropped here.
        for (const auto& f : Lines(run.out))
            if (f.size() == 5)
                items.push_back({f[0], f[1], f[2], f[3], f[4]});
        return items;
    }

    // The first item of the kind with the text: "row" for a catalogue row, whatever its number.
    static const Item* Find(const std::vector<Item>& items, const std::string& item,
                            const std::string& text) {
        // A row's item column holds its number or "-", so a row is recognised by not being one of
        // the three named kinds.
        const auto is_row = [](const Item& i) {
            return i.item != "window" && i.item != "control" && i.item != "setting";
        };
        // The result points into the caller's vector, which must outlive it. Texts can repeat
        // among rows, and then the earliest one is returned.
        for (const auto& i : items)
            if ((item == "row" ? is_row(i) : i.item == item) && i.text == text)
                return &i;
        return nullptr;
    }

    // Host writes an empty kevo.ini only when there is none, so these flags hold for later runs
    // until the next call. Passing "" leaves the key in place with an empty value.
    void UseFlags(const std::string& flags) const {
        WriteFile(dir_ / "kevo.ini", "[globals]\nflags=" + flags + "\n");
    }

    // The rows explain says are shown agree with print-menu's, in order, a disabled group being
    // the one that print-menu gives a blank key; the controls with the window's own states.
    void ExpectAgreement(const std::vector<Item>& items) const {
        // Runs against the same database and INI file as the explain run that gave the items, so
        // the caller must not change either in between. A failed ASSERT leaves only this helper,
        // not the test that called it.
        const auto printed = Host({"print-menu"});
        const auto window = Find(items, "window", "the menu window");
        ASSERT_NE(window, nullptr);
        // A hidden window means there is no menu to print: print-menu must fail, and there are no
        // rows or controls left to compare.
        if (window->state == "hidden") {
            EXPECT_EQ(printed.exit_code, 1);
            return;
        }
        ASSERT_EQ(printed.exit_code, 0) << printed.err;
        // Both lists hold "number text", with a mark for a disabled group: number 054 shown
        // disabled becomes "054 Higiene y Seguridad Industrial (no key)" on either side. Comparing
        // whole vectors catches a wrong number, a wrong order, and a missing or extra row.
        std::vector<std::string> expected, got;
        for (const auto& i : items) {
            if (i.item == "window" || i.item == "control" || i.item == "setting")
                continue;
            // Only rows in the menu have a number; one that is hidden or not built must carry "-"
            // instead.
            if (i.state == "shown" || i.state == "shown disabled")
                expected.push_back(i.item + " " + i.text +
                                   (i.state == "shown disabled" ? " (no key)" : ""));
            else
                EXPECT_EQ(i.item, "-") << i.text;
        }
        // print-menu's columns are number, level, text and key, so the level at f[1] is left out
        // of the comparison.
        for (const auto& f : Lines(printed.out))
            got.push_back(f[0] + " " + f[2] + (f[3].empty() ? " (no key)" : ""));
        EXPECT_EQ(got, expected);
        // print-menu does not list controls, so their states come from a session that closes the
        // menu at once. If the output has no window entry, substr throws and the test fails
        // instead of comparing against nothing.
        const auto session = Script("close menu\n");
        const auto line = session.out.substr(session.out.find("  window "));
        for (const auto& i : items) {
            if (i.item != "control")
                continue;
            // A control named with neither word counts as plainly shown, and "hidden" wins over
            // "disabled".
            const bool hidden = line.find(i.text + " hidden") != std::string::npos;
            const bool disabled = line.find(i.text + " disabled") != std::string::npos;
            EXPECT_EQ(i.state, hidden ? "hidden" : disabled ? "shown disabled" : "shown") << i.text;
        }
    }
};

// Each case runs explain twice on one database, with the rule's data in place and then without it,
// and checks the full menu both times. The second half shows that the named rule really was the
// cause.
TEST_F(Explain, AgreesWithTheMenuAndNamesTheRuleWhoseRemovalChangesTheOutcome) {
    const std::string user = User();
    // The group cases add these process_control rows beside their control_security rows. The
    // removals leave them alone, so that only the data named by the rule changes between the two
    // runs.
    const std::string higiene = "INSERT INTO process_control VALUES ('Mo:Higiene', '1');";
    const std::string historia = "INSERT INTO process_control VALUES ('Mo:Historia', '1');";
    // item and text select the line through Find; state and rule are what it must then say.
    struct Case {
        const char* name;
        std::string sql, flags;
        std::string item, text, state, rule;
        std::string removal; // SQL run when the flags are taken away
    };
    // Rules are compared as whole strings, letter case included: a refusal stored as Hoc:BrwEMPF
    // is reported as HOC:BRWEMPF. The two supplies cases also show two ways back to a shown row,
    // setting the variable to 'A' and deleting it.
    const std::vector<Case> cases = {
        {"entry refused", "INSERT INTO refused_procedures VALUES ('" + user + "', 'Hoc:BrwEMPF');",
         "", "row", "Historia Ocupacional", "hidden",
         "refused_procedures row (\"" + user + "\", \"HOC:BRWEMPF\")",
         "DELETE FROM refused_procedures;"},
        {"group hidden",
         higiene + "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM', '1');",
         "", "row", "Higiene y Seguridad Industrial", "hidden",
         "control_security row (\"Mo:Higiene\", \"MO:HIGIENE\", \"ADM\") answers \"1\"",
         "DELETE FROM control_security;"},
        {"child of a hidden group",
         higiene + "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'ADM', '1');",
         "", "row", "Ausentismo", "hidden",
         "a parent group is hidden: \"Higiene y Seguridad Industrial\"",
         "DELETE FROM control_security;"},
        {"group shown disabled",
         historia + "INSERT INTO control_security VALUES ('MO', 'KEVO:INFORMES', 'ADM', '1D');", "",
         "row", "Informes", "shown disabled",
         "control_security row (\"MO\", \"KEVO:INFORMES\", \"ADM\") answers \"1D\"",
         "DELETE FROM control_security;"},
        {"window refused",
         "INSERT INTO refused_procedures VALUES ('" + user + "', 'Kevo:TreeApp');", "", "window",
         "the menu window", "hidden", "refused_procedures row (\"" + user + "\", \"Kevo:TreeApp\")",
         "DELETE FROM refused_procedures;"},
        {"control hidden",
         "INSERT INTO control_security VALUES ('Kevo:TreeApp', '?Button4', 'ADM', '1');", "",
         "control", "?BUTTON4", "hidden",
         "control_security row (\"Kevo:TreeApp\", \"?Button4\", \"ADM\") answers \"1\"",
         "DELETE FROM control_security;"},
        {"control disabled",
         "INSERT INTO control_security VALUES ('Kevo:TreeApp', '?Button7', 'ADM', '1D');", "",
         "control", "?BUTTON7", "shown disabled",
         "control_security row (\"Kevo:TreeApp\", \"?Button7\", \"ADM\") answers \"1D\"",
         "DELETE FROM control_security;"},
        {"administration refused",
         "INSERT INTO refused_procedures VALUES ('" + user + "', 'ADMON');", "", "row",
         "Modulo de Administracion", "hidden",
         "refused_procedures row (\"" + user + "\", \"ADMON\")", "DELETE FROM refused_procedures;"},
        {"supplies D",
         "UPDATE system_variables SET value = 'D' WHERE identifier = 'ManejoDotacion" + user + "';",
         "", "row", "Elementos de Protección Personal", "not built",
         "a setting shaped the branch: system_variables ManejoDotacion" + user + " is \"D\"",
         "UPDATE system_variables SET value = 'A' WHERE identifier LIKE 'ManejoDotacion%';"},
        {"supplies P",
         "UPDATE system_variables SET value = 'p' WHERE identifier = 'ManejoDotacion" + user + "';",
         "", "row", "Dotación de Empleados", "not built",
         "a setting shaped the branch: system_variables ManejoDotacion" + user + " is \"p\"",
         "DELETE FROM system_variables WHERE identifier LIKE 'ManejoDotacion%';"},
        {"administration flags", "", "S", "row", "Administracion", "not built",
         "a setting shaped the branch: GLO:BOTON (flags= in the INI file) is \"S\"", ""},
        // Set-ups where one rule hides another: each rule is named, and taking them all away
        // brings the row back.
        {"a setting and a refusal of the same rows",
         "INSERT INTO refused_procedures VALUES ('" + user + "', 'ADMON');", "S", "row",
         "Modulo de Administracion", "not built",
         "a setting shaped the branch: GLO:BOTON (flags= in the INI file) is \"S\"; then "
         "refused_procedures row (\"" +
             user + "\", \"ADMON\")",
         "DELETE FROM refused_procedures;"},
        {"rows a hidden group's builder appends after it",
         historia + "INSERT INTO control_security VALUES ('MO', 'KEVO:INFORMES', 'ADM', '1');", "",
         "row", "Datos de Referencia Historia clinca", "hidden",
         "a group that builds it is hidden: \"Informes\", control_security row (\"MO\", "
         "\"KEVO:INFORMES\", \"ADM\") answers \"1\"",
         "DELETE FROM control_security;"},
        {"a refused parent with a refused child",
         "INSERT INTO process_control VALUES ('Mo:Examenes', '1');"
         "INSERT INTO control_security VALUES ('Mo:Examenes', 'MO:EXAMENES', 'ADM', '1');"
         "INSERT INTO refused_procedures VALUES ('" +
             user + "', 'texa:brwEVP');",
         "", "row", "Programación de Examenes", "hidden",
         "a parent group is hidden: \"Examenes Periodicos\"; then refused_procedures row (\"" +
             user + "\", \"TEXA:BRWEVP\")",
         "DELETE FROM control_security; DELETE FROM refused_procedures;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new database, so rows of the previous one cannot affect it. On
        // the first pass there is no file yet, which remove accepts.
        std::filesystem::remove(Database());
        UseFlags(c.flags);
        // Must come before the case's SQL: the supplies cases UPDATE a variable that the defaults
        // put there, and without that row they would change nothing.
        CreateDatabase();
        Sql(c.sql);
        const auto items = Items();
        const Item* item = Find(items, c.item, c.text);
        // Stops the whole test, later cases included, because the pointer is used just below.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->state, c.state);
        EXPECT_EQ(item->rule, c.rule);
        ExpectAgreement(items);

        // The flags are cleared for every case, and for "administration flags", which has no
        // removal SQL, this is the entire removal. The case that combines a setting with a refusal
        // needs both steps before its row returns.
        UseFlags("");
        if (!c.removal.empty())
            Sql(c.removal);
        const auto after = Items();
        const Item* removed = Find(after, c.item, c.text);
        ASSERT_NE(removed, nullptr);
        // On failure the message gives the rule that still keeps the row from being shown.
        EXPECT_EQ(removed->state, "shown") << removed->rule;
        ExpectAgreement(after);
    }
}

// Covers the ways to name an entry: by key, by text and by number. The key and text lookups run on
// the default database, before any SQL.
TEST_F(Explain, EntryNamesRowsByKeyOrTextAndAnUnknownOneIsAnError) {
    // Two rows share this key, so both must be returned, in menu order.
    const auto by_key = Items({"xdotm:treeapp"});
    ASSERT_EQ(by_key.size(), 2u);
    EXPECT_EQ(by_key[0].text, "Dotación de Empleados");
    EXPECT_EQ(by_key[1].text, "Elementos de Protección Personal");
    const auto by_text = Items({"Registro"});
    EXPECT_GT(by_text.size(), 1u);
    // The text must match in full; a longer text that merely contains the word would fail here.
    for (const auto& item : by_text)
        EXPECT_EQ(item.text, "Registro");

    // The number print-menu prints for the user, with or without its zeros.
    Sql("UPDATE system_variables SET value = 'D' WHERE identifier LIKE 'ManejoDotacion%'");
    // Pins the number to its row before explain is asked for it. The leading newline ties 082 to
    // the start of a line, which is the number column.
    const auto printed = Host({"print-menu"});
    ASSERT_NE(printed.out.find("\n082\t-3\tAccidentes\t"), std::string::npos) << printed.out;
    for (const char* number : {"082", "82"}) {
        const auto by_number = Items({number});
        ASSERT_EQ(by_number.size(), 1u) << number;
        // Both spellings must find the same row and report it in the padded form, 082.
        EXPECT_EQ(by_number[0].item + " " + by_number[0].text, "082 Accidentes");
    }

    // Host is called directly because Items expects success. The name holds a real escape
    // character, and the message must show it as the visible text \x1b, so that a mistyped
    // argument cannot send control codes to the terminal.
    const auto unknown = Host({"explain", "Nada\x1b[31m"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("cannot explain \"Nada\\x1b[31m\""), std::string::npos)
        << unknown.err;
}

using CompareMenus = HostFixture;

TEST_F(CompareMenus, PrintsExactlyTheRowsThatDifferWithTheirRules) {
    CreateDatabase();
    // luis differs from ana in two ways: a refusal under his own name, and a control rule for his
    // group OPR that does not apply to ADM. Each should produce one differing row.
    Sql("INSERT INTO users (name, user_group, company, paso) VALUES ('ana', 'ADM', '01', '1'),"
        " ('luis', 'OPR', '01', '1');"
        "INSERT INTO refused_procedures VALUES ('luis', 'Hoc:BrwEMPF');"
        "INSERT INTO process_control VALUES ('Mo:Higiene', '1');"
        "INSERT INTO control_security VALUES ('Mo:Higiene', 'MO:HIGIENE', 'OPR', '1D');");
    // Equal menus give exit code 0 and no output, not even a heading.
    const auto same = Host({"compare-menus", "ana", User()});
    EXPECT_EQ(same.exit_code, 0) << same.err;
    EXPECT_EQ(same.out, "");

    // Exit code 1 here reports that differences were found, and the rows are on standard output.
    const auto run = Host({"compare-menus", "ana", "luis"});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const auto lines = Lines(run.out);
    // The count must be asserted before the lines are indexed.
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // The columns are number, text and key, followed by state and rule for the first user and then
    // for the second.
    EXPECT_EQ(lines[0], (std::vector<std::string>{
                            "007", "Historia Ocupacional", "HOC:BRWEMPF", "shown",
                            "no refused_procedures row for (\"ana\", \"HOC:BRWEMPF\")", "hidden",
                            "refused_procedures row (\"luis\", \"HOC:BRWEMPF\")"}));
    // Being disabled counts as a difference even though both users see the row. The rules name the
    // groups ADM and OPR, where the refusal above names the users.
    EXPECT_EQ(
        lines[1],
        (std::vector<std::string>{
            "054", "Higiene y Seguridad Industrial", "MO:HIGIENE", "shown",
            "no control_security row for (\"Mo:Higiene\", \"MO:HIGIENE\", \"ADM\")",
            "shown disabled",
            "control_security row (\"Mo:Higiene\", \"MO:HIGIENE\", \"OPR\") answers \"1D\""}));
}

TEST_F(CompareMenus, NeedsAnAdministratorAndKnownUsers) {
    CreateDatabase();
    Sql("INSERT INTO users (name, user_group) VALUES ('ana', 'ADM')");
    // Failures in the database's content exit with 1, a wrong number of arguments with 2; standard
    // output stays empty in each case.
    struct Case {
        const char* name;
        std::string sql;
        std::vector<std::string> users;
        int exit_code;
        std::string message;
    };
    // The cases share one database and run in order. The last takes administrator rights from
    // every user, so a case added after it would run without them. It compares ana with herself, a
    // known user, so that the names cannot be what fails.
    for (const Case& c : {
             Case{"unknown user",
                  "",
                  {"ana", "nadie\n"},
                  1,
                  "cannot compare menus: the database has no user \"nadie\\n\""},
             Case{"one user", "", {"ana"}, 2, "compare-menus needs USER1 USER2"},
             Case{"not an administrator",
                  "UPDATE users SET administrator = 0",
                  {"ana", "ana"},
                  1,
                  "\" is not an administrator"},
         }) {
        SCOPED_TRACE(c.name);
        Sql(c.sql);
        std::vector<std::string> arguments = {"compare-menus"};
        arguments.insert(arguments.end(), c.users.begin(), c.users.end());
        const auto run = Host(arguments);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

using Documented = HostFixture;

// The administrators' examples of docs/host.md (its `shell` blocks) run as written, with
// kevo-host on the PATH and the default files, after data.md's users ana and luis are added.
TEST_F(Documented, AdministratorsExamplesRunAsWritten) {
    // Run without --db, so the database is created at its default place, under the XDG_DATA_HOME
    // that HostOnly sets; the path opened below follows from that.
    const auto created = HostOnly({"print-menu"});
    ASSERT_EQ(created.exit_code, 0) << created.err;
    store::Database db((dir_ / "home" / "data" / "kevo" / "kevo.db").string());
    db.Execute("INSERT INTO users (name, user_group, company, paso) VALUES ('ana', 'ADM', '01',"
               " '1'), ('luis', 'OPR', '01', '1');"
               "INSERT INTO refused_procedures VALUES ('luis', 'Hoc:BrwEMPF')");
    const auto blocks = testsupport::FencedBlocks(
        ReadFile(std::string(KEVO_SOURCE_DIR) + "/docs/host.md"), "shell");
    // A change in the number of shell blocks in the document fails here, so an example cannot drop
    // out of the test unnoticed.
    ASSERT_EQ(blocks.size(), 3u);
    const std::string home = (dir_ / "home").string();
    for (const auto& block : blocks) {
        SCOPED_TRACE(block);
        // The blocks are shell text, so they go to sh instead of through HostOnly. HOME and the
        // XDG folders must match HostOnly's, or the examples would not find the database prepared
        // above.
        const auto run = RunChild({"/bin/sh", "-c", block},
                                  {{"HOME", home},
                                   {"XDG_DATA_HOME", home + "/data"},
                                   {"XDG_STATE_HOME", home + "/state"},
                                   {"XDG_CONFIG_HOME", home + "/config"},
                                   {"PATH", program_.parent_path().string() + ":/usr/bin:/bin"}});
        // The exit code is that of the block's last command; the check for an empty error output
        // also catches complaints from earlier ones.
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out, "");
    }
}

} // namespace
} // namespace hosttest
