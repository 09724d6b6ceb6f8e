// The tree window's event handling: the tree and drop-down lists, the buttons, the host's user
// events and the two hot keys.
#include <gtest/gtest.h>

#include "platform/siblings.h"
#include "tests/window/tree_window_fixture.h"

namespace kevo::test {
namespace {

// Drives an open tree window through the headless driver and checks what it then shows, which
// threads it starts, and which notifications and security calls leave it. SetUp sets
// ZEG::SGAMODULO to "unset", so a different value later shows that the dispatcher ran, and takes
// the opening's notification, so later reads hold what the test itself caused. Launched procedures
// run on threads of their own, which LaunchesOf joins before it reads their log. Two parameterized
// fixtures reuse the same open window for tables of user events and of answers to the security
// question. Tests that need other settings at opening close the window, join the run and call Open
// again.
class TreeWindowEvents : public TreeWindowFixture {
  protected:
    void SetUp() override {
        TreeWindowFixture::SetUp();
        ZEG::SGAMODULO.Set("unset");
        // A failed assertion here keeps the test body from running, so the bodies can dereference
        // window without a check. TearDown still runs and tests window first.
        ASSERT_TRUE(Open());
        winrt::control::TakeNotifications();
    }

    // Gives the 1-based queue position, taken from the drop-down list because that holds the row
    // even while the tree is collapsed. A result of 0 means the text was not found.
    int HistoriaRow() const { return RowOf("Historia Ocupacional"); }

    // Launches recorded by the stand-in procedures with this key, once the started threads ended.
    static int LaunchesOf(std::string_view key) {
        // Without the join a started thread might not have recorded its call yet, and a count of 0
        // would prove nothing.
        winrt::control::JoinStartedThreads();
        const auto keys = LaunchedKeys();
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }
};

// ---- The tree list -------------------------------------------------------------------------

TEST_F(TreeWindowEvents, NewSelectionPutsTheRowsTextIntoTheSearchEntry) {
    // Button7 expands all nodes, so the row is on show in the tree list whatever its depth.
    ASSERT_TRUE(driver.Press(*window, kButton7));
    ASSERT_GT(HistoriaRow(), 0);
    ASSERT_TRUE(driver.Select(*window, kList1, HistoriaRow()));
    EXPECT_EQ(Control(kLocFind).text, "Historia Ocupacional");
    EXPECT_EQ(SelectedText(), "Historia Ocupacional");
    EXPECT_TRUE(ThreadStarts().empty()) << "selecting launches nothing";
}

TEST_F(TreeWindowEvents, AcceptingAnEntryLaunchesItAndKeepsItSelected) {
    ASSERT_TRUE(driver.Press(*window, kButton7));
    ASSERT_TRUE(driver.AcceptRow(*window, kList1, HistoriaRow()));
    EXPECT_EQ(LaunchesOf("HOC:BRWEMPF"), 1);
    EXPECT_EQ(SelectedText(), "Historia Ocupacional");
    EXPECT_EQ(ZEG::SGAMODULO.Get(), "SaludOcupacional");
}

TEST_F(TreeWindowEvents, AcceptingAGroupRowDispatchesWithoutLaunching) {
    const int heading = RowOf("Salud Ocupacional");
    ASSERT_TRUE(driver.AcceptRow(*window, kList1, heading));
    EXPECT_EQ(ZEG::SGAMODULO.Get(), "SaludOcupacional") << "the dispatcher ran";
    winrt::control::JoinStartedThreads();
    EXPECT_TRUE(ThreadStarts().empty());
    EXPECT_TRUE(standin::Calls().empty());
    EXPECT_EQ(Control(kList1).selected_row, heading);
    // The fixture leaves ZEG::OCULTAARBOL empty, so a dispatch does not hide the window.
    EXPECT_FALSE(Shown().hidden);
}

TEST_F(TreeWindowEvents, ALaunchWithHideTreeOnHidesTheWindowAndTheHideButtonReportsItsThread) {
    ZEG::OCULTAARBOL.Set("1");
    ASSERT_TRUE(driver.Close(*window));
    // TreeRun holds a single thread, so the first run has to end before Open starts the next one
    // in it.
    run.Join();
    ASSERT_TRUE(Open());
    // The second opening notifies the host again. That one is dropped here, so the next read holds
    // just the hiding.
    winrt::control::TakeNotifications();
    ASSERT_TRUE(driver.Press(*window, kButton7));
    ASSERT_TRUE(driver.AcceptRow(*window, kList1, HistoriaRow()));
    EXPECT_TRUE(Shown().hidden);
    const auto starts = ThreadStarts();
    ASSERT_EQ(starts.size(), 1u);
    const auto hidden = winrt::control::TakeNotifications();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].code, 2);
    // Code 2 reports the hiding, and its parameter is the number of the thread the dispatch
    // started.
    EXPECT_EQ(hidden[0].parameter, starts[0].number);

