// The same actions done with the mouse and the keyboard on the desktop and through the headless
// driver leave the window in the same state and launch the same procedures.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

using kevo::kButton7;
using kevo::kButton8;
using kevo::kList1;
using kevo::kList2;
using kevo::kLocExact;
using kevo::kLocFind;

// Plays one list of steps twice, first through the headless driver and then as Qt input on the
// desktop window, and compares what each step leaves. A step pairs two closures for the same
// action. After each one, StateOf boils the window's snapshot and the recorded launches down to a
// State; the first pass stores these in order and the second is compared with them by index. The
// steps build on each other, so their order matters: the exact check box, for instance, is set
// before the drop-down row that launches because of it.
constexpr std::string_view kSecurityQuestion =
    "Define Seguridad en KEVO\r\n para el Procedimiento :\r\n ? Kevo:TreeApp";

// What a step leaves behind that the person and the procedures can tell.
struct State {
    // A row position as the snapshot numbers it, not an index into rows below.
    int selected = 0;
    std::vector<std::pair<int, winrt::NodeMark>> rows; // the tree's visible rows and marks
    std::string find;
    int exact = 0;
    bool hidden = false;
    std::vector<std::string> launches;
    bool operator==(const State&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in State's namespace. Rows
// are printed as a count: two states that differ only in a row's position or mark print alike.
void PrintTo(const State& s, std::ostream* out) {
    *out << "selected " << s.selected << ", " << s.rows.size() << " rows, find '" << s.find
         << "', exact " << s.exact << (s.hidden ? ", hidden" : "") << ", launches";
    for (const auto& key : s.launches)
        *out << " " << key;
}

State StateOf(const winrt::WindowSnapshot& shown) {
    winrt::control::JoinStartedThreads(); // every launch has reached its procedure
    State state;
    const auto* tree = shown.Control(kList1);
    state.selected = tree->selected_row;
    for (const auto& row : tree->rows)
        state.rows.emplace_back(row.position, row.mark);
    state.find = shown.Control(kLocFind)->text;
    state.exact = shown.Control(kLocExact)->value;
    state.hidden = shown.hidden;
    // The record is not emptied between steps, so each State holds the launches of its whole pass
    // so far, in recorded order. A launch made one step too early or too late therefore shows as a
    // mismatch.
    for (const standin::Call& call : standin::Calls())
        state.launches.push_back(call.key);
    return state;
}

// Searches the drop-down's choices because they also hold rows under closed branches, which the
// tree's rows leave out. Texts repeat in the menu and the first match wins; 0 means that none
// matched.
int PositionOf(const winrt::WindowSnapshot& shown, std::string_view text) {
    for (const auto& row : shown.Control(kList2)->choices)
        if (row.text == text)
            return row.position;
    return 0;
}

class SameActions : public DesktopFixture {
  protected:
    // Through the driver, opens the closed branches that hold the selected row, outermost first:
    // each is the nearest shown row above it.
    bool OpenBranchesAbove() {
        // Relies on rows being in ascending position. With rows 1, 3 and 20 shown and 9 selected,
        // the search stops at 20 and toggles 3; if that reveals 4 and 8, the next round toggles 8,
        // until 9 itself is listed.
        for (;;) {
            // Taken anew in each round, since a toggle changes the rows that are shown.
            const winrt::WindowSnapshot shown = Shown();
            const auto& rows = shown.Control(kList1)->rows;
            const int selected = shown.Control(kList1)->selected_row;
            const auto after = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
                return row.position >= selected;
            });
            if (after != rows.end() && after->position == selected)
                return true;
            // The begin test must come first: it keeps after - 1 inside the list and also covers
            // an empty one. When the selection lies below the last shown row, after is end() and
            // that last row is toggled.
            if (after == rows.begin() || !driver.ToggleNode(*window, kList1, (after - 1)->position))
                return false;
        }
    }

    struct Step {
        const char* what;
        std::function<bool()> headless;
        // Returns void because the ASSERT macros used inside these closures need a function
        // without a result.
        std::function<void()> desktop; // input on the widgets; Act waits for the window
    };

