// Routing by branch name, the key test, and the language statement sent on the ORACLE driver.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dispatch/dispatcher.h"
#include "tests/dispatch/dispatch_fixture.h"

namespace kevo::test {
namespace {

// What one accepted entry should launch: a procedure by its exported key, an executable by its
// file name, or nothing (both empty).
struct RouteCase {
    std::string_view branch;
    std::string_view key;
    std::string_view procedure;
    std::string_view module;
    std::string_view modulo_found; // GLO:MODULO as the procedure found it
    std::string_view executable;
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << "branch \"" << c.branch << "\" key \"" << c.key << "\"";
}

class Routing : public DispatchFixture, public ::testing::WithParamInterface<RouteCase> {};

// A case ends in one of three ways: a procedure on a new thread, an executable, or nothing. Each
// path also checks that the other kinds of launch did not happen, so a key that reached two
// routines would fail.
TEST_P(Routing, LaunchesWhatTheBranchAndKeyName) {
    const RouteCase& c = GetParam();
    Load(c.branch, c.key);
    // The list of thread starts is compared with its size before the dispatch, so starts recorded
    // by earlier tests do not matter.
    const std::size_t starts_before = winrt::control::ThreadStarts().size();

    DispatchEntry(state);

    if (!c.procedure.empty()) {
        // The procedure runs on its own thread and may record its call after DispatchEntry has
        // returned, so the call has to be waited for before anything about it is checked.
        const std::optional<standin::Call> call = WaitForProcedure(c.procedure);
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->module, c.module);
        // This is the value the procedure saw at its start, not the global's present value, so it
        // proves that the branch wrote GLO:MODULO before starting the thread.
        EXPECT_EQ(call->globals.MODULO, c.modulo_found);
        EXPECT_EQ(call->thread, state.loc.Thread);
        EXPECT_EQ(standin::Calls().size(), 1u);
        EXPECT_TRUE(RunsAfterGrace().empty());
        return;
    }
    // An executable or an unmatched key starts no thread, and loc.Thread must say so with 0,
    // because hiding the tree depends on it.
    EXPECT_EQ(winrt::control::ThreadStarts().size(), starts_before);
    EXPECT_EQ(state.loc.Thread, 0);
    if (!c.executable.empty()) {
        const std::vector<standin::ExecutableRun> runs = WaitForRuns(1);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].program, c.executable);
    } else {
        EXPECT_TRUE(RunsAfterGrace().empty());
    }
    EXPECT_TRUE(standin::Calls().empty());
}

// A branch name that matches no other routine, such as "" or " Accidentes", still launches
// AdMON.exe when the key is ADMON, and nothing for other keys. The kUntouched rows show that the
// help and standards branches leave GLO:MODULO alone, while the accidents and schedules branches
// write "TACC" and "CR".
INSTANTIATE_TEST_SUITE_P(
    BranchNames, Routing,
    ::testing::Values(
        // Branch names ignore case and trailing blanks; leading blanks count.
        RouteCase{"ayuda", "Sopor:BrwTHY", "SOPOR:BRWTHY", "SOPOR", kUntouched, ""},
        RouteCase{"Ayuda", "Sopor:BrwTHY", "SOPOR:BRWTHY", "SOPOR", kUntouched, ""},
        RouteCase{"AYUDA", "Sopor:TreeAyuda", "SOPOR:TREEAYUDA", "SOPOR", kUntouched, ""},
        RouteCase{"accidentes", "tacc:BrwINA", "TACC:BRWINA", "XACC", "TACC", ""},
        RouteCase{"Administracion", "ADMON", "", "", "", "AdMON.exe"},
        RouteCase{"", "ADMON", "", "", "", "AdMON.exe"},
        RouteCase{" Accidentes", "ADMON", "", "", "", "AdMON.exe"},
        RouteCase{" Accidentes", "tacc:BrwINA", "", "", "", ""},
        RouteCase{"Desconocido", "Hoc:BrwEMPF", "", "", "", ""},
        // A branch's keys reach only its own routine.
        RouteCase{"Salud Ocupacional", "tacc:BrwINA", "", "", "", ""},
        RouteCase{"Cronogramas", "Xcrnm:TreeAPP", "XCRNM:TREEAPP", "XCRN", "CR", ""},
        RouteCase{"Normas", "Doctec:BRWDCM", "DOCTEC:BRWDCM", "DOCTEC", kUntouched, ""},
        RouteCase{"Salud Ocupacional", "Doctec:BRWDCM", "", "", "", ""}));

