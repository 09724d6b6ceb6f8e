// A window driven through the headless front end: input reaches the bound variables on the
// window's thread and comes back as the events the window's code handles.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/runtime/headless_test_driver.h"
#include "tests/runtime/loop_window.h"

namespace {

using namespace runtime_test;
using winrt::Event;
using winrt::EventKind;

std::vector<TestRow> SmallTree() {
    return {{"Medicina", 1}, {"Historia", 2}, {"Examenes", 2}, {"Higiene", 1}};
}

void PrepareControls(winrt::Window& window) {
    winrt::DisableControl(window, kOtherButton);
    winrt::RegisterHotKey(window, winrt::kKeyAltF12);
    winrt::ActivateHotKeys(window);
    winrt::RegisterHotKey(window, winrt::kKeyAltF11); // registered, never activated
}

// Hides the window on OK and shows it again on user event 99999.
void HideOnOkShowOnUserEvent(winrt::Window& window, const Event& event) {
    if (event.kind == EventKind::Accepted && event.control == kOkButton)
        winrt::HideWindow(window);
    if (event.kind == EventKind::User && event.code == 99999)
        winrt::ShowWindow(window);
}

std::vector<std::pair<EventKind, int>> KindsAndControls(const std::vector<Event>& events) {
    std::vector<std::pair<EventKind, int>> out;
    for (const Event& event : events)
        out.emplace_back(event.kind,
                         event.kind == EventKind::User || event.kind == EventKind::HotKey
                             ? event.code
                             : event.control);
    return out;
}

class WindowInput : public testing::Test {
  protected:
    void SetUp() override {
        const auto shown = driver.WaitForWindow([this](const winrt::WindowSnapshot& s) {
            return s.thread == window.Thread() && s.opened && s.waiting_for_input;
        });
        ASSERT_TRUE(shown.has_value());
        id = shown->id;
    }
    const winrt::ControlSnapshot& Shown(int control) {
        snapshot = *driver.Snapshot(id);
        return *snapshot.Control(control);
    }
    std::vector<std::pair<EventKind, int>> Events() const {
        return KindsAndControls(window.Events());
    }

