// The dispatch of an accepted row: the route, the key test and the globals for the last key of
// each table; and the time from accepting a row to the started procedure running, beside
// pthread_create with the procedures' stack until its thread runs, and to the executable's
// process existing, beside posix_spawn of the same program. Targets: at most 1.5 and 1.2 times
// the anchors.
//
// The order of figure and anchor now alternates from one iteration to the next
// (bench/support/anchored.h). While the figure always came right after its anchor, each figure's
// thread followed an anchor whose thread had run on the launching CPU, and each anchor's followed
// a procedure's thread that had just left another CPU idle and quick to wake: on a quiet machine
// (load average 1-2, three runs each) accept -> running was 2.32-2.47 in that order and 0.92-1.06
// with the order alternated (33-49 us against 36-47). Accept -> process went the other way,
// 0.89-0.98 in the fixed order, where the anchor paid for the exit and collection of the figure's
// child just before it; now the figure, untimed, waits for its child to be gone as the anchor waits
// for its own, and the anchor spawns the stand-in program the row runs (/bin/true
// before): 1.22-1.26 (457-592 us against 369-503) in three runs.
//
// Accept -> process, alternating runs of the runtime before and after the change below (300
// launches each): 1.22-1.28 before (figure 417-727 us against 333-572) and 1.13-1.20 after
// (429-592 against 373-523) in eleven rounds at load 3.5-5.4, 1.25-1.29 and 1.15-1.21 in three
// more at load 2-4, where accept -> running stayed 0.99-1.13 on both. Timestamps inside the launch
// put its posix_spawn at the anchor's time (361-420 us against 362-435) and 100-110 us in the
// project's steps, each some ten times its cost in a loop of its own: the dispatch up to
// RunProgram 16-20 us, the lookup's stat and access 30-40 (3 in a loop), the spawn's settings and
// the copied launch environment 22-26 (the copies 2.5), the collector's pidfd_open and epoll_ctl
// 26-30 (9 in a loop that also removes and closes), the record 3. A 300 us busy wait before each
// launch left them as they were, so it is not a CPU waking slowly; a scheduler trace put the vfork
// child on the launching CPU (98 %), moved at exec to another in a fifth of the launches, and the
// launcher woken on its own CPU, alike for figure and anchor. The steps seem to run on caches that
// the spawns before them left cold, so what helped was doing less:
// - a program in the host's directory is spawned without looking at the file first, since a spawn
//   that succeeds proves it runnable; the lookup runs only when that spawn fails (a program found
//   on PATH alone pays one failed spawn more): 15-20 us;
// - the launch environment hands on the entries of `environ` instead of copies, the spawn settings
//   are built once, the arguments are not copied, and the executable's name is joined to its
//   directory as a string instead of through two paths: 15-20 us more. The environment alone was
//   within the noise (1.19-1.26 against 1.20-1.26).
// Left (timestamps, load 3): the dispatch 15-20 us (the branch globals, the session-language check,
// the command line), the directory and the arguments 7-11, the environment 3-4, the collector
// 23-34, the record 4-6. The collector's two calls are the largest part; handing the child to the
// waiter instead would wake it at every launch, as the thread per child did (not tried).
// After landing, at load 0.5-1, the figure gave 1.18-1.22 in nine runs: on a quiet machine the
// target is met only just, or missed by 0.02. BM_AcceptToProcessExistingFloor, beside the same
// anchor, spawns as the runtime does (its spawn settings, the row's parameter text and the launch
// environment) and hands the child to the runtime's waiter, without the dispatch or the record:
// 1.05-1.13 where the figure gave 1.14-1.22 in the same eight runs (load 1.4-1.8). What stands
// above the floor is the dispatch's own steps and the runtime's lookup of its directory and its
// record, 25-35 us with cold caches.
//
// What follows was measured with the figure always first.
//
// Accept -> running follows the machine's load more than the code: one build gave 2.12-2.25
// (49-55 us against 23-24) at load 11 and a median of 1.13 (0.60-1.27; 34 us against 28) over
// 109 runs at load 31-42, earlier 2.17-2.38 (50-64 us against 23-29) at load 7-14. Timestamps
// inside the start put the dispatch up to pthread_create at 1.8-3.1 us, the call of
// pthread_create at 26-36 us (the anchor's 20-26), the launching thread back in its wait under
// 0.6 us after it, and the stand-in procedure at its hook 4-10 us after its thread began. The
// remainder at load 7-14, 22-25 us (median) from pthread_create's return to the thread's first
// instruction against the anchor's 4, is the kernel's choice of CPU: 98.5 % of the procedures'
// threads ran on another CPU than the launching thread, an idle one that had to be woken, while
// 90-96 % of the anchor's ran on the launching one. At load 31-42 both mostly start elsewhere (7
// and 9 %) and the gap closes.
//
// The kernel places the thread inside pthread_create, so nothing the launcher does after the call
// moves it; both set only the stack size, and the numbering lock held around the call is never
// contended here. What moves it is the load and where the thread before it started: in a bare loop
// of pthread_create and wait (load 14), a thread started on the launching CPU was followed by one
// started elsewhere 316 times in 334, and a 1 ms sleep between starts put 92 % on the launching
// CPU, a 100 us one 3 %. Here each figure follows an anchor's start: the anchor alternated with
// itself took 31-46 us, ratios 0.66-1.43 of one run to the next, and a bare StartThread against
// it 1.17-1.85. The runtime's own part of a start (the numbering lock, the stack size, the record,
// the join of ended threads) is under 1 us; what remains would go only with threads started ahead,
// which would end "a new thread per procedure". Keeping the anchor's threads unjoined until the
// end, as ended procedures' threads are, did not explain it either: such starts took 22 us against
// 85 for the joined ones in the same run.
//
// Tried and not kept (runs alternating with the unchanged build, 109 each, load 31-42):
// - Starting the thread on the launching CPU: the launcher narrowed its CPU mask to its current
//   CPU around pthread_create, the new thread took back the launcher's mask as its first act. All
//   the figure's threads then started there, the affinity calls cost 7 us, and the ratio's median
//   was 1.05 (0.81-1.40; 26 us). But the kernel did not let such a thread preempt its launcher (a
//   bare pthread loop, load 38): with 20 us of work after the create it ran after 50 us instead of
//   22, with 1 ms after 1028 us instead of 47, and the host hands an audit row to its writer and
//   redraws after every start. Yielding after the create started it in 21-25 us, but then the
//   launcher waited for as long as the procedure ran (1133 us against 111 for a 1 ms procedure).
// - Joining ended threads before the create instead of after it, the only part of a launch's
//   remaining work that does not need the new thread's number: median 1.12 (35 us), unchanged.
//
// Accept -> process was 1.33-1.46: each launch started a thread to collect the program's exit
// status, 80-100 us of the figure (1.21-1.30 with no collection at all). One waiter, started once,
// now collects every child through an epoll set of process descriptors, which a launch adds to
// without waking anyone: 1.04-1.33, median 1.27 of eleven runs (load 5-9). Of the rest, the anchor
// spawning the stand-in executable instead of /bin/true took 80-120 us more (runs minutes apart).
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/support/anchored.h"
#include "dispatch/dispatcher.h"
#include "environment/runtime/child_reaper.h"
#include "environment/runtime/launch_environment.h"
#include "environment/runtime/program_runs.h"
#include "environment/runtime/runtime_control.h"
#include "environment/runtime/spawn_settings.h"
#include "environment/siblings/call_log.h"
#include "state/tree_app_state.h"

