// Opening and closing the tree window: the access check, what the open window shows, what the
// host and the security service see, the control security, docking and where the tree opens.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/module_objects.h"
#include "platform/shared_data.h"
#include "tests/window/tree_window_fixture.h"

namespace kevo::test {
namespace {

using OpenTreeWindow = TreeWindowFixture;

// Opens the tree window under different security answers, callers and docking flags, and checks
// its first appearance, its notifications and how its run ends. Settings go into the policy and
// the globals before Open, because the window acts on them while it sets itself up; Open returns
// once the window waits for input. A refused run shows no window, so its test starts and joins the
// run directly. ZEG::PROCESO works both ways: it names the caller going in and holds this
// procedure's name afterwards, which this constant keeps in the global's 25-character form.
const std::string kProcesoAfterwards(text::FixedText<25>("Kevo:TreeApp").View());

TEST_F(OpenTreeWindow, RefusedAccessShowsNothingAndStillCleansUp) {
    policy->Refuse("Kevo:TreeApp");
    run.Start(0);
    run.Join();

    // Covers every window the thread ever published, while the next check covers those that exist
    // now. Together they also rule out one that was shown briefly and closed.
    EXPECT_FALSE(driver.EverShown(run.Thread()));
    EXPECT_TRUE(winrt::control::Windows().empty());
    EXPECT_TRUE(winrt::control::TakeNotifications().empty());
    // TreeRun presets the response to 77, so 0 proves that the procedure wrote it.
    EXPECT_EQ(run.Response(), 0) << "GlobalResponse holds the run's result";
    EXPECT_TRUE(policy->CallsOf("LEERSPR").empty()) << "the tree is never built";
    EXPECT_TRUE(policy->CallsOf("LEERSCC").empty());
    // Kill ran: it resets the procedure name Init had set.
    ASSERT_NE(ModuleErrors, nullptr);
    EXPECT_EQ(ModuleErrors->ProcedureName(), "");
    // The name is written to ZEG::PROCESO even when access is refused.
    EXPECT_EQ(ZEG::PROCESO.Get(), kProcesoAfterwards);
}

TEST_F(OpenTreeWindow, ShowsTheCollapsedTreeWithTheFocusInTheSearchEntry) {
    ASSERT_TRUE(Open());
    const WindowSnapshot shown = Shown();
    EXPECT_EQ(shown.title, "Sistema de Salud Ocupacional");
    EXPECT_FALSE(shown.hidden);
    EXPECT_EQ(shown.focus, kLocFind);
    // The first row is selected although the focus is in the search entry.
    EXPECT_EQ(Control(kList1).selected_row, 1);
    EXPECT_EQ(shown.active_hot_keys, (std::vector<std::int32_t>{0x047B, 0x047A}));
    EXPECT_EQ(shown.docking_state, 0);
    EXPECT_EQ(shown.docking_positions, 0);
    ASSERT_NE(ModuleErrors, nullptr);
    EXPECT_EQ(ModuleErrors->ProcedureName(), "Kevo:TreeApp");

    // Only the top rows show in the tree; the drop-down list holds every row in queue order.
    const auto rows = Control(kList1).rows;
    // Strictly more rows in the drop-down list proves that the tree really is collapsed.
    EXPECT_GT(AllTexts().size(), rows.size());
    for (const winrt::TreeRow& row : rows)
        EXPECT_EQ(row.depth, 1) << row.text;
    EXPECT_EQ(AllTexts().front(), rows.front().text);

    const auto notifications = winrt::control::TakeNotifications();
    ASSERT_EQ(notifications.size(), 1u);
    // The window announces itself to the host once, with code 1 and parameter 0, from the thread
    // it runs on.
    EXPECT_EQ(notifications[0].from, run.Thread());
    EXPECT_EQ(notifications[0].code, 1);
    EXPECT_EQ(notifications[0].parameter, 0);
    EXPECT_EQ(ZEG::PROCESO.Get(), kProcesoAfterwards);
}

TEST_F(OpenTreeWindow, ClosingEndsTheRunWithTheResultInGlobalResponse) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(driver.Close(*window));
    // The response is written on the run's own thread, so it may be read only after the join.
    run.Join();
    EXPECT_TRUE(driver.IsClosed(*window));
    EXPECT_EQ(run.Response(), 0);
    EXPECT_EQ(ModuleErrors->ProcedureName(), "");
}

TEST_F(OpenTreeWindow, AsksTheSecurityServiceAboutTheProcedureWithTheGlobalsAsHeld) {
    ASSERT_TRUE(Open());
    const auto verifi = policy->CallsOf("O_VERIFI");
    ASSERT_FALSE(verifi.empty());
    // Looks at the first call alone, since the access check on the procedure comes before any
    // other O_VERIFI call.
    EXPECT_EQ(verifi.front().arguments,
              (std::vector<std::string>{"ANA", "SALUDOC     ", "Kevo:TreeApp"}));
    std::vector<std::vector<std::string>> process_control;
    // LEERSPR may also be asked about other procedures, so the calls are filtered by the name in
    // the second argument.
    for (const zeglib::SecurityCall& call : policy->CallsOf("LEERSPR"))
        if (call.arguments.at(1) == "Kevo:TreeApp")
            process_control.push_back(call.arguments);
    // Once for the entries' access check, once for the controls.
    EXPECT_EQ(process_control,
              (std::vector<std::vector<std::string>>(2, {"SALUDOC     ", "Kevo:TreeApp"})));
}

// A byte that is not UTF-8 after the "1" (Latin-1 "1²") still puts the entries under the check.
TEST_F(OpenTreeWindow, AStrayByteAfterTheProcessControlAnswerKeepsEveryEntryChecked) {
    policy->AnswerProcessControl("Kevo:TreeApp", "1\xB2");
    // Refusing a single entry shows whether entries are checked at all: its text must be missing
    // while another one stays, so the tree was not simply left empty.
    policy->Refuse("HISTOC:WNDFEMPF");
    ASSERT_TRUE(Open());
    const auto texts = AllTexts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Historias Clinicas"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Tipo Examen por Estructura"), texts.end());
    EXPECT_FALSE(policy->CallsOf("LEERSCC").empty()) << "the controls are checked too";
}

