// How the host calls the menu and talks to it: the caller's procedure key, the request code, the
// panel signal with user event 1024, and the warehouse the launched procedures are handed.
#include <gtest/gtest.h>

#include "tests/host/host_fixture.h"

namespace hosttest {
namespace {

using MenuCall = HostFixture;

// The transcript's line for the menu window right after the line that opened the session.
std::string OpeningWindowLine(const std::string& transcript) {
    const auto start = transcript.find("  window ");
    return transcript.substr(start, transcript.find('\n', start) - start);
}

TEST_F(MenuCall, OpenAtAKeyOfTheTreeOpensItThereElseCollapsed) {
    struct Case {
        const char* key;
        const char* shown;
    };
    for (const Case& c :
         {Case{"hoc:brwempf", "focus ?LIST1; selected 7 \"Historia Ocupacional\"; ?LIST1 shows 141 "
                              "rows"},
          Case{"NO:SUCHKEY", "focus ?LOC:FIND; selected 1 \"Administracion\"; ?LIST1 shows 3 rows"},
          Case{"", "focus ?LOC:FIND; selected 1 \"Administracion\"; ?LIST1 shows 3 rows"}}) {
        SCOPED_TRACE(c.key);
        const auto run = Script("close menu\n", {"--open-at", c.key});
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_NE(OpeningWindowLine(run.out).find(c.shown), std::string::npos) << run.out;
    }
}

// Under request 2 the control answer "2" with a non-blank second character disables the control.
TEST_F(MenuCall, RequestTwoMakesAnswerTwoDisableTheControl) {
    CreateDatabase();
    Sql("INSERT INTO control_security VALUES ('Kevo:TreeApp', '?Button7', 'ADM', '2D');"
        "INSERT INTO control_security VALUES ('Kevo:TreeApp', '?Button8', 'ADM', '2 ');");
    struct Case {
        const char* request;
        bool disabled;
    };
    for (const Case& c : {Case{"2", true}, Case{"0", false}, Case{"3", false}}) {
        SCOPED_TRACE(c.request);
        const auto run = Script("close menu\n", {"--request", c.request});
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        const std::string line = OpeningWindowLine(run.out);
        EXPECT_EQ(line.find("?BUTTON7 disabled") != std::string::npos, c.disabled) << line;
        EXPECT_EQ(line.find("?BUTTON8"), std::string::npos) << line;
    }
}

// Event 1024 alone leaves the hidden menu hidden; bring-back sets the panel signal first.
TEST_F(MenuCall, PanelEventShowsTheMenuOnlyWithThePanelSignalSet) {
    const auto run = Script("press ?BUTTON4\nevent 1024\nbring-back\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const auto hidden = run.out.find("> press ?BUTTON4\n  host: menu hidden\n  window "
                                     "\"Sistema de Salud Ocupacional\": hidden;");
    EXPECT_NE(hidden, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("> event 1024\n> bring-back\n  window \"Sistema de Salud "
                           "Ocupacional\": shown;"),
              std::string::npos)
        << run.out;
}

TEST_F(MenuCall, LaunchedProcedureIsShownTheWarehouse) {
    CreateDatabase();
    Sql("UPDATE system_variables SET value = '07' WHERE identifier = 'Xdot:BodegaInv'");
    const auto run = Script("press ?BUTTON7\naccept Historia Ocupacional\nwait-launch\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("| GLO:BODEGA = 07"), std::string::npos) << run.out;
}

} // namespace
} // namespace hosttest
