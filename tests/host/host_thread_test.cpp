// Thread 1 and the front ends sleep while nothing happens, and end with their session: the host
// with the menu open and idle is hardly ever woken, in the terminal, the script session and the
// desktop window; an end signal or a closed terminal closes every window as quitting does.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/host/tmux_session.h"
#include "tests/support/temp_directory.h"

namespace hosttest {

using testsupport::ReadFile;
using testsupport::TempDirectory;
using testsupport::WriteFile;
using namespace std::chrono_literals;
namespace {

// How long the idle host is watched, and what it may use meanwhile: less than 0.1% of a CPU,
// and fewer than 20 wake-ups in 10 s.
constexpr auto kIdle = 5s;
constexpr double kMostCpuShare = 0.001;
constexpr int kWakesBelow = 20 * 5 / 10;
// What one wake-up of a timer the person sees may cost on top: drawing the text cursor, which
// takes longer under a sanitizer.
constexpr auto kSeenTimerWakeCost = 1ms;

struct TaskCounters {
    std::uint64_t wakes = 0;  // voluntary context switches
    std::uint64_t cpu_ns = 0; // time on a CPU
};

// Per thread of the process, by thread id.
std::map<std::string, TaskCounters> CountersOf(int pid) {
    std::map<std::string, TaskCounters> tasks;
    const std::filesystem::path folder = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(folder, error)) {
        TaskCounters counters;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:"))
                counters.wakes = std::stoull(line.substr(line.find(':') + 1));
        std::ifstream(task.path() / "schedstat") >> counters.cpu_ns;
        tasks[task.path().filename().string()] = counters;
    }
    return tasks;
}

// What the threads that lived through the whole time used of it.
TaskCounters UsedWhileIdle(int pid, std::chrono::seconds idle) {
    const auto before = CountersOf(pid);
    std::this_thread::sleep_for(idle);
    const auto after = CountersOf(pid);
    TaskCounters used;
    for (const auto& [task, was] : before)
        if (const auto now = after.find(task); now != after.end()) {
            used.wakes += now->second.wakes - was.wakes;
            used.cpu_ns += now->second.cpu_ns - was.cpu_ns;
        }
    return used;
}

// Ended: no such process, or one that waits to be reaped (its parent may be gone with the
// terminal).
bool Gone(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto state = line.find(") ");
    return state == std::string::npos || line.compare(state + 2, 1, "Z") == 0;
}

// Waits until the process is gone; how long it took, or nothing after the timeout, when it is
// killed so that it does not outlive the test.
std::optional<std::chrono::milliseconds> EndedWithin(int pid, std::chrono::seconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    while (!Gone(pid)) {
        if (std::chrono::steady_clock::now() - start > timeout) {
            kill(pid, SIGKILL);
            return std::nullopt;
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

struct Session {
    std::string name;
    std::string arguments;   // after kevo-host; DIR is the test's folder
    std::string environment; // before it
    int end_signal = SIGTERM;
    // Wake-ups a second of a timer the person sees: the desktop's blinking text cursor in the
    // search entry, which has the focus.
    int seen_timer_wakes = 0;
};

class HostThreadTest : public ::testing::Test {
  protected:
    // The shell command a tmux session runs: the host, which keeps the shell's process id.
    std::string Command(const Session& session, const std::string& shell_prefix = {}) const {
        const std::string home = (dir_ / "home").string();
        std::string arguments = session.arguments;
        for (auto at = arguments.find("DIR"); at != std::string::npos; at = arguments.find("DIR"))
            arguments.replace(at, 3, dir_.Path().string());
        return "sh -c \"" + shell_prefix + "echo \\$\\$ > " + (dir_ / "pid").string() +
               "; exec env LANG=C.UTF-8 " + session.environment + " HOME=" + home +
               " XDG_DATA_HOME=" + home + "/data XDG_STATE_HOME=" + home +
               "/state XDG_CONFIG_HOME=" + home + "/config " + KEVO_HOST + " --db " +
               (dir_ / "kevo.db").string() + " --log " + Log().string() + " " + arguments + "\"";
    }
    std::filesystem::path Log() const { return dir_ / "host.log"; }

    bool LogShows(const std::string& text) const {
        for (int tries = 0; tries < 200; ++tries) {
            if (ReadFile(Log()).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The host's process id once its menu is open and has been drawn.
    int OpenMenu() const {
        EXPECT_TRUE(LogShows("menu open")) << ReadFile(Log());
        std::this_thread::sleep_for(1s); // the first drawing is done
        return std::stoi(ReadFile(dir_ / "pid"));
    }

    TempDirectory dir_;
};

class IdleSession : public HostThreadTest, public ::testing::WithParamInterface<Session> {};

TEST_P(IdleSession, SleepsWhileIdleAndAnEndSignalClosesEveryWindow) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's own thread wakes the process on a timer";
#endif
    const Session& session = GetParam();
    WriteFile(dir_ / "wait.txt", "wait-launch\n");
    TmuxSession terminal(Command(session), 100, 52);
    const int pid = OpenMenu();
    const TaskCounters used = UsedWhileIdle(pid, kIdle);
    std::printf("%s idle for %llds: %llu wake-ups, %llu ns on a CPU\n", session.name.c_str(),
                static_cast<long long>(kIdle.count()), static_cast<unsigned long long>(used.wakes),
                static_cast<unsigned long long>(used.cpu_ns));
    const auto seen_timer_wakes = session.seen_timer_wakes * kIdle.count();
    EXPECT_LT(used.wakes, kWakesBelow + seen_timer_wakes) << session.name;
    const double idle_ns = std::chrono::duration<double, std::nano>(kIdle).count();
    const double timer_ns =
        std::chrono::duration<double, std::nano>(kSeenTimerWakeCost).count() * seen_timer_wakes;
    EXPECT_LT(static_cast<double>(used.cpu_ns), kMostCpuShare * idle_ns + timer_ns)
        << session.name << ": " << used.cpu_ns << " ns on a CPU";

    kill(pid, session.end_signal);
    EXPECT_TRUE(EndedWithin(pid, 20s)) << session.name << "\n" << terminal.Screen();
    const std::string log = ReadFile(Log());
    const auto said = log.find(session.end_signal == SIGHUP ? "ended by SIGHUP (the terminal or "
                                                              "the session was closed)"
                                                            : "ended by SIGTERM");
    ASSERT_NE(said, std::string::npos) << log;
    EXPECT_NE(log.find("closing every window", said), std::string::npos) << log;
}

std::vector<Session> Sessions() {
    std::vector<Session> sessions = {
        {"terminal", "", "", SIGTERM},
        // The script's wait for a launch that never comes is its idle time.
        {"script", "run-script DIR/wait.txt > DIR/transcript.txt", "", SIGTERM},
    };
#ifdef KEVO_HAS_DESKTOP
    sessions.push_back(
        {"desktop", "--front-end desktop", "DISPLAY=:0 QT_QPA_PLATFORM=offscreen", SIGHUP, 2});
#endif
    return sessions;
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, IdleSession, ::testing::ValuesIn(Sessions()),
                         [](const auto& info) { return info.param.name; });

TEST_F(HostThreadTest, ClosedTerminalEndsTheHostEvenWithHangUpsIgnored) {
    std::optional<TmuxSession> terminal;
    terminal.emplace(Command({"terminal", "", "", SIGHUP}, "trap '' HUP; "), 100, 52);
    const int pid = OpenMenu();
    terminal.reset(); // the terminal is gone: its input ends, and no SIGHUP arrives
    const auto took = EndedWithin(pid, 20s);
    ASSERT_TRUE(took) << ReadFile(Log());
    EXPECT_LT(*took, 1s);
    const std::string log = ReadFile(Log());
    const auto said = log.find("the terminal's input ended: the terminal was closed");
    ASSERT_NE(said, std::string::npos) << log;
    EXPECT_NE(log.find("closing every window", said), std::string::npos) << log;
    EXPECT_EQ(log.find("SIGHUP"), std::string::npos) << log;
}

} // namespace
} // namespace hosttest