// ---- Control security --------------------------------------------------------------------

constexpr int kSecuredControls[] = {kButton1, kLocFind, kButton7, kButton4, kButton8};
// Runs parallel to kSecuredControls and in the order in which the window asks, which
// EachAnswerReachesItsOwnControl compares index by index. A change to one list needs the same
// change in the other.
constexpr const char* kSecuredNames[] = {"?Button1", "?loc:find", "?Button7", "?Button4",
                                         "?Button8"};

struct SecurityCase {
    const char* answer;
    // The code Open passes on in GlobalRequest. Answers starting with "2" take effect in the cases
    // with request 2 and not in those with 0.
    std::uint8_t request;
    bool disabled;
    bool hidden;
};

class ControlSecurity : public TreeWindowFixture,
                        public testing::WithParamInterface<SecurityCase> {};

TEST_P(ControlSecurity, RestrictsTheFiveControlsAsAnswered) {
    const SecurityCase& c = GetParam();
    // Without a "1" here the window would not ask about its controls, and the answers below would
    // go unused.
    policy->AnswerProcessControl("Kevo:TreeApp", "1");
    for (const char* name : kSecuredNames)
        policy->AnswerControlSecurity("Kevo:TreeApp", name, c.answer);
    ASSERT_TRUE(Open(c.request));
    for (const int number : kSecuredControls) {
        EXPECT_EQ(Control(number).disabled, c.disabled) << "control " << number;
        EXPECT_EQ(Control(number).hidden, c.hidden) << "control " << number;
    }
    // These three have no name in kSecuredNames, so no answer may touch them, not even one that
    // hides the other five.
    for (const int never_restricted : {kList1, kList2, kLocExact}) {
        EXPECT_FALSE(Control(never_restricted).disabled);
        EXPECT_FALSE(Control(never_restricted).hidden);
    }
}