extern char** environ;

namespace {

using bench::Clock;

struct LastKey {
    std::string_view branch;
    std::string_view key;
};

// The last key of each table whose launch starts a thread or calls the help generator.
constexpr LastKey kLastKeys[] = {
    {"Salud Ocupacional", "Quimau:WndRptAUV"},
    {"Accidentes", "Xacc:BrwINA"},
    {"Cronogramas", "Xcrnm:TreeAPP"},
    {"Normas", "Doctec:BRWDCM"},
    {"Ayuda", "Sopor:GenAyuda"},
};

void Load(kevo::TreeAppState& state, std::string_view branch, std::string_view key) {
    state.Entry.MODULO = branch;
    state.Entry.PROCEDIMIENTO = key;
    state.Entry.PROCEDIMIENTO.UpperInPlace();
}

// Thread starts are switched to fail, so the figure is the dispatch without the new thread.
void BM_DispatchLastKey(benchmark::State& bench) {
    const LastKey& last = kLastKeys[bench.range(0)];
    bench.SetLabel(std::string(last.branch) + " " + std::string(last.key));
    kevo::TreeAppState state;
    Load(state, last.branch, last.key);
    winrt::control::FailThreadStarts(true);
    std::int64_t since_clear = 0;
    for (auto _ : bench) {
        kevo::DispatchEntry(state);
        benchmark::DoNotOptimize(state.loc.Thread);
        if (++since_clear == 4096) {
            bench.PauseTiming();
            standin::ClearCalls();
            since_clear = 0;
            bench.ResumeTiming();
        }
    }
    winrt::control::FailThreadStarts(false);
    standin::ClearCalls();
}
BENCHMARK(BM_DispatchLastKey)->DenseRange(0, 4)->Iterations(100000);

// A thread created with the procedures' 25000-byte stack, from pthread_create to its body running.
double ThreadWithSmallStackRunning() {
    struct Started {
        std::mutex mutex;
        std::condition_variable ran;
        Clock::time_point running;
        bool done = false;
    } started;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::max<std::size_t>(25000, PTHREAD_STACK_MIN));
    const Clock::time_point start = Clock::now();
    pthread_t thread;
    pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto& s = *static_cast<Started*>(argument);
            std::lock_guard lock(s.mutex);
            s.running = Clock::now();
            s.done = true;
            s.ran.notify_one();
            return nullptr;
        },
        &started);
    {
        std::unique_lock lock(started.mutex);
        started.ran.wait(lock, [&] { return started.done; });
    }
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return bench::SecondsBetween(start, started.running);
}