// Keys that begin alike must stay apart: WinClaPNR, WinClaPNRplgr and WinClaPNRRTV each reach
// their own procedure, and the shared beginning WinCla reaches none. The prefix does not settle
// the module either, as Texa and Examn keys both land in EXAMN. Tinc:BrwENF can be reached from
// two branches and finds "TO" or "TACC" depending on which one launched it.
INSTANTIATE_TEST_SUITE_P(
    KeysComparedWhole, Routing,
    ::testing::Values(
        RouteCase{"Salud Ocupacional", "Xrsg:WinClaPNR", "XRSG:WINCLAPNR", "XRSG", "TO", ""},
        RouteCase{"Salud Ocupacional", "Xrsg:WinClaPNRplgr", "XRSG:WINCLAPNRPLGR", "XRSG", "TO",
                  ""},
        RouteCase{"Salud Ocupacional", "Xrsg:WinClaPNRRTV", "XRSG:WINCLAPNRRTV", "XRSG", "TO", ""},
        RouteCase{"Salud Ocupacional", "Xrsg:WinCla", "", "", "", ""},
        RouteCase{"Salud Ocupacional", " Hoc:BrwEMPF", "", "", "", ""},
        RouteCase{"Salud Ocupacional", "", "", "", "", ""},
        RouteCase{"Salud Ocupacional", "TEXA:BRWEVP", "TEXA:BRWEVP", "EXAMN", "TO", ""},
        RouteCase{"Salud Ocupacional", "Examn:BrwASU", "EXAMN:BRWASU", "EXAMN", "TO", ""},
        RouteCase{"Salud Ocupacional", "texa:BrwASU", "TEXA:BRWASU", "EXAMN", "TO", ""},
        RouteCase{"Salud Ocupacional", "Tinc:BrwENF", "TINC:BRWENF", "XINC", "TO", ""},
        RouteCase{"Accidentes", "Tinc:BrwENF", "TINC:BRWENF", "XINC", "TACC", ""},
        RouteCase{"Accidentes", "tacc:BrwINA", "TACC:BRWINA", "XACC", "TACC", ""},
        RouteCase{"Accidentes", "Xacc:BrwINA", "XACC:BRWINA", "XACC", "TACC", ""},
        RouteCase{"Accidentes", "Cnd:WinSlcSTP", "CND:WINSLCSTP", "XCND", "TACC", ""},
        RouteCase{"Accidentes", "Cnd:SlcSTP", "CND:SLCSTP", "XCND", "TACC", ""},
        RouteCase{"Accidentes", "Cnd:Slc", "", "", "", ""},
        RouteCase{"Ayuda", "Sopor:BrwTHYX", "", "", "", ""}));

// A routine's entry globals are written although its key launches nothing.
TEST_F(DispatchFixture, HeadingRowsWriteTheirBranchGlobalsAndLaunchNothing) {
    struct Heading {
        std::string_view branch;
        std::string_view key;
        std::string_view modulo;
    };
    for (const Heading& heading :
         {Heading{"Salud Ocupacional", "Registro", "TO"},
          Heading{"Accidentes", "Mo:Accidentes", "TACC"}, Heading{"Salud Ocupacional", "", "TO"}}) {
        SCOPED_TRACE(std::string(heading.branch) + " " + std::string(heading.key));
        // Without a reset in each pass, the "TO" written for one heading would let a later heading
        // pass without writing anything.
        ResetGlobals();
        Load(heading.branch, heading.key);
        DispatchEntry(state);
        EXPECT_EQ(GLO::MODULO.Get(), heading.modulo);
        EXPECT_EQ(ZEG::SGAMODULO.Get(), "SaludOcupacional");
        EXPECT_EQ(state.loc.Thread, 0);
    }
    EXPECT_TRUE(standin::Calls().empty());
}

// The other modules' routines: what they write whatever the key, and nothing of what they write
// only for their own key.
TEST_F(DispatchFixture, OtherModulesWriteTheirEntryGlobalsForAnyKeyAndLaunchNothing) {
    // The expected effect of a branch whose key matches nothing: the GLO:MODULO it leaves and the
    // positions it marks in GLO:BOTON, counted from 1.
    struct EntryCase {
        std::string_view branch;
        std::string_view modulo;
        std::initializer_list<std::pair<std::size_t, char>> boton;
    };
    // Dotacion and Proteccion both mark position 15 and differ only in position 240, "D" against
    // "P". The branches with kUntouched and no marks must leave both globals as the reset set
    // them.
    for (const EntryCase& c :
         {EntryCase{"Mantenimiento", "MTO", {{59, 'S'}}},
          EntryCase{"Cronogramas", "CR", {{91, 'S'}}},
          EntryCase{"Dotacion", kUntouched, {{15, 'S'}, {240, 'D'}}},
          EntryCase{"Proteccion", kUntouched, {{15, 'S'}, {240, 'P'}}},
          EntryCase{"Ausentismo", kUntouched, {}}, EntryCase{"Normas", kUntouched, {}},
          EntryCase{"Ayuda", kUntouched, {}}, EntryCase{"Administracion", kUntouched, {}}}) {
        SCOPED_TRACE(c.branch);
        ResetGlobals();
        Load(c.branch, "Mo:Otro");
        DispatchEntry(state);
        // All seven globals are compared at once, so a branch that wrote one it should not would
        // fail too. Only ZEG:SGAMODULO changes for every branch; the rest keep their reset values
        // except where the case says otherwise.
        EXPECT_EQ(GlobalsNow(),
                  (standin::HandOverGlobals{std::string(c.modulo), std::string(kUntouched),
                                            BotonWith(c.boton), std::string(kUntouched),
                                            std::string(kUntouchedEnvio), ModuloIncOf(kUntouched),
                                            "SaludOcupacional"}));
        EXPECT_EQ(state.loc.Thread, 0);
    }
    EXPECT_TRUE(standin::Calls().empty());
    EXPECT_TRUE(RunsAfterGrace().empty());
}