// The first character picks the rule, the second the effect. After "1", a D of either case
// disables and anything else hides, a missing character included. After "2" with request 2, any
// non-blank disables and a blank does nothing. In the last case the stray byte is the second
// character, so the D (\x44) after it is not looked at and the control is hidden. That D is
// written as an escape because a plain D would be read as one more hex digit of \xB2.
INSTANTIATE_TEST_SUITE_P(
    Answers, ControlSecurity,
    testing::Values(SecurityCase{"1D", 0, true, false}, SecurityCase{"1d", 0, true, false},
                    SecurityCase{"1x", 0, false, true}, SecurityCase{"1 ", 0, false, true},
                    SecurityCase{"1", 0, false, true}, SecurityCase{"2D", 2, true, false},
                    SecurityCase{"2x", 2, true, false}, SecurityCase{"2D", 0, false, false},
                    SecurityCase{"2 ", 2, false, false}, SecurityCase{"0D", 2, false, false},
                    SecurityCase{" D", 0, false, false}, SecurityCase{"", 0, false, false},
                    // A second character of several bytes is not a blank.
                    SecurityCase{"2é", 2, true, false}, SecurityCase{"2é", 0, false, false},
                    SecurityCase{"1é", 0, false, true},
                    // A stray byte that is not UTF-8 (Latin-1 "1²") leaves the "1" in place.
                    SecurityCase{"1\xB2", 0, false, true},
                    SecurityCase{"1\xB2\x44", 0, false, true}));

TEST_F(OpenTreeWindow, EachAnswerReachesItsOwnControl) {
    // Three controls get differing answers and two get none, so an answer applied to the wrong
    // control would show.
    policy->AnswerProcessControl("Kevo:TreeApp", "1");
    policy->AnswerControlSecurity("Kevo:TreeApp", "?Button1", "1D");
    policy->AnswerControlSecurity("Kevo:TreeApp", "?loc:find", "1 ");
    policy->AnswerControlSecurity("Kevo:TreeApp", "?Button4", "1D");
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Control(kButton1).disabled);
    EXPECT_TRUE(Control(kLocFind).hidden);
    EXPECT_TRUE(Control(kButton4).disabled);
    for (const int untouched : {kButton7, kButton8})
        EXPECT_FALSE(Control(untouched).disabled || Control(untouched).hidden) << untouched;

    std::vector<std::vector<std::string>> asked;
    for (const zeglib::SecurityCall& call : policy->CallsOf("LEERSCC"))
        if (call.arguments.at(1) == "Kevo:TreeApp")
            asked.push_back(call.arguments);
    // Fatal on purpose: the loop below indexes kSecuredNames, which has five elements, by the
    // number of calls.
    ASSERT_EQ(asked.size(), 5u);
    // Application and group arrive with their trailing blanks, as the globals hold them.
    for (std::size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(asked[i], (std::vector<std::string>{"SALUDOC     ", "Kevo:TreeApp",
                                                      kSecuredNames[i], "G7  "}));
}

class ProcessControlOff : public TreeWindowFixture,
                          public testing::WithParamInterface<const char*> {};

TEST_P(ProcessControlOff, NeverAsksAboutTheControls) {
    policy->AnswerProcessControl("Kevo:TreeApp", GetParam());
    // These answers would hide the controls if they were asked for, so the last loop notices a
    // restriction even if the call log did not.
    for (const char* name : kSecuredNames)
        policy->AnswerControlSecurity("Kevo:TreeApp", name, "1 ");
    ASSERT_TRUE(Open());
    for (const zeglib::SecurityCall& call : policy->CallsOf("LEERSCC"))
        EXPECT_NE(call.arguments.at(1), "Kevo:TreeApp");
    for (const int number : kSecuredControls)
        EXPECT_FALSE(Control(number).hidden) << number;
}

