// The window manager's own results and state, seen through a manager that records what each
// event's handling returned: what the framework is told, and what Init leaves in the window's
// state.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>

#include "module/module_objects.h"
#include "tests/window/tree_window_fixture.h"
#include "window/queue_list_source.h"
#include "window/tree_app_window.h"
#include "window/window_bindings.h"

namespace kevo::test {
namespace {

// Records the result of every event; may empty the queue once the window is set up.
class RecordingWindow : public TreeAppWindow {
  public:
    // State and results are held by reference and belong to the fixture, which must outlive the
    // manager.
    RecordingWindow(TreeAppState& state, ToolbarClass& toolbar, bool empty_queue,
                    std::vector<std::uint8_t>& results)
        : TreeAppWindow(state, toolbar, {ModuleErrors, ModuleTranslator()}), state_(state),
          empty_queue_(empty_queue), results_(results) {}

    // The base class sets the window up first, as the queue can be emptied only after it has been
    // filled. A level other than 0 is passed on with the state untouched.
    std::uint8_t Init() override {
        const std::uint8_t level = TreeAppWindow::Init();
        if (empty_queue_ && level == 0) {
            state_.QPRC.Free();
            // With the queue empty no row can stay selected, so the selection goes to 0 before the
            // window is displayed again.
            winrt::SelectRow(*state_.window, kList1, 0);
            winrt::Display(*state_.window);
        }
        results_.push_back(level);
        return level;
    }
    // Results are appended after the base class has handled the event, so their order is that in
    // which the events were finished, behind the level that Init put first.
    std::uint8_t TakeEvent() override {
        results_.push_back(TreeAppWindow::TakeEvent());
        return results_.back();
    }

  private:
    TreeAppState& state_;
    bool empty_queue_;
    std::vector<std::uint8_t>& results_;
};

class TreeAppWindowResults : public TreeWindowFixture {
  protected:
    // The manager's thread works on this object's state and results, so it must have ended before
    // they are destroyed. After a test that called Finish the thread has been joined already and
    // this is a second Join.
    void TearDown() override {
        TreeWindowFixture::TearDown();
        manager_thread_.Join();
    }

    // Runs the recording manager on a thread of its own, as Kevo:TreeApp runs its manager.
    void Launch(bool empty_queue) {
        // The row source, the bindings, the toolbar and the manager are locals of the thread and
        // last until the window is destroyed. The pointer for Post is cleared before the window
        // goes, and the function ends only after DestroyWindow, so a joined thread means the
        // window is gone.
        manager_thread_ = winrt::control::Run([this, empty_queue] {
            QueueListSource rows(state.QPRC);
            const auto bindings = TreeWindowBindings(state, rows);
            state.window = winrt::CreateWindow(TreeWindowDefinition(), bindings);
            live_window_ = state.window;
            ToolbarClass toolbar;
            RecordingWindow manager(state, toolbar, empty_queue, results);
            manager.Run();
            live_window_ = nullptr;
            winrt::DestroyWindow(state.window);
        });
    }
    // Launches the manager and waits until its window is set up.
    bool Start(bool empty_queue = false) {
        // Windows of other threads are passed over by the thread number. Waiting for input as well
        // as being opened means Init has finished, so a test's first action meets a window that is
        // ready. Without such a window the result is false and the id stays unset.
        Launch(empty_queue);
        const winrt::ThreadNumber thread = manager_thread_.Number();
        const auto shown = driver.WaitForWindow([thread](const WindowSnapshot& s) {
            return s.thread == thread && s.opened && s.waiting_for_input;
        });
        if (shown)
            window = shown->id;
        return shown.has_value();
    }
    void WaitForEnd() { manager_thread_.Join(); }
    // Closes the window and waits for the manager to end; results and state are then readable.
    void Finish() {
        // The id is there only after a successful Start. Joining the thread is what makes it right
        // to read state and results without a lock.
        driver.Close(*window);
        WaitForEnd();
    }
    // Queues an event for the window as the runtime or the module itself would.
    void Post(winrt::Event event) { winrt::PostEvent(*live_window_.load(), event); }

    // Shared with the manager's thread: tests read it after Finish or WaitForEnd, not while the
    // window is running.
    TreeAppState state;
    std::vector<std::uint8_t> results; // Init's level, then one per event

