// The shared waiter for ended programs: every child handed to it is collected, whatever order the
// children end in, and none is left a zombie.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "environment/runtime/child_reaper.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t StartSleep(const char* seconds) {
    char program[] = "/bin/sleep";
    char* arguments[] = {program, const_cast<char*>(seconds), nullptr};
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, program, nullptr, nullptr, arguments, environ), 0);
    return child;
}

// Looks without collecting: a child still running or ended but not collected is still ours.
bool Collected(pid_t child) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == -1 &&
           errno == ECHILD;
}

TEST(ChildReaperTest, EveryChildIsCollectedWhateverOrderTheyEndIn) {
    std::vector<pid_t> children;
    for (const char* seconds : {"0.3", "0.1", "0", "0.2", "0"})
        children.push_back(StartSleep(seconds));
    for (const pid_t child : children)
        winrt::detail::ReapWhenDone(child);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (const pid_t child : children) {
        while (!Collected(child) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(Collected(child)) << "process " << child;
    }
}

// A process forked while a child is watched holds the waiter's descriptor for it as well; once
// the child is collected, the descriptor number freed may be taken by any file, which the waiter
// must leave alone.
TEST(ChildReaperTest, ACollectedChildsDescriptorNumberIsLeftToWhoeverTakesItNext) {
    const pid_t child = StartSleep("0");
    winrt::detail::ReapWhenDone(child);
    const pid_t holder = ::fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        timespec pause{0, 500'000'000};
        ::nanosleep(&pause, nullptr);
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!Collected(child) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(Collected(child));
    const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_NE(file, -1);
    std::this_thread::sleep_for(100ms);
    EXPECT_NE(::fcntl(file, F_GETFD), -1) << "descriptor " << file << " was closed under us";
    ::close(file);
    ::waitpid(holder, nullptr, 0);
}

} // namespace