// Only a leading "1" turns the control check on: "2" does not, and neither does " 1", where a
// blank comes first.
INSTANTIATE_TEST_SUITE_P(Answers, ProcessControlOff, testing::Values("", "0", "2", " 1", "S"));

// ---- Where the tree opens ----------------------------------------------------------------

struct CallerCase {
    const char* proceso;
    // An empty text stands for a caller that is not found, and the test then expects the ordinary
    // collapsed opening.
    const char* selected; // the selected entry's text when found, "" when not
};

class CallerProcedure : public TreeWindowFixture, public testing::WithParamInterface<CallerCase> {};

TEST_P(CallerProcedure, OpensTheTreeAtTheCallersEntry) {
    // Must be set before Open, because the opening replaces it with the window's own procedure
    // name, as the last check confirms.
    ZEG::PROCESO.Set(GetParam().proceso);
    ASSERT_TRUE(Open());
    const std::string selected = GetParam().selected;
    if (selected.empty()) {
        EXPECT_LT(TreeTexts().size(), AllTexts().size()) << "stays collapsed";
        EXPECT_EQ(Control(kList1).selected_row, 1);
        EXPECT_EQ(Shown().focus, kLocFind);
    } else {
        EXPECT_EQ(TreeTexts(), AllTexts()) << "every node expanded";
        EXPECT_EQ(SelectedText(), selected);
        // A found caller moves the focus from the search entry to the tree list.
        EXPECT_EQ(Shown().focus, kList1);
    }
    EXPECT_EQ(ZEG::PROCESO.Get(), kProcesoAfterwards);
}

// Upper and lower case find the same entry. The cut key still fails: "hoc:brwempf" takes 11 of the
// 25 characters, so 14 dashes remain behind it and the whole no longer equals any entry's key.
INSTANTIATE_TEST_SUITE_P(
    Keys, CallerProcedure,
    testing::Values(CallerCase{"hoc:brwempf", "Historia Ocupacional"},
                    CallerCase{"HOC:BRWEMPF", "Historia Ocupacional"},
                    CallerCase{"cnd:winclainat", "Accidentes de Tránsito"}, CallerCase{"", ""},
                    CallerCase{"xyz:nada", ""},
                    // ZEG:PROCESO holds 25 characters: a longer key is cut and never found.
                    CallerCase{"hoc:brwempf--------------------", ""},
                    CallerCase{"hoc:brwempfñññññññññññññññ", ""}));

// ---- Docking ------------------------------------------------------------------------------

struct DockingCase {
    const char* boton;
    // State 16 with positions 19 is the docked panel, the same pair that user event 1024 leaves; 0
    // and 0 mean an ordinary window.
    int state;
    int positions;
};

class Docking : public TreeWindowFixture, public testing::WithParamInterface<DockingCase> {};

TEST_P(Docking, FirstFlagOfGloBotonMakesADockingPanel) {
    // The flag is set before the opening, so the window is already a panel when it first waits for
    // input.
    GLO::BOTON.Set(GetParam().boton);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Shown().docking_state, GetParam().state);
    EXPECT_EQ(Shown().docking_positions, GetParam().positions);
}

// Only the first character counts, in either case: "SN" docks, while " S" does not because its
// first character is a blank.
INSTANTIATE_TEST_SUITE_P(Flags, Docking,
                         testing::Values(DockingCase{"S", 16, 19}, DockingCase{"s", 16, 19},
                                         DockingCase{"SN", 16, 19}, DockingCase{"", 0, 0},
                                         DockingCase{"N", 0, 0}, DockingCase{" S", 0, 0}));

} // namespace
} // namespace kevo::test