  private:
    winrt::control::RuntimeThread manager_thread_;
    // Atomic because the manager's thread sets and clears it while the test's thread reads it in
    // Post.
    std::atomic<winrt::Window*> live_window_ = nullptr;
};

TEST_F(TreeAppWindowResults, AcceptingTheTreeWithNoLoadableRowEndsTheEvent) {
    // A value the test can recognise, so that any dispatch that wrote the global would be seen at
    // the end.
    ZEG::SGAMODULO.Set("unset");
    ASSERT_TRUE(Start(/*empty_queue=*/true));
    Post({winrt::EventKind::Accepted, kList1, 0});
    // The expected question and its answer are registered before the typing, because handling the
    // typed text is what raises the question.
    driver.ExpectMessage("'x' not found.\r\n\r\nContinue search from beginning?", winrt::kNo);
    ASSERT_TRUE(driver.Type(*window, kLocFind, "x")); // an empty queue asks at once
    Finish();
    // In order: Init, the accepted event, the typed search and the close. The 5 belongs to the
    // event posted first.
    EXPECT_EQ(results, (std::vector<std::uint8_t>{0, 5, 0, 0}));
    EXPECT_EQ(ZEG::SGAMODULO.Get(), "unset") << "nothing was dispatched";
    EXPECT_EQ(state.QPRC.Count(), 0);
}

// One key press with the answer to its question, whether the right is granted, and the result the
// event must give.
struct HotKeyCase {
    const char* what;
    std::int32_t key;
    winrt::Button answer; // kOk: no question expected
    bool grant;
    std::uint8_t result;
};

class HotKeyResults : public TreeAppWindowResults,
                      public testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyResults, TellTheFrameworkWhetherTheEventIsDone) {
    const HotKeyCase& c = GetParam();
    // The refusal is set before the window starts, so it is in force whenever the key's handling
    // asks for the right.
    if (!c.grant) {
        policy->Refuse("ZEG045");
    }
    if (c.answer != winrt::kOk) {
        driver.ExpectMessage(
            "Define Seguridad en KEVO\r\n para el Procedimiento :\r\n ? Kevo:TreeApp", c.answer);
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(driver.PressHotKey(*window, c.key));
    Finish();
    // The size is asserted first because the next line reads the second result.
    ASSERT_EQ(results.size(), 3u) << "Init, the key, the close";
    EXPECT_EQ(results[1], c.result);
}

// The event gives 0 when the action goes through and 5 when it is given up, be it by a refused
// right after Yes or by Cancel.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyResults,
    testing::Values(HotKeyCase{"alt_f11", winrt::kKeyAltF11, winrt::kOk, true, 0},
                    HotKeyCase{"yes_granted", winrt::kKeyAltF12, winrt::kYes, true, 0},
                    HotKeyCase{"yes_refused", winrt::kKeyAltF12, winrt::kYes, false, 5},
                    HotKeyCase{"cancel", winrt::kKeyAltF12, winrt::kCancel, true, 5}),
    [](const testing::TestParamInfo<HotKeyCase>& info) { return info.param.what; });

// Launch is used in place of Start because no window gets as far as waiting for input here. Init's
// 3 is the sole result, so no event was handled. The caller's key is held all the same, which
// shows that it is taken before the refusal.
TEST_F(TreeAppWindowResults, RefusedInitReturns3AndLeavesTheQueuesEmpty) {
    policy->Refuse("Kevo:TreeApp");
    ZEG::PROCESO.Set("hoc:brwempf");
    Launch(false);
    WaitForEnd();
    EXPECT_EQ(results, (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(state.QPRC.Count(), 0);
    EXPECT_EQ(state.ZEGQUEUECTL.Count(), 0);
    EXPECT_EQ(state.loc.CallerProcess, "hoc:brwempf");
}

// ---- What Init leaves in the window's state ----------------------------------------------

struct RightsCase {
    std::uint8_t adi, mod, bor, veronly;
    std::uint8_t sum;
};

class RightsSum : public TreeAppWindowResults, public testing::WithParamInterface<RightsCase> {};

TEST_P(RightsSum, IsHeldInOneByte) {
    const RightsCase& c = GetParam();
    ZEG::A_ADI.Set(c.adi);
    ZEG::A_MOD.Set(c.mod);
    ZEG::A_BOR.Set(c.bor);
    ZEG::A_VERONLY.Set(c.veronly);
    ASSERT_TRUE(Start());
    Finish();
    EXPECT_EQ(state.loc.RightsSum, c.sum);
}

// The flags are added by value, not counted: a single 2 gives 2. The sum wraps at 256, so four
// times 64 gives 0, the same as no rights at all, and 255 + 2 gives 1.
INSTANTIATE_TEST_SUITE_P(Flags, RightsSum,
                         testing::Values(RightsCase{0, 0, 0, 0, 0}, RightsCase{1, 0, 0, 0, 1},
                                         RightsCase{0, 0, 0, 2, 2}, RightsCase{1, 1, 1, 1, 4},
                                         RightsCase{64, 64, 64, 64, 0},
                                         RightsCase{255, 2, 0, 0, 1}));

// The setting "1X" is cut to its first character. The 7 set here is the third of the five launch
// parameters, where the test below, which leaves it alone, has 1.
TEST_F(TreeAppWindowResults, InitTakesTheCallersKeyTheSettingsAndTheLaunchParameters) {
    ZEG::PROCESO.Set("Otro:Proceso");
    ZEG::OCULTAARBOL.Set("1X");
    ZEG::PASO.Set("7");
    ASSERT_TRUE(Start());
    Finish();
    EXPECT_EQ(state.loc.CallerProcess, "Otro:Proceso");
    EXPECT_EQ(state.loc.HideTree, "1");
    EXPECT_EQ(state.loc.LaunchParameters, "ANA,clave,7,G7,EMPRESA");
    EXPECT_EQ(state.ZEGQUEUECTL.Count(), 5);
    EXPECT_EQ(state.QPRC.Count(), 0) << "Kill empties the queue";
}

// The parameters are told apart by their place, so an empty one must keep its comma: the second
// and fourth are empty and the 1 is still third.
TEST_F(TreeAppWindowResults, EmptyGlobalsLeaveTheirCommasSideBySide) {
    GLO::PASSWORD.Set("");
    GLO::GRUPO.Set("");
    ASSERT_TRUE(Start());
    Finish();
    EXPECT_EQ(state.loc.LaunchParameters, "ANA,,1,,EMPRESA");
}

// Run (number, request) passes the request on while the user holds a right, else request 6.
struct UpdateRunCase {
    std::uint8_t rights_sum;
    std::uint8_t requested;
    std::uint8_t passed;
};

class UpdateRun : public testing::TestWithParam<UpdateRunCase> {};

// No window is created and no event loop runs. The manager is called directly with a number and a
// request, and what it passed on is read back from LastUpdateRun.
TEST_P(UpdateRun, PassesTheRequestOnlyWithARight) {
    const UpdateRunCase& c = GetParam();
    TreeAppState state;
    state.loc.RightsSum = c.rights_sum;
    ToolbarClass toolbar;
    TreeAppWindow manager(state, toolbar, {ModuleErrors, ModuleTranslator()});
    EXPECT_EQ(manager.Run(12, c.requested), 0);
    ASSERT_TRUE(manager.LastUpdateRun().has_value());
    EXPECT_EQ(manager.LastUpdateRun()->number, 12);
    EXPECT_EQ(manager.LastUpdateRun()->request, c.passed);
}

// With a sum of 0 the request 2 becomes 6, and 6 stays 6. With any of the sums 1, 4 and 255 the
// request goes through unchanged.
INSTANTIATE_TEST_SUITE_P(RightsSums, UpdateRun,
                         testing::Values(UpdateRunCase{0, 2, 6}, UpdateRunCase{0, 6, 6},
                                         UpdateRunCase{1, 2, 2}, UpdateRunCase{4, 3, 3},
                                         UpdateRunCase{255, 1, 1}));

// ---- The current row, the accepted row and the entry buffer after an event ---------------

struct CurrentRowCase {
    const char* what;
    // Acts on the window, whose tree is expanded and has row 1 selected.
    bool (*act)(WindowDriver& driver, WindowId window);
    int position;     // loc:Position afterwards
    int accepted_row; // loc:AcceptedRow afterwards
    int entry_row;    // the row the entry buffer holds
    int find_row;     // the row whose text loc:find holds
};

// GoogleTest would otherwise print the struct as raw bytes, function pointer included.
void PrintTo(const CurrentRowCase& c, std::ostream* os) {
    *os << c.what;
}

class CurrentRow : public TreeAppWindowResults,
                   public testing::WithParamInterface<CurrentRowCase> {};

TEST_P(CurrentRow, FollowsTheEvent) {
    const CurrentRowCase& c = GetParam();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(driver.Press(*window, kButton7));
    // The texts are read with the tree expanded and before the action. Rows count from 1, so row 7
    // is found at index 6.
    const std::vector<std::string> texts = AllTexts();
    ASSERT_GE(texts.size(), 141u);
    ASSERT_TRUE(c.act(driver, *window));
    // The action must be fully handled before the window is closed, and waiting for input again is
    // the sign of it.
    ASSERT_TRUE(
        driver.WaitUntil(*window, [](const WindowSnapshot& s) { return s.waiting_for_input; }));
    Finish();
    EXPECT_EQ(state.loc.Position, c.position);
    EXPECT_EQ(state.loc.AcceptedRow, c.accepted_row);
    EXPECT_EQ(state.Entry.TEXTO.Trimmed(), texts.at(static_cast<std::size_t>(c.entry_row) - 1));
    EXPECT_EQ(state.loc.find.Trimmed(), texts.at(static_cast<std::size_t>(c.find_row) - 1));
}

// The four numbers may differ. Expanding or collapsing puts position and entry buffer back to row
// 1, while loc:find keeps the text of row 7 selected before. A drop-down choice loads row 7 into
// the entry buffer, but position and loc:find stay at 9. Accepting is the one case that sets
// AcceptedRow.
INSTANTIATE_TEST_SUITE_P(
    Events, CurrentRow,
    testing::Values(
        CurrentRowCase{"select", [](WindowDriver& d, WindowId w) { return d.Select(w, kList1, 7); },
                       7, 0, 7, 7},
        CurrentRowCase{"accept",
                       [](WindowDriver& d, WindowId w) { return d.AcceptRow(w, kList1, 7); }, 7, 7,
                       7, 7},
        CurrentRowCase{"expand_all",
                       [](WindowDriver& d, WindowId w) {
                           // If the selection fails the button is not pressed, and the false
                           // result stops the test at its assertion on act.
                           return d.Select(w, kList1, 7) && d.Press(w, kButton7);
                       },
                       1, 0, 1, 7},
        CurrentRowCase{"collapse_all",
                       [](WindowDriver& d, WindowId w) {
                           return d.Select(w, kList1, 7) && d.Press(w, kButton8);
                       },
                       1, 0, 1, 7},
        CurrentRowCase{
            "search_found",
            [](WindowDriver& d, WindowId w) { return d.Type(w, kLocFind, "historia ocupacional"); },
            7, 0, 7, 7},
        CurrentRowCase{"drop_down_choice",
                       [](WindowDriver& d, WindowId w) {
                           // Different rows are used for the list and the drop-down, so that the
                           // test can tell which of them each value follows.
                           return d.Select(w, kList1, 9) && d.Choose(w, kList2, 7);
                       },
                       9, 0, 7, 9}),
    [](const testing::TestParamInfo<CurrentRowCase>& info) { return info.param.what; });

// The search reads entry after entry into the buffer and the last one read stays there. Answering
// No ends it without a second pass, so the selection remains on row 1 and loc:find keeps the typed
// text.
TEST_F(TreeAppWindowResults, ASearchWithoutAMatchLeavesTheLastRowInTheEntryBuffer) {
    ASSERT_TRUE(Start());
    const std::vector<std::string> texts = AllTexts();
    ASSERT_FALSE(texts.empty());
    driver.ExpectMessage("'zzz' not found.\r\n\r\nContinue search from beginning?", winrt::kNo);
    ASSERT_TRUE(driver.Type(*window, kLocFind, "zzz"));
    Finish();
    EXPECT_EQ(state.Entry.TEXTO.Trimmed(), texts.back());
    EXPECT_EQ(state.loc.Position, 1) << "the selection did not change";
    EXPECT_EQ(state.loc.find.Trimmed(), "zzz");
}

} // namespace
} // namespace kevo::test
