// Notifications: events in the receiving thread's queue, taken in the order they were sent.
#include <gtest/gtest.h>

#include "environment/runtime/runtime_control.h"

namespace {

using namespace std::chrono_literals;
using namespace winrt;

class Notifications : public testing::Test {
  protected:
    // The host thread's queue outlives a single test, so leftovers are removed first; otherwise
    // they would upset the counts and the order checked below.
    void SetUp() override { control::TakeNotifications(); }
};

// Joining the sender first means both notifications have been sent before the first wait. The
// final take proves that nothing was queued twice.
TEST_F(Notifications, ReachThreadOneInOrderWithTheSendersNumber) {
    control::RuntimeThread sender = control::Run([] {
        Notify(kHostThread, 1, 0);
        Notify(kHostThread, 2, 7);
    });
    const ThreadNumber from = sender.Number();
    sender.Join();

    const auto first = control::WaitNotification(1s);
    const auto second = control::WaitNotification(1s);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->from, from);
    EXPECT_EQ(first->to, kHostThread);
    EXPECT_EQ(first->code, 1);
    EXPECT_EQ(first->parameter, 0);
    EXPECT_EQ(second->code, 2);
    EXPECT_EQ(second->parameter, 7);
    EXPECT_TRUE(control::TakeNotifications().empty());
}

TEST_F(Notifications, WaitingForOneThatNeverComesTimesOut) {
    EXPECT_FALSE(control::WaitNotification(20ms).has_value());
}

// A number 1000 above the newest thread's stands for one not given out. The second Notify is the
// control: exactly one in the host's queue shows that sending works and that the dropped one was
// not redirected there.
TEST_F(Notifications, ToAThreadNumberNeverGivenAreDropped) {
    control::RuntimeThread probe = control::Run([] {});
    const ThreadNumber unused = probe.Number() + 1000;
    Notify(unused, 2, 3);
    Notify(kHostThread, 2, 3);
    EXPECT_TRUE(control::TakeNotifications(unused).empty());
    EXPECT_EQ(control::TakeNotifications().size(), 1u);
}

// There is no Join before the wait, so the notification may come before or during it; both must
// succeed.
TEST_F(Notifications, CanBeWaitedForWhileTheyAreSent) {
    control::RuntimeThread sender = control::Run([] { Notify(kHostThread, 1, 42); });
    const auto notification = control::WaitNotification(5s);
    ASSERT_TRUE(notification.has_value());
    EXPECT_EQ(notification->parameter, 42);
}

} // namespace