    // Event 99999 brings the hidden window back, so that Button4 can be pressed and hide it a
    // second time.
    ASSERT_TRUE(PostUserEvent(99999));
    ASSERT_TRUE(driver.Press(*window, kButton4));
    const auto again = winrt::control::TakeNotifications();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].parameter, starts[0].number) << "the last dispatch's thread is kept";
}

TEST_F(TreeWindowEvents, OpeningANodeByItsMarkShowsItsChildren) {
    const int heading = RowOf("Salud Ocupacional");
    // Compares queue positions, not texts, and reads a new snapshot at each call, so the same
    // lambda serves before and after a toggle. The position after the heading's is that of its
    // first child.
    auto shows = [this](int position) {
        const auto rows = Control(kList1).rows;
        return std::any_of(rows.begin(), rows.end(), [position](const winrt::TreeRow& row) {
            return row.position == position;
        });
    };
    ASSERT_FALSE(shows(heading + 1));
    ASSERT_TRUE(driver.ToggleNode(*window, kList1, heading));
    EXPECT_TRUE(shows(heading + 1)) << "its first child";
    ASSERT_TRUE(driver.ToggleNode(*window, kList1, heading));
    EXPECT_FALSE(shows(heading + 1));
}

// ---- The drop-down list ------------------------------------------------------------------

TEST_F(TreeWindowEvents, ChoosingARowShowsItInTheWholeTreeWithoutLaunching) {
    ASSERT_TRUE(driver.Choose(*window, kList2, HistoriaRow()));
    EXPECT_EQ(TreeTexts(), AllTexts());
    EXPECT_EQ(SelectedText(), "Historia Ocupacional");
    EXPECT_EQ(Shown().focus, kList1);
    EXPECT_EQ(LaunchesOf("HOC:BRWEMPF"), 0);
    // Still the value from SetUp, so the choice did not reach the dispatcher.
    EXPECT_EQ(ZEG::SGAMODULO.Get(), "unset");
}

TEST_F(TreeWindowEvents, ChoosingARowWithExactSearchOnLaunchesItOnce) {
    ASSERT_TRUE(driver.ToggleCheck(*window, kLocExact));
    ASSERT_EQ(Control(kLocExact).value, 1);
    ASSERT_TRUE(driver.Choose(*window, kList2, HistoriaRow()));
    // The window must be back at its input before the launches are counted: a thread started after
    // the join in LaunchesOf would be missed.
    ASSERT_TRUE(
        driver.WaitUntil(*window, [](const WindowSnapshot& s) { return s.waiting_for_input; }));
    EXPECT_EQ(LaunchesOf("HOC:BRWEMPF"), 1);
    EXPECT_EQ(SelectedText(), "Historia Ocupacional");
    EXPECT_EQ(Shown().pressed_keys, (std::vector<std::int32_t>{5}));
}

// ---- The buttons ---------------------------------------------------------------------------