// From the call of DispatchEntry to the stand-in procedure running on its new thread.
void BM_AcceptToProcedureRunning(benchmark::State& bench) {
    std::mutex mutex;
    std::condition_variable ran;
    Clock::time_point running;
    bool done = false;
    standin::SetProcedureHook([&](const standin::Call&) {
        std::lock_guard lock(mutex);
        running = Clock::now();
        done = true;
        ran.notify_one();
    });
    kevo::TreeAppState state;
    Load(state, "Salud Ocupacional", "Quimau:WndRptAUV");
    bench::RunAnchored(
        bench, "pthread_create with a 25000-byte stack until running",
        [&] {
            done = false;
            const Clock::time_point accepted = Clock::now();
            kevo::DispatchEntry(state);
            std::unique_lock lock(mutex);
            ran.wait(lock, [&] { return done; });
            return bench::SecondsBetween(accepted, running);
        },
        ThreadWithSmallStackRunning);
    standin::SetProcedureHook(nullptr);
    winrt::control::JoinStartedThreads();
    standin::ClearCalls();
}
BENCHMARK(BM_AcceptToProcedureRunning)->UseManualTime()->Iterations(2000);

// The stand-in program that the accepted row below runs, spawned directly and waited for.
double SpawnTheSameProgram() {
    const Clock::time_point start = Clock::now();
    char program[] = KEVO_EXECUTABLES_DIR "/XAUS.exe";
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0)
        return 0;
    const double seconds = bench::SecondsBetween(start, Clock::now());
    waitpid(child, nullptr, 0);
    return seconds;
}

// Waits, untimed, until the child has ended and been collected, as the anchor waits for its own,
// so that neither side's next start overlaps a child still ending.
void WaitUntilGone(pid_t child) {
    while (child > 0 && ::kill(child, 0) == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
}

// The same for every program started since `seen`.
void WaitForProgramsGone(std::uint64_t& seen) {
    for (const winrt::control::ProgramRun& run : winrt::control::ProgramRunsAfter(seen))
        WaitUntilGone(run.pid);
}

// DispatchEntry returns once the process has been created and its program executed.
void BM_AcceptToProcessExisting(benchmark::State& bench) {
    ::setenv("KEVO_EXECUTABLE_LOG", "/dev/null", 1);
    winrt::control::SetExecutableDirectory(KEVO_EXECUTABLES_DIR);
    kevo::TreeAppState state;
    state.loc.LaunchParameters = "ANA,secreto,1,G7,EMPRESA";
    Load(state, "Ausentismo", "Xausm:TreeApp");
    std::uint64_t seen = winrt::control::ProgramRunsRecorded();
    bench::RunAnchored(
        bench, "posix_spawn of the same program",
        [&] {
            const Clock::time_point start = Clock::now();
            kevo::DispatchEntry(state);
            const double seconds = bench::SecondsBetween(start, Clock::now());
            WaitForProgramsGone(seen);
            return seconds;
        },
        SpawnTheSameProgram);
}
BENCHMARK(BM_AcceptToProcessExisting)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The floor of the figure above: what a launch collected without a thread of its own does anyway,
// from this process and without the dispatch: posix_spawn of the program with the runtime's spawn
// settings, the row's parameter text and the launch environment, then the child handed to the
// runtime's waiter.
double SpawnAsTheRuntimeDoes(pid_t& child) {
    const winrt::detail::SpawnSettings& settings = winrt::detail::ChildSpawnSettings();
    char program[] = KEVO_EXECUTABLES_DIR "/XAUS.exe";
    char parameter_text[] = "ANA,secreto,1,G7,EMPRESA";
    char* argv[] = {program, parameter_text, nullptr};
    const Clock::time_point start = Clock::now();
    std::vector<char*> environment = winrt::detail::LaunchEnvironment(environ);
    const int error = posix_spawn(&child, program, &settings.actions, &settings.attributes, argv,
                                  environment.data());
    if (error == 0)
        winrt::detail::ReapWhenDone(child);
    const double seconds = bench::SecondsBetween(start, Clock::now());
    return error == 0 ? seconds : 0;
}

void BM_AcceptToProcessExistingFloor(benchmark::State& bench) {
    ::setenv("KEVO_EXECUTABLE_LOG", "/dev/null", 1);
    bench::RunAnchored(
        bench, "posix_spawn of the same program",
        [] {
            pid_t child = 0;
            const double seconds = SpawnAsTheRuntimeDoes(child);
            WaitUntilGone(child);
            return seconds;
        },
        SpawnTheSameProgram);
}
BENCHMARK(BM_AcceptToProcessExistingFloor)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace
