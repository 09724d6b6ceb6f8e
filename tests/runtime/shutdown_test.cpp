// Shutdown: a runtime thread ended while its windows are still open or not yet created, a window
// its thread never destroyed, and threads that end before anyone joins them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

#include "environment/runtime/start_log.h"
#include "tests/runtime/headless_test_driver.h"
#include "tests/runtime/loop_window.h"

namespace {

using namespace runtime_test;
using namespace std::chrono_literals;

// Runs work on a plain thread; a hang fails the test and ends the process, since a stuck thread
// cannot be cleaned up and would block every test after it.
void FinishesWithin(std::chrono::seconds limit, std::function<void()> work, const char* what) {
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(limit) == std::future_status::timeout) {
        ADD_FAILURE() << what << " did not finish within " << limit.count() << " s";
        std::fflush(stdout);
        std::_Exit(1);
    }
}

TEST(RuntimeThreadShutdown, EndsAThreadWhoseWindowIsNotCreatedYet) {
    FinishesWithin(
        20s,
        [] {
            for (int round = 0; round < 200; ++round)
                LoopWindow window({{"row", 1}}); // destroyed at once
        },
        "destroying fresh loop windows");
}

// Runs a plain window loop until its window is closed.
void RunLoopWindow() {
    TestList list({{"row", 1}});
    winrt::Binding binding;
    binding.control = kTree;
    binding.list = &list;
    winrt::Window* window = winrt::CreateWindow(TestDefinition(), {&binding, 1});
    winrt::Open(*window);
    while (winrt::NextEvent(*window).kind != winrt::EventKind::Close) {
    }
    winrt::DestroyWindow(window);
}

TEST(RuntimeThreadShutdown, AssigningOverAThreadWithAnOpenWindowEndsIt) {
    FinishesWithin(
        20s,
        [] {
            for (int round = 0; round < 50; ++round) {
                winrt::control::RuntimeThread thread = winrt::control::Run(RunLoopWindow);
                thread = winrt::control::Run(RunLoopWindow);
            }
        },
        "assigning over loop-window threads");
}

// A procedure that returns with its windows still there, one open and one never opened: both end
// with its thread and are freed (the sanitizer builds check the freeing).
TEST(ThreadEnd, ClosesTheWindowsTheThreadLeftOpen) {
    headless::TestDriver driver;
    TestList list({{"row", 1}});
    std::promise<void> finish;
    std::shared_future<void> finished = finish.get_future().share();
    winrt::control::RuntimeThread thread = winrt::control::Run([&list, finished] {
        winrt::Binding binding;
        binding.control = kTree;
        binding.list = &list;
        winrt::Window* window = winrt::CreateWindow(TestDefinition(), {&binding, 1});
        winrt::Open(*window);
        winrt::CreateWindow(TestDefinition(), {&binding, 1});
        finished.wait(); // returns without DestroyWindow
    });
    const auto shown = driver.WaitForWindow(
        [&thread](const winrt::WindowSnapshot& s) { return s.thread == thread.Number(); });
    ASSERT_TRUE(shown.has_value());
    const winrt::ThreadNumber number = thread.Number();
    finish.set_value();
    thread.Join();

    EXPECT_TRUE(driver.WaitForClose(shown->id));
    EXPECT_FALSE(winrt::control::WindowOfThread(number).has_value());
    EXPECT_FALSE(winrt::control::PostUserEvent(shown->id, 99999));
    EXPECT_EQ(winrt::SendInput(shown->id, winrt::Input::Press(kOkButton)), 0u);
}

// A thread that never takes the close of its window cannot be joined: ending it gives up after its
// deadline and ends the process, naming the thread and the window, instead of hanging.
TEST(RuntimeThreadShutdownDeathTest, ThreadThatNeverEndsEndsTheProcessAfterTheDeadline) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TestList list({{"row", 1}});
            std::promise<void> never;
            std::shared_future<void> forever = never.get_future().share();
            winrt::control::RuntimeThread thread = winrt::control::Run([&list, forever] {
                winrt::Binding binding;
                binding.control = kTree;
                binding.list = &list;
                winrt::CreateWindow(TestDefinition(), {&binding, 1});
                forever.wait();
            });
            while (!winrt::control::WindowOfThread(thread.Number()))
                std::this_thread::sleep_for(10ms);
        },
        ::testing::ExitedWithCode(1),
        "cannot end thread [0-9]+ within 10 s: its windows [0-9]+ did not close");
}

void ReturnAtOnce() {}

// Procedures that have returned do not hold their threads until the host's final join: a long
// session starts procedure after procedure.
TEST(StartedThreads, ThatHaveEndedAreNotKeptUntilTheFinalJoin) {
    winrt::control::JoinStartedThreads();
    for (int start = 0; start < 50; ++start)
        ASSERT_NE(winrt::StartThread(ReturnAtOnce, 25000), 0);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::size_t kept = 0;
    do {
        std::this_thread::sleep_for(1ms);
        ASSERT_NE(winrt::StartThread(ReturnAtOnce, 25000), 0);
        kept = winrt::detail::StartLog::Instance().Unjoined();
    } while (kept > 2 && std::chrono::steady_clock::now() < deadline);
    EXPECT_LE(kept, 2u);
    winrt::control::JoinStartedThreads();
    EXPECT_EQ(winrt::detail::StartLog::Instance().Unjoined(), 0u);
}

} // namespace