TEST_F(TreeWindowEvents, ExpandAndCollapseButtons) {
    // Taken before expanding, as the state that Button8 has to restore exactly.
    const auto collapsed = TreeTexts();
    ASSERT_TRUE(driver.Press(*window, kButton7));
    EXPECT_EQ(TreeTexts(), AllTexts());
    // Excludes closed marks instead of demanding open ones, so a row with neither mark passes. The
    // loop after Button8 does the reverse.
    for (const winrt::TreeRow& row : Control(kList1).rows)
        EXPECT_NE(row.mark, winrt::NodeMark::Closed) << row.text;
    EXPECT_EQ(Control(kList1).selected_row, 1);

    ASSERT_TRUE(driver.Press(*window, kButton8));
    EXPECT_EQ(TreeTexts(), collapsed);
    for (const winrt::TreeRow& row : Control(kList1).rows)
        EXPECT_NE(row.mark, winrt::NodeMark::Open) << row.text;
    EXPECT_EQ(Control(kList1).selected_row, 1);
}

TEST_F(TreeWindowEvents, HideButtonBeforeAnyDispatchReportsNoThread) {
    ASSERT_TRUE(driver.Press(*window, kButton4));
    EXPECT_TRUE(Shown().hidden);
    const auto notifications = winrt::control::TakeNotifications();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].to, winrt::kHostThread);
    EXPECT_EQ(notifications[0].code, 2);
    EXPECT_EQ(notifications[0].parameter, 0);
}

TEST_F(TreeWindowEvents, UserDefinedBrowseStartsOnANewThread) {
    ASSERT_TRUE(driver.Press(*window, kButton1));
    // LaunchesOf comes first because it joins the new thread.
    EXPECT_EQ(LaunchesOf("LOTES:BRWBAT"), 1);
    const auto starts = ThreadStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].requested_stack, 25000u);
    EXPECT_EQ(starts[0].procedure, &siblings::LOTES_BRWBAT);
    EXPECT_NE(starts[0].number, run.Thread());
    // Pressing the hide button shows which thread the window remembers. A launch from the tree is
    // reported by its number, while this browse leaves the parameter at 0.
    ASSERT_TRUE(driver.Press(*window, kButton4));
    EXPECT_EQ(winrt::control::TakeNotifications().at(0).parameter, 0) << "its thread is not kept";
}

TEST_F(TreeWindowEvents, AFailedBrowseStartIsIgnored) {
    // The switch outlives this test; the fixture's SetUp turns it off again before the next one.
    winrt::control::FailThreadStarts(true);
    ASSERT_TRUE(driver.Press(*window, kButton1));
    EXPECT_EQ(LaunchesOf("LOTES:BRWBAT"), 0);
    EXPECT_FALSE(Shown().hidden);
    EXPECT_TRUE(Shown().waiting_for_input);
}

// ---- The host's user events --------------------------------------------------------------

struct UserEventCase {
    // Also becomes the suffix of the test's name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* what;
    bool hidden_before;
    std::int32_t code;
    // Written to GLO::GLO_QVARIA at kPanelSignalOffset. It matters for code 1024 alone, where any
    // value but 0 counts, -1 included.
    std::int32_t panel_signal;
    bool hidden_after;
    int docking_state, docking_positions;
};

class UserEvents : public TreeWindowEvents, public testing::WithParamInterface<UserEventCase> {};

TEST_P(UserEvents, ShowTheWindowAsTheHostAsks) {
    const UserEventCase& c = GetParam();
    // Written after the window has opened with 0 there, so the panel cases pass only if the window
    // reads the signal when the event arrives.
    GLO::GLO_QVARIA.SetInt32(bdcom::kPanelSignalOffset, c.panel_signal);
    if (c.hidden_before) {
        ASSERT_TRUE(driver.Press(*window, kButton4));
    }
    // Both marks are taken after the optional hiding, so they separate what the event causes from
    // what came before.
    const std::size_t looks_before = driver.Looks(*window).size();
    const std::uint64_t raised_before = Shown().raised;
    ASSERT_TRUE(PostUserEvent(c.code));
    const WindowSnapshot shown = Shown();
    EXPECT_EQ(shown.hidden, c.hidden_after);
    EXPECT_EQ(shown.docking_state, c.docking_state);
    EXPECT_EQ(shown.docking_positions, c.docking_positions);
    // For example, panel_shown (1024 with -1) must raise a window that was already on show, while
    // show_shown (99999) must not.
    const bool panel = c.code == 1024 && c.panel_signal != 0;
    // The panel becomes the active window, whether it was hidden or not; a window shown again
    // comes to the front too.
    EXPECT_EQ(shown.raised > raised_before, panel || (c.hidden_before && !c.hidden_after));
    if (panel && c.hidden_before) {
        // A hidden panel first shows docked at the left.
        const auto looks = driver.Looks(*window);
        // This look is passing: the window ends at 16 and 19, so Shown() no longer has it and the
        // recorded looks have to be searched, starting from those published after the event was
        // posted.
        const WindowDriver::Look docked_left{false, 1, 17};
        EXPECT_NE(std::find(looks.begin() + static_cast<std::ptrdiff_t>(looks_before), looks.end(),
                            docked_left),
                  looks.end());
    }
}

