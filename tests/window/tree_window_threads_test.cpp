// Two tree windows open at once, each on its own thread with its own tree and state.
#include <gtest/gtest.h>

#include "tests/window/tree_window_fixture.h"

namespace kevo::test {
namespace {

// Adds a second run to the one the base fixture owns. Both windows are worked through the same
// driver, so each call has to name the window it means.
class TwoTreeWindows : public TreeWindowFixture {
  protected:
    // The second window is closed before its thread is joined, because the thread runs as long as
    // its window does. The check for a closed window covers tests that closed it themselves, as
    // second_window keeps its id afterwards.
    void TearDown() override {
        if (second_window && !driver.IsClosed(*second_window))
            driver.Close(*second_window);
        second.Join();
        TreeWindowFixture::TearDown();
    }

    bool OpenSecond() {
        second.Start(0);
        const winrt::ThreadNumber thread = second.Thread();
        // The first window may already be open and waiting for input, so the thread number is what
        // singles out the second.
        const auto shown = driver.WaitForWindow([thread](const WindowSnapshot& s) {
            return s.thread == thread && s.opened && s.waiting_for_input;
        });
        if (shown)
            second_window = shown->id;
        return shown.has_value();
    }
    // Call this only after OpenSecond has succeeded, since it dereferences second_window. A
    // missing window or control gives a default snapshot, which lets an expectation fail instead
    // of following a null pointer. The result is a copy because found points into the local
    // snapshot.
    winrt::ControlSnapshot SecondControl(int number) const {
        const WindowSnapshot shown = driver.Snapshot(*second_window).value_or(WindowSnapshot{});
        const winrt::ControlSnapshot* found = shown.Control(number);
        return found ? *found : winrt::ControlSnapshot{};
    }

    TreeRun second;
    std::optional<WindowId> second_window;
};

TEST_F(TwoTreeWindows, KeepTheirOwnTreesSelectionsAndSearchText) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(OpenSecond());
    EXPECT_NE(run.Thread(), second.Thread());
    EXPECT_NE(*window, *second_window);
    // Taken before any search or button, this is the row count that collapsing must bring back at
    // the end.
    const std::size_t collapsed = SecondControl(kList1).rows.size();

    // The actions alternate between the windows, and each leaves a trace the other must not show:
    // expanded rows and a checked box in the first, a selection and a search text in the second.
    ASSERT_TRUE(driver.Press(*window, kButton7));
    ASSERT_TRUE(driver.Type(*second_window, kLocFind, "transito"));
    ASSERT_TRUE(driver.ToggleCheck(*window, kLocExact));

    EXPECT_EQ(TreeTexts(), AllTexts()) << "the first window is expanded";
    EXPECT_EQ(Control(kList1).selected_row, 1);
    EXPECT_EQ(Control(kLocFind).text, "");
    EXPECT_EQ(Control(kLocExact).value, 1);
    EXPECT_EQ(SecondControl(kList1).selected_row, 106);
    EXPECT_EQ(SecondControl(kLocFind).text, "Accidentes de Tránsito");
    EXPECT_EQ(SecondControl(kLocExact).value, 0);

    // Each window tells the host it opened; closing one leaves the other running.
    const auto opened = winrt::control::TakeNotifications();
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_TRUE(driver.Close(*window));
    run.Join();
    // Joining the first run before this press shows that the second window still works after the
    // other thread has ended.
    ASSERT_TRUE(driver.Press(*second_window, kButton8));
    EXPECT_EQ(SecondControl(kList1).rows.size(), collapsed);
    EXPECT_EQ(run.Response(), 0);
}

// Both runs are joined in each round before they are started again. The second window closes first
// here, the reverse of the test above.
TEST_F(TwoTreeWindows, OpenAndCloseConcurrently) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(Open());
        ASSERT_TRUE(OpenSecond());
        ASSERT_TRUE(driver.Close(*second_window));
        ASSERT_TRUE(driver.Close(*window));
        run.Join();
        second.Join();
    }
    EXPECT_TRUE(winrt::control::Windows().empty());
}

} // namespace
} // namespace kevo::test
