// The status line of the host's notices: once it is cleared, no notice still reaches it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "environment/host/host_log.h"
#include "environment/host/notices.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

using namespace std::chrono_literals;

// A session clears its status line before it ends; a notice told on another thread at that
// moment must have finished with the line by then, or it would use the ended session.
TEST(Notices, ClearingTheStatusLineWaitsForANoticeBeingShown) {
    testsupport::TempDirectory dir;
    HostLog log(dir / "host.log");
    Notices notices(log);
    std::atomic<bool> entered = false;
    std::atomic<bool> finished = false;
    notices.SetStatusLine([&](std::string) {
        entered = true;
        std::this_thread::sleep_for(100ms);
        finished = true;
    });
    std::thread teller([&] { notices.Tell(common::Text("closing every window")); });
    while (!entered)
        std::this_thread::yield();
    notices.SetStatusLine(nullptr);
    EXPECT_TRUE(finished);
    teller.join();
}

} // namespace
} // namespace host