// The pairs hold one condition fixed and vary the other. Code 1024 with signal 0 leaves a hidden
// window hidden and a shown one undocked, and code 12345 does nothing even with signal 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserEvents,
    testing::Values(UserEventCase{"show_hidden", true, 99999, 0, false, 0, 0},
                    UserEventCase{"show_shown", false, 99999, 0, false, 0, 0},
                    UserEventCase{"panel_hidden", true, 1024, 7, false, 16, 19},
                    UserEventCase{"panel_shown", false, 1024, -1, false, 16, 19},
                    UserEventCase{"no_signal_hidden", true, 1024, 0, true, 0, 0},
                    UserEventCase{"no_signal_shown", false, 1024, 0, false, 0, 0},
                    UserEventCase{"other_hidden", true, 12345, 7, true, 0, 0}),
    [](const testing::TestParamInfo<UserEventCase>& info) { return info.param.what; });

// ---- The hot keys ----------------------------------------------------------------------------

const std::string kSecurityQuestion =
    "Define Seguridad en KEVO\r\n para el Procedimiento :\r\n ? Kevo:TreeApp";

TEST_F(TreeWindowEvents, AltF11HandsTheWindowToTheSecurityService) {
    ASSERT_TRUE(driver.PressHotKey(*window, 0x047A));
    const auto calls = policy->CallsOf("O_TRAERTF");
    ASSERT_EQ(calls.size(), 1u);
    // The application keeps its trailing blanks, 12 characters in all. The first argument spells
    // the procedure with an underscore, the last with a colon.
    EXPECT_EQ(calls[0].arguments,
              (std::vector<std::string>{"Kevo_TreeApp", "SALUDOC     ", "KEVO", "Kevo:TreeApp"}));
}

struct SecurityDefinitionCase {
    const char* what;
    winrt::Button answer;
    // When false, the policy refuses "ZEG045", the name the access check asks about.
    bool grant;
    bool asks_access;
    bool defines;
    // ZEG::PROCESO after the key. A Yes replaces it even when access is then refused; any other
    // answer leaves the earlier value.
    const char* proceso_after;
};

class SecurityDefinitionKey : public TreeWindowEvents,
                              public testing::WithParamInterface<SecurityDefinitionCase> {};