    // The closures look up widgets and row positions only when they run, so the whole list can be
    // built before the first step changes anything. They hold this and must not outlive the
    // fixture.
    std::vector<Step> Steps() {
        return {
            // The desktop opens the branches above a row found inside a closed one.
            {"search typed and confirmed with Enter",
             [this] {
                 return driver.Type(*window, kLocFind, "Consultas", true) && OpenBranchesAbove();
             },
             [this] {
                 auto* entry = ControlOf<QLineEdit>(kLocFind);
                 entry->setFocus();
                 // With the old text selected, the first typed key replaces it instead of adding
                 // to it.
                 entry->selectAll();
                 QTest::keyClicks(entry, "Consultas");
                 // Read after the typing and before Enter, so that only a snapshot newer than the
                 // typed text ends the wait below.
                 const std::uint64_t before = MenuShown().version;
                 QTest::keyClick(entry, Qt::Key_Return);
                 ASSERT_TRUE(QTest::qWaitFor([this, before] {
                     const auto* tree = MenuShown().Control(kList1);
                     return MenuShown().version > before && MenuShown().waiting_for_input &&
                            Menu()
                                ->TreeModel(kList1)
                                ->IndexOfPosition(tree->selected_row)
                                .isValid();
                 }));
             }},
            {"exact check box clicked", [this] { return driver.ToggleCheck(*window, kLocExact); },
             [this] {
                 auto* box = ControlOf<QCheckBox>(kLocExact);
                 QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
             }},
            {"Expandir Todo by Alt+E", [this] { return driver.Press(*window, kButton7); },
             [this] { QTest::keyClick(Menu(), Qt::Key_E, Qt::AltModifier); }},
            {"Contraer Todo clicked", [this] { return driver.Press(*window, kButton8); },
             [this] {
                 auto* button = ControlOf<QPushButton>(kButton8);
                 QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
             }},
            {"a row chosen in the drop-down list (exact: it launches)",
             [this] { return driver.Choose(*window, kList2, PositionOf(Shown(), "Diagnostico")); },
             [this] {
                 auto* drop = ControlOf<QComboBox>(kList2);
                 drop->showPopup();
                 QAbstractItemView* list = drop->view();
                 const QModelIndex row = list->model()->index(drop->findText("Diagnostico"), 0);
                 // The list can be longer than its popup, so the row is scrolled into view before
                 // visualRect gives its place in the viewport, where the click is sent.
                 list->scrollTo(row);
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                   list->visualRect(row).center());
             }},
            {"double-click on an entry that starts a procedure",
             [this] {
                 return driver.AcceptRow(*window, kList1,
                                         PositionOf(Shown(), "Historia Ocupacional"));
             },
             [this] {
                 auto* view = ControlOf<QTreeView>(kList1);
                 const QPoint at =
                     RowRect(PositionOf(MenuShown(), "Historia Ocupacional")).center();
                 DoubleClick(view->viewport(), at);
             }},
            {"Alt+F12 answered Cancel",
             [this] {
                 // The answer has to be registered before the hot key that raises the message.
                 driver.ExpectMessage(std::string(kSecurityQuestion), winrt::kCancel);
                 return driver.PressHotKey(*window, winrt::kKeyAltF12) && driver.Verify().empty();
             },
             [this] {
                 // The offscreen platform leaves the drop-down's closed popup the active window.
                 QApplication::setActiveWindow(&Frame());
                 QTest::keyClick(Menu(), Qt::Key_F12, Qt::AltModifier);
                 QMessageBox* box = nullptr;
                 // The box appears some time after the key press, so this polls for it. The cast
                 // gives null both for no modal widget and for one of another type.
                 ASSERT_TRUE(QTest::qWaitFor([&] {
                     box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     return box != nullptr;
                 }));
                 // The \r\n pairs of kSecurityQuestion reach the box as plain \n.
                 EXPECT_EQ(box->text(), "Define Seguridad en KEVO\n para el Procedimiento :\n ? "
                                        "Kevo:TreeApp");
                 EXPECT_EQ(box->windowTitle(), "KEVO VERSION ");
                 EXPECT_EQ(box->icon(), QMessageBox::Information);
                 EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
                 EXPECT_EQ(box->windowModality(), Qt::WindowModal);
                 EXPECT_NE(box->button(QMessageBox::Yes), nullptr);
                 box->button(QMessageBox::Cancel)->click();
             }},
        };
    }
};

TEST_F(SameActions, LeaveTheSameStateAndLaunchesAsTheHeadlessDriver) {
    std::vector<State> expected;
    ASSERT_TRUE(Open());
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.headless());
        expected.push_back(StateOf(Shown()));
    }
    // The headless run ends completely before the desktop window opens in the same fixture.
    // Clearing the calls last lets the second pass count its launches from none, as the first did.
    ASSERT_TRUE(driver.Close(*window));
    run.Join();
    window.reset();
    standin::ClearCalls();

    ASSERT_TRUE(OpenOnDesktop());
    const auto steps = Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        // A failed action stops the test, since later steps start from its result; a differing
        // state is only reported, and the remaining steps still run.
        ASSERT_TRUE(Act(steps[i].desktop));
        EXPECT_EQ(StateOf(MenuShown()), expected[i]);
    }
    // The drop-down's row and the double-clicked entry each launched once.
    EXPECT_EQ(expected.back().launches.size(), 2u);
}

} // namespace
} // namespace desktoptest
