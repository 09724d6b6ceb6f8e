// Two windows on two threads: each owns its state, and input reaches only the window it was sent
// to.
#include <gtest/gtest.h>

#include "tests/runtime/headless_test_driver.h"
#include "tests/runtime/loop_window.h"

namespace {

using namespace runtime_test;

TEST(TwoWindows, EachThreadRunsItsOwnWindow) {
    headless::TestDriver driver;
    LoopWindow first({{"uno", 1}});
    LoopWindow second({{"dos", 1}});
    const auto on = [&driver](winrt::ThreadNumber thread) {
        return driver.WaitForWindow([thread](const winrt::WindowSnapshot& s) {
            return s.thread == thread && s.waiting_for_input;
        });
    };
    const auto shown_first = on(first.Thread());
    const auto shown_second = on(second.Thread());
    ASSERT_TRUE(shown_first && shown_second);
    EXPECT_NE(shown_first->id, shown_second->id);
    EXPECT_EQ(winrt::control::WindowOfThread(second.Thread()), shown_second->id);

    ASSERT_TRUE(driver.Type(shown_first->id, kEntry, "primero", true));
    ASSERT_TRUE(driver.Type(shown_second->id, kEntry, "segundo", true));
    EXPECT_EQ(driver.Snapshot(shown_first->id)->Control(kEntry)->text, "primero");
    EXPECT_EQ(driver.Snapshot(shown_second->id)->Control(kEntry)->text, "segundo");

    ASSERT_TRUE(driver.Close(shown_first->id));
    first.Join();
    ASSERT_TRUE(driver.Press(shown_second->id, kOkButton));
    EXPECT_EQ(second.Events().size(), 2u);
    EXPECT_EQ(first.entry, "primero");
}

} // namespace