TEST_P(SecurityDefinitionKey, AsksThenOpensTheDefinitionWhenGranted) {
    const SecurityDefinitionCase& c = GetParam();
    if (!c.grant) {
        policy->Refuse("ZEG045");
    }
    ZEG::CNFOPCION.Set("5.1 Enero");
    // Has to follow the opening, which itself puts the procedure's name into ZEG::PROCESO.
    ZEG::PROCESO.Set("Otro:Proc");
    // Opening the window already called O_VERIFI. Those calls must go, or the check for no access
    // question could not pass.
    policy->ClearCalls();
    driver.ExpectMessage(kSecurityQuestion, c.answer);
    ASSERT_TRUE(driver.PressHotKey(*window, 0x047B));
    EXPECT_EQ(driver.Verify(), "");

    const auto messages = driver.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "KEVO VERSION 5.1 Enero");
    EXPECT_EQ(messages[0].icon, winrt::Icon::Information);
    EXPECT_EQ(messages[0].buttons, winrt::kYes | winrt::kCancel);
    EXPECT_EQ(messages[0].default_button, winrt::kCancel);
    EXPECT_EQ(messages[0].style, 2);

    const auto verifi = policy->CallsOf("O_VERIFI");
    EXPECT_EQ(!verifi.empty(), c.asks_access);
    if (!verifi.empty()) {
        EXPECT_EQ(verifi[0].arguments, (std::vector<std::string>{"ANA", "SALUDOC     ", "ZEG045"}));
    }
    const std::vector<std::string> five{"?Button1", "?loc:find", "?Button7", "?Button4",
                                        "?Button8"};
    EXPECT_EQ(policy->DefinedControls(), c.defines ? five : std::vector<std::string>{});
    // The expected name goes through the same 25-character type as the global, so both sides are
    // compared in the same form.
    EXPECT_EQ(ZEG::PROCESO.Get(), text::FixedText<25>(c.proceso_after).View());
    EXPECT_TRUE(Shown().waiting_for_input);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SecurityDefinitionKey,
    testing::Values(
        SecurityDefinitionCase{"yes_granted", winrt::kYes, true, true, true, "Kevo:TreeApp"},
        SecurityDefinitionCase{"yes_refused", winrt::kYes, false, true, false, "Kevo:TreeApp"},
        SecurityDefinitionCase{"cancel", winrt::kCancel, true, false, false, "Otro:Proc"},
        // An answer the box did not offer counts as Cancel.
        SecurityDefinitionCase{"other", winrt::kNo, true, false, false, "Otro:Proc"}),
    [](const testing::TestParamInfo<SecurityDefinitionCase>& info) { return info.param.what; });

TEST_F(TreeWindowEvents, EventsArrivingWhileTheQuestionIsOpenAreHandledAfterIt) {
    // Held before the key is sent, so the box cannot be answered before the other events are
    // queued.
    driver.HoldMessages(true);
    driver.ExpectMessage(kSecurityQuestion, winrt::kCancel);
    // The second expectation is for the 0x047B sent while the first box is open.
    driver.ExpectMessage(kSecurityQuestion, winrt::kCancel);
    ASSERT_NE(winrt::SendInput(*window, winrt::Input::HotKey(0x047B)), 0u);
    // The later inputs may be sent only once the box is open; otherwise they would not arrive
    // during the question.
    ASSERT_TRUE(driver.WaitUntilAsking());
    winrt::SendInput(*window, winrt::Input::HotKey(0x047A));
    winrt::SendInput(*window, winrt::Input::HotKey(0x047B));
    winrt::control::PostUserEvent(*window, 99999);
    EXPECT_TRUE(policy->CallsOf("O_TRAERTF").empty()) << "the window waits for the answer";
    driver.HoldMessages(false);
    // The second box appears only after the first is answered and the queue moves on, so the test
    // waits for both and then for the window to be idle.
    ASSERT_TRUE(driver.WaitForMessages(2));
    ASSERT_TRUE(
        driver.WaitUntil(*window, [](const WindowSnapshot& s) { return s.waiting_for_input; }));
    EXPECT_EQ(policy->CallsOf("O_TRAERTF").size(), 1u);
    EXPECT_EQ(driver.Verify(), "");
    EXPECT_FALSE(Shown().hidden);
}

// ---- Controls the user cannot reach ------------------------------------------------------

TEST_F(TreeWindowEvents, RestrictedButtonsTakeNoInput) {
    // The restrictions are applied while the window opens, so the answers need a new run. "1D"
    // disables Button1 and "1 " hides Button4.
    ASSERT_TRUE(driver.Close(*window));
    run.Join();
    policy->AnswerProcessControl("Kevo:TreeApp", "1");
    policy->AnswerControlSecurity("Kevo:TreeApp", "?Button1", "1D");
    policy->AnswerControlSecurity("Kevo:TreeApp", "?Button4", "1 ");
    ASSERT_TRUE(Open());
    EXPECT_FALSE(driver.Press(*window, kButton1));
    EXPECT_FALSE(driver.Press(*window, kButton4));
    EXPECT_TRUE(ThreadStarts().empty());
    EXPECT_FALSE(Shown().hidden);
    // SetUp took the first opening's notification, so one may remain from the second. A Button4
    // press that got through would add another.
    EXPECT_TRUE(winrt::control::TakeNotifications().size() <= 1u) << "only the opening";
}

} // namespace
} // namespace kevo::test