    headless::TestDriver driver;
    LoopWindow window{SmallTree(), PrepareControls, HideOnOkShowOnUserEvent};
    winrt::WindowId id = 0;
    winrt::WindowSnapshot snapshot;
};

using Taken = std::vector<std::pair<EventKind, int>>;

TEST_F(WindowInput, TypedTextReachesTheVariableAndIsAcceptedOnlyWhenConfirmed) {
    ASSERT_TRUE(driver.Type(id, kEntry, "consultas", false));
    EXPECT_EQ(Shown(kEntry).text, "consultas");
    EXPECT_TRUE(Events().empty());

    // Cut to the entry's 20 bytes without splitting the "ñ" that would straddle the end.
    ASSERT_TRUE(driver.Type(id, kEntry, "una búsqueda más ñandú", true));
    EXPECT_EQ(Shown(kEntry).text, "una búsqueda más");
    EXPECT_EQ(Events(), (Taken{{EventKind::Accepted, kEntry}}));
}

TEST_F(WindowInput, SelectingAndAcceptingTreeRows) {
    ASSERT_TRUE(driver.Select(id, kTree, 2));
    EXPECT_EQ(Shown(kTree).selected_row, 2);
    ASSERT_TRUE(driver.AcceptRow(id, kTree, 3)); // moves the selection first
    ASSERT_TRUE(driver.AcceptRow(id, kTree, 3));
    EXPECT_EQ(Shown(kTree).selected_row, 3);
    EXPECT_EQ(Events(), (Taken{{EventKind::NewSelection, kTree},
                               {EventKind::NewSelection, kTree},
                               {EventKind::Accepted, kTree},
                               {EventKind::Accepted, kTree}}));
}

TEST_F(WindowInput, NodeMarkClosesAndOpensTheNodeWithoutAnEvent) {
    ASSERT_TRUE(driver.ToggleNode(id, kTree, 1));
    const winrt::ControlSnapshot& closed = Shown(kTree);
    ASSERT_EQ(closed.rows.size(), 2u);
    EXPECT_EQ(closed.rows[0].mark, winrt::NodeMark::Closed);
    EXPECT_EQ(closed.rows[1].position, 4);
    EXPECT_EQ(Shown(kDropList).choices.size(), 4u); // the drop-down list shows every row

    EXPECT_FALSE(driver.ToggleNode(id, kTree, 4));        // a leaf has no mark
    EXPECT_FALSE(driver.ToggleNode(id, kTree, 2));        // a hidden row has none either
    winrt::SendInput(id, winrt::Input::Toggle(kTree, 4)); // and the window ignores it
    ASSERT_TRUE(driver.ToggleNode(id, kTree, 1));
    EXPECT_EQ(Shown(kTree).rows.size(), 4u);
    EXPECT_TRUE(Events().empty());
    ASSERT_TRUE(driver.Close(id));
    window.Join();
    EXPECT_EQ(window.list.Levels(), (std::vector<std::int32_t>{1, 2, 2, 1}));
}

// A row selected inside closed branches (as a search selects it) is brought into view in one
// input: every closed branch above it opens, as the marks would open them outermost first, and a
// closed branch beside it stays closed.
TEST(RevealRow, OpensEveryClosedBranchAboveTheSelectedRowAndNoOther) {
    headless::TestDriver driver;
    LoopWindow window({{"Medicina", 1},
                       {"Historia", 2},
                       {"Examen", 3},
                       {"Higiene", 2},
                       {"Ruido", 3},
                       {"Sistemas", 1}});
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    const winrt::WindowId id = shown->id;
    ASSERT_TRUE(driver.Select(id, kTree, 3));
    for (const int branch : {4, 2, 1})
        ASSERT_TRUE(driver.ToggleNode(id, kTree, branch));
    const std::uint64_t ticket = winrt::SendInput(id, winrt::Input::Reveal(kTree, 3));
    const auto revealed = driver.WaitUntil(id, [ticket](const winrt::WindowSnapshot& s) {
        return s.inputs_taken >= ticket && s.waiting_for_input;
    });
    ASSERT_TRUE(revealed.has_value());
    std::vector<int> positions;
    for (const winrt::TreeRow& row : revealed->Control(kTree)->rows)
        positions.push_back(row.position);
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(revealed->Control(kTree)->selected_row, 3);
    ASSERT_TRUE(driver.Close(id));
    window.Join();
    EXPECT_EQ(KindsAndControls(window.Events()),
              (Taken{{EventKind::NewSelection, kTree}, {EventKind::Close, 0}}));
    EXPECT_EQ(window.list.Levels(), (std::vector<std::int32_t>{1, 2, 3, -2, 3, 1}));
}

// A publication hands on the rows it did not change as the same shared rows.
TEST_F(WindowInput, PublicationsShareTheRowsTheyDidNotChange) {
    const winrt::WindowSnapshot before = *driver.Snapshot(id);
    ASSERT_TRUE(driver.Select(id, kTree, 2));
    const winrt::WindowSnapshot selected = *driver.Snapshot(id);
    ASSERT_GT(selected.version, before.version);
    for (const int list : {kTree, kDropList}) {
        const winrt::ControlSnapshot& was = *before.Control(list);
        const winrt::ControlSnapshot& now = *selected.Control(list);
        EXPECT_NE(now.rows.Generation() + now.choices.Generation(), 0u);
        EXPECT_EQ(now.rows.Generation(), was.rows.Generation());
        EXPECT_EQ(now.rows.begin(), was.rows.begin());
        EXPECT_EQ(now.choices.Generation(), was.choices.Generation());
        EXPECT_EQ(now.choices.begin(), was.choices.begin());
    }

    // Closing a node changes the tree's rows but not the texts the drop-down list shows.
    ASSERT_TRUE(driver.ToggleNode(id, kTree, 1));
    const winrt::WindowSnapshot toggled = *driver.Snapshot(id);
    EXPECT_NE(toggled.Control(kTree)->rows.Generation(),
              selected.Control(kTree)->rows.Generation());
    EXPECT_EQ(toggled.Control(kTree)->rows.size(), 2u);
    EXPECT_EQ(toggled.Control(kDropList)->choices.begin(),
              selected.Control(kDropList)->choices.begin());
}

TEST_F(WindowInput, DropListChoiceAndCheckBoxAreAccepted) {
    ASSERT_TRUE(driver.Choose(id, kDropList, 4));
    ASSERT_TRUE(driver.ToggleCheck(id, kCheckBox));
    EXPECT_EQ(Shown(kDropList).chosen_row, 4);
    EXPECT_EQ(Shown(kCheckBox).value, 1);
    ASSERT_TRUE(driver.ToggleCheck(id, kCheckBox));
    EXPECT_EQ(Shown(kCheckBox).value, 0);
    EXPECT_EQ(Events(), (Taken{{EventKind::Accepted, kDropList},
                               {EventKind::Accepted, kCheckBox},
                               {EventKind::Accepted, kCheckBox}}));
}

TEST_F(WindowInput, InputTheUserCouldNotGiveIsIgnored) {
    EXPECT_FALSE(driver.Press(id, kOtherButton)); // disabled
    EXPECT_FALSE(driver.PressHotKey(id, winrt::kKeyAltF11));
    EXPECT_FALSE(driver.Select(id, kTree, 99));
    // Sent past the driver's checks, the window itself still ignores them.
    winrt::SendInput(id, winrt::Input::Press(kOtherButton));
    winrt::SendInput(id, winrt::Input::HotKey(winrt::kKeyAltF11));
    winrt::SendInput(id, winrt::Input::Select(kTree, 99));
    ASSERT_TRUE(driver.PressHotKey(id, winrt::kKeyAltF12));
    EXPECT_EQ(Events(), (Taken{{EventKind::HotKey, winrt::kKeyAltF12}}));
}

// Input a front end sent from a view in which a row was still shown, taken after its node closed:
// the window ignores it as it ignores any row the user cannot see.
struct HiddenRowCase {
    const char* name;
    winrt::Input input;
};

void PrintTo(const HiddenRowCase& c, std::ostream* out) {
    *out << c.name;
}

class HiddenRowInput : public testing::TestWithParam<HiddenRowCase> {};

TEST_P(HiddenRowInput, IsIgnored) {
    headless::TestDriver driver;
    LoopWindow window({{"Medicina", 1}, {"Historia", 2}, {"Examen", 3}, {"Higiene", 1}});
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(driver.ToggleNode(shown->id, kTree, 1)); // rows 2 and 3 hidden
    winrt::SendInput(shown->id, GetParam().input);
    ASSERT_TRUE(driver.Press(shown->id, kOkButton)); // taken after the input
    EXPECT_EQ(driver.Snapshot(shown->id)->Control(kTree)->selected_row, 0);
    ASSERT_TRUE(driver.Close(shown->id));
    window.Join();
    EXPECT_EQ(KindsAndControls(window.Events()),
              (Taken{{EventKind::Accepted, kOkButton}, {EventKind::Close, 0}}));
    EXPECT_EQ(window.list.Levels(), (std::vector<std::int32_t>{-1, 2, 3, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HiddenRowInput,
    testing::Values(HiddenRowCase{"Select", winrt::Input::Select(kTree, 2)},
                    HiddenRowCase{"Accept", winrt::Input::AcceptRowOf(kTree, 3)},
                    HiddenRowCase{"ToggleHiddenNode", winrt::Input::Toggle(kTree, 2)},
                    HiddenRowCase{"RevealUnselected", winrt::Input::Reveal(kTree, 3)}),
    [](const testing::TestParamInfo<HiddenRowCase>& info) { return info.param.name; });

// Rows selected in both lists, then the source shrinks below them (OK drops all but two rows).
TEST(ListSelection, PastTheEndOfAShrunkSourceIsNone) {
    headless::TestDriver driver;
    std::atomic<LoopWindow*> self{nullptr};
    std::atomic<int> tree_row{-1}, drop_row{-1};
    LoopWindow window({{"uno", 1}, {"dos", 1}, {"tres", 1}, {"cuatro", 1}}, {},
                      [&](winrt::Window& w, const Event& event) {
                          if (event.kind != EventKind::Accepted || event.control != kOkButton)
                              return;
                          self.load()->list.KeepFirst(2);
                          tree_row = winrt::SelectedRow(w, kTree);
                          drop_row = winrt::SelectedRow(w, kDropList);
                          winrt::Display(w);
                      });
    self = &window;
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(driver.Select(shown->id, kTree, 4));
    ASSERT_TRUE(driver.Choose(shown->id, kDropList, 3));
    ASSERT_TRUE(driver.Press(shown->id, kOkButton));
    EXPECT_EQ(tree_row, 0);
    EXPECT_EQ(drop_row, 0);
    const winrt::WindowSnapshot after = *driver.Snapshot(shown->id);
    EXPECT_EQ(after.Control(kTree)->selected_row, 0);
    EXPECT_EQ(after.Control(kDropList)->chosen_row, 0);
}

TEST_F(WindowInput, UserEventsPostedFromOtherThreadsArriveInOrder) {
    ASSERT_TRUE(winrt::control::PostUserEvent(id, 1024));
    winrt::control::RuntimeThread host =
        winrt::control::Run([this] { EXPECT_TRUE(winrt::control::PostUserEvent(id, 99999)); });
    host.Join();
    ASSERT_TRUE(driver.Type(id, kEntry, "x", true)); // behind both in the queue
    EXPECT_EQ(
        Events(),
        (Taken{{EventKind::User, 1024}, {EventKind::User, 99999}, {EventKind::Accepted, kEntry}}));
}

TEST_F(WindowInput, HiddenWindowTakesNoInputButStillItsEvents) {
    ASSERT_TRUE(driver.Press(id, kOkButton));
    EXPECT_TRUE(driver.Snapshot(id)->hidden);
    EXPECT_FALSE(driver.Press(id, kOkButton));
    ASSERT_TRUE(winrt::control::PostUserEvent(id, 99999));
    EXPECT_TRUE(driver.WaitUntil(id, [](const winrt::WindowSnapshot& s) { return !s.hidden; }));
}

TEST_F(WindowInput, CloseEndsTheLoopAndTheWindowIsGone) {
    ASSERT_TRUE(driver.Close(id));
    EXPECT_TRUE(driver.IsClosed(id));
    EXPECT_FALSE(driver.Snapshot(id).has_value()); // nothing of it is kept
    window.Join();
    EXPECT_EQ(Events(), (Taken{{EventKind::Close, 0}}));
    EXPECT_FALSE(winrt::control::PostUserEvent(id, 99999));
    EXPECT_EQ(winrt::SendInput(id, winrt::Input::Press(kOkButton)), 0u);
}

std::vector<TestRow> LongFlatList() {
    std::vector<TestRow> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({"row " + std::to_string(i), 1});
    return rows;
}

// Brings a row to the top the way the search does: list one row high, select, full height again.
void ScrollOnAccept(winrt::Window& window, const Event& event) {
    if (event.kind != EventKind::Accepted)
        return;
    if (event.control == kOkButton) {
        winrt::SetControlHeight(window, kTree, 1);
        winrt::SelectRow(window, kTree, 25);
        winrt::SetControlHeight(window, kTree,
                                winrt::WindowHeight(window) - winrt::ControlY(window, kTree) - 1);
    } else {
        winrt::SelectRow(window, kTree, 3);
    }
    winrt::Display(window);
}

TEST(TreeListScrolling, SelectedRowComesIntoViewAndTheHeightTrickPutsItOnTop) {
    headless::TestDriver driver;
    LoopWindow window(LongFlatList(), {}, ScrollOnAccept);
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->Control(kTree)->page_rows, kTreeHeight / 8);

    ASSERT_TRUE(driver.Press(shown->id, kOkButton));
    const winrt::ControlSnapshot tree = *driver.Snapshot(shown->id)->Control(kTree);
    EXPECT_EQ(tree.selected_row, 25);
    EXPECT_EQ(tree.top_row, 25);
    EXPECT_EQ(tree.height, 120 - 20 - 1);

    ASSERT_TRUE(driver.Type(shown->id, kEntry, "up", true));
    EXPECT_EQ(driver.Snapshot(shown->id)->Control(kTree)->top_row, 3);
}

} // namespace
