// The terminal draws a window first as it is ready (its thread waits for input, or asks a box),
// never what it showed while being set up, and draws nothing before the first window but a box or
// an answer to a key; windows may be set up while curses takes the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "environment/frontends/terminal/terminal_front_end.h"
#include "tests/host/stdio_pseudo_terminal.h"
#include "tests/host/tree_window_snapshot.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kTimeOut = 5s;
constexpr winrt::ThreadNumber kWindowThread = 7;

std::shared_ptr<winrt::WindowSnapshot> Menu(std::string title, bool waiting_for_input) {
    auto snapshot = test::TreeWindowSnapshot(1, std::move(title));
    snapshot->thread = kWindowThread;
    snapshot->waiting_for_input = waiting_for_input;
    return snapshot;
}

// What a scenario saw on a terminal of its own: what was written when it looked, and whether
// what it waited for afterwards came.
struct Seen {
    std::string written;
    bool then_came = false;
};

// Runs the scenario with the front end on a pseudo-terminal; the test's own output is back on its
// standard output once this returns, so that a failure can be read.
Seen RunOnTerminal(
    const std::function<Seen(test::StdioPseudoTerminal&, terminal::TerminalFrontEnd&)>& scenario) {
    setenv("TERM", "xterm", 1);
    test::StdioPseudoTerminal pty;
    if (!pty.Open())
        return {"no pseudo-terminal can be opened here"};
    terminal::TerminalFrontEnd front_end({});
    if (const auto failure = front_end.Start())
        return {*failure};
    Seen seen = scenario(pty, front_end);
    front_end.Stop();
    return seen;
}

bool Holds(const std::string& written, std::string_view text) {
    return written.find(text) != std::string::npos;
}

TEST(TerminalFirstScreen, IsTheWindowAsItsThreadWaitsForInput) {
    const Seen seen = RunOnTerminal([](auto& pty, auto& front_end) {
        front_end.Publish(Menu("Opened empty", false));
        front_end.Publish(Menu("Filled", false));
        front_end.Publish(Menu("Ready", true));
        return Seen{pty.WaitFor("Ready", kTimeOut) ? pty.Written() : ""};
    });
    EXPECT_TRUE(Holds(seen.written, "Ready")) << seen.written;
    EXPECT_FALSE(Holds(seen.written, "Opened empty")) << seen.written;
    EXPECT_FALSE(Holds(seen.written, "Filled")) << seen.written;
    EXPECT_FALSE(Holds(seen.written, "No window is shown")) << seen.written;
}

TEST(TerminalFirstScreen, AKeyIsAnsweredWithoutTheWindowBeingSetUp) {
    const Seen seen = RunOnTerminal([](auto& pty, auto& front_end) {
        front_end.Publish(Menu("Being set up", false));
        pty.Type("?"); // the keys' box, over a screen without a window
        Seen seen{pty.WaitFor("Keys", kTimeOut) ? pty.Written() : ""};
        front_end.Publish(Menu("Ready", true));
        seen.then_came = pty.WaitFor("Ready", kTimeOut);
        return seen;
    });
    EXPECT_TRUE(Holds(seen.written, "Keys")) << seen.written;
    EXPECT_TRUE(Holds(seen.written, "No window is shown")) << seen.written;
    EXPECT_FALSE(Holds(seen.written, "Being set up")) << seen.written;
    EXPECT_TRUE(seen.then_came) << "the window was not drawn once ready";
}

TEST(TerminalFirstScreen, ABoxItsThreadAsksShowsTheWindowBehindIt) {
    const Seen seen = RunOnTerminal([](auto& pty, auto& front_end) {
        front_end.Publish(Menu("Asking", false));
        winrt::MessageBoxRequest question;
        question.text = "Go on?";
        question.thread = kWindowThread;
        auto answer =
            std::async(std::launch::async, [&] { return front_end.AskMessage(question); });
        Seen seen{pty.WaitFor("Go on?", kTimeOut) ? pty.Written() : ""};
        pty.Type("\r");
        seen.then_came =
            answer.wait_for(kTimeOut) == std::future_status::ready && answer.get() == winrt::kOk;
        return seen;
    });
    EXPECT_TRUE(Holds(seen.written, "Go on?")) << seen.written;
    EXPECT_TRUE(Holds(seen.written, "Asking")) << seen.written;
    EXPECT_TRUE(seen.then_came) << "the box was not answered OK by Enter";
}

// A box asked while curses takes the terminal waits for it, and is cancelled when the terminal
// cannot be taken, which is said.
TEST(TerminalFirstScreen, ABoxAskedWhileAnUnknownTerminalIsTakenIsCancelled) {
    std::optional<std::string> failure;
    std::optional<winrt::Button> answer;
    {
        setenv("TERM", "no-such-terminal", 1);
        test::StdioPseudoTerminal pty;
        ASSERT_TRUE(pty.Open());
        terminal::TerminalFrontEnd front_end({});
        front_end.StartTaking();
        winrt::MessageBoxRequest question;
        question.text = "Go on?";
        auto asked = std::async(std::launch::async, [&] { return front_end.AskMessage(question); });
        failure = front_end.Taken();
        if (asked.wait_for(kTimeOut) == std::future_status::ready)
            answer = asked.get();
        setenv("TERM", "xterm", 1);
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("unknown terminal type no-such-terminal"), std::string::npos)
        << *failure;
    EXPECT_EQ(answer, winrt::kCancel) << "the box still waits, or was not cancelled";
}

} // namespace