// Only rows 35 and 36 of the occupational-health table empty GLO:E_D.
TEST_F(DispatchFixture, OnlyTheAptitudeAndRelocationConceptsEmptyE_D) {
    // The third key is the contrast: it belongs to the same branch but leaves the reset value
    // "unset", so the emptying is tied to the two keys and not to the branch.
    for (const auto& [key, e_d] : {std::pair{"Hoc:WinConApt", ""}, std::pair{"Hoc:WinReubic", ""},
                                   std::pair{"Hoc:BrwEMPF", "unset"}}) {
        SCOPED_TRACE(key);
        ResetGlobals();
        // Forgets the calls of the previous pass, so the wait below can only find a call made by
        // this one.
        standin::ClearCalls();
        Load("Salud Ocupacional", key);
        DispatchEntry(state);
        const std::optional<standin::Call> call = WaitForProcedure(text::Upper(key));
        ASSERT_TRUE(call.has_value());
        // Checks the copy taken when the procedure was called, which shows that GLO:E_D was
        // emptied before the launch and not after it.
        EXPECT_EQ(call->globals.E_D, e_d);
    }
}

struct DriverCase {
    std::string_view driver;
    bool sends_statement;
};

class LanguageStatement : public DispatchFixture,
                          public ::testing::WithParamInterface<DriverCase> {};

// The expected list is exact, in number and in order. On ORACLE the table is opened, sent the
// statement and closed again; on other drivers VSY must not even be opened.
TEST_P(LanguageStatement, IsSentThroughVsyOnlyOnTheOracleDriver) {
    tables->SetDriver("VSY", GetParam().driver);
    // A heading: the statement does not depend on a launch.
    Load("Salud Ocupacional", "Registro");
    // Clears what was recorded before the dispatch, because the comparison below covers the whole
    // list of operations.
    tables->ClearOperations();

    DispatchEntry(state);

    using Kind = bdcom::TableOperation::Kind;
    const std::vector<bdcom::TableOperation> expected =
        GetParam().sends_statement
            ? std::vector<bdcom::TableOperation>{{"VSY", Kind::Open, ""},
                                                 {"VSY", Kind::Command,
                                                  "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'"},
                                                 {"VSY", Kind::Close, ""}}
            : std::vector<bdcom::TableOperation>{};
    EXPECT_EQ(tables->Operations(), expected);
}

// The driver name is compared like the branch names: case and trailing blanks do not count, while
// a leading blank or an extra character, as in "ORACLE8", makes it another driver.
INSTANTIATE_TEST_SUITE_P(Drivers, LanguageStatement,
                         ::testing::Values(DriverCase{"ORACLE", true},
                                           DriverCase{"Oracle   ", true},
                                           DriverCase{"oracle", true}, DriverCase{" ORACLE", false},
                                           DriverCase{"ORACLE8", false},
                                           DriverCase{"SQLite", false}, DriverCase{"", false}));

// The statement goes before the routine, which reads its own tables afterwards.
TEST_F(DispatchFixture, TheStatementPrecedesTheDisabilitiesSettings) {
    tables->SetDriver("VSY", "ORACLE");
    Load("Incapacidades", "Xincm:TreeApp");
    tables->ClearOperations();
    DispatchEntry(state);
    using Kind = bdcom::TableOperation::Kind;
    // VSY appears twice because it serves two purposes: first it carries the statement and is
    // closed, and after TAO has been read it is opened again for the sending setting. Moving the
    // statement into the routine, or sharing one opening between the two, would change this order.
    const std::vector<bdcom::TableOperation> expected{
        {"VSY", Kind::Open, ""},
        {"VSY", Kind::Command, "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'"},
        {"VSY", Kind::Close, ""},
        {"TAO", Kind::Open, ""},
        {"TAO", Kind::Close, ""},
        {"VSY", Kind::Open, ""},
        {"VSY", Kind::Close, ""}};
    EXPECT_EQ(tables->Operations(), expected);
    EXPECT_EQ(WaitForRuns(1).size(), 1u);
}

// A VSY that cannot be opened does not stop the launch.
TEST_F(DispatchFixture, AFailingVsyStillLaunches) {
    // With the ORACLE driver the dispatch tries to open VSY for the statement, so the failure set
    // next is really met on the way to the launch.
    tables->SetDriver("VSY", "ORACLE");
    tables->FailOpen("VSY");
    Load("Salud Ocupacional", "Hoc:BrwEMPF");
    DispatchEntry(state);
    // The procedure's recorded call is the proof that the launch went on, and it is waited for
    // because it comes from another thread.
    EXPECT_TRUE(WaitForProcedure("HOC:BRWEMPF").has_value());
}

} // namespace
} // namespace kevo::test
