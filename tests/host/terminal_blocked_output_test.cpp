// A terminal that takes no output (a pseudo-terminal nobody reads, a stalled ssh link) holds up
// only the terminal's own thread: a window thread's Publish still returns at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "environment/frontends/terminal/terminal_front_end.h"
#include "tests/host/stdio_pseudo_terminal.h"
#include "tests/host/tree_window_snapshot.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<const winrt::WindowSnapshot> TreeWindow(int version) {
    // Every drawing differs; each is ready, so drawn as it comes.
    auto snapshot = test::TreeWindowSnapshot(1, "Window " + std::to_string(version));
    snapshot->version = static_cast<std::uint64_t>(version);
    snapshot->waiting_for_input = true;
    return snapshot;
}

// Whether seven snapshots and a status line, handed over while the terminal takes no output, were
// taken within the limit; the test's own output is back on its standard output once this returns.
bool PublishedWhileOutputIsBlocked(std::chrono::seconds limit) {
    test::StdioPseudoTerminal pty;
    if (!pty.Open())
        return false;
    terminal::TerminalFrontEnd front_end({});
    if (front_end.Start())
        return false;
    front_end.Publish(TreeWindow(1));
    std::this_thread::sleep_for(200ms); // drawn
    pty.Fill();
    front_end.Publish(TreeWindow(2));
    std::this_thread::sleep_for(200ms); // the terminal's thread is drawing it, and waits to write
    auto published = std::async(std::launch::async, [&] {
        for (int version = 3; version < 10; ++version)
            front_end.Publish(TreeWindow(version));
        front_end.SetStatus("still answering");
    });
    const bool returned = published.wait_for(limit) == std::future_status::ready;
    pty.StartReading(); // lets a waiting Publish finish before the front end stops
    published.wait();
    front_end.Stop();
    return returned;
}

TEST(TerminalBlockedOutput, PublishReturnsWhileTheTerminalThreadWaitsToWrite) {
    setenv("TERM", "xterm", 1);
    EXPECT_TRUE(PublishedWhileOutputIsBlocked(2s)) << "Publish waited for the terminal's output";
}

} // namespace
