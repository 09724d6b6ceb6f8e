// Numbered threads: consecutive numbers, the stack a start is given, the record of starts and a
// start that fails.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "environment/common/kept_records.h"
#include "environment/runtime/runtime_control.h"
#include "environment/runtime/stack_size.h"

namespace {

using namespace winrt;

std::atomic<ThreadNumber> procedure_thread{0};
std::atomic<std::size_t> procedure_stack{0};
std::mutex argument_mutex;
std::string received_argument;

void RecordThreadAndStack() {
    procedure_thread = CurrentThread();
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    std::size_t stack = 0;
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    procedure_stack = stack;
}

void RecordArgument(const char* argument) {
    std::lock_guard lock(argument_mutex);
    received_argument = argument;
}

TEST(ThreadNumbering, RuntimeThreadsTakeConsecutiveNumbersAndKnowTheirOwn) {
    std::atomic<ThreadNumber> seen_first{0}, seen_second{0};
    control::RuntimeThread first = control::Run([&] { seen_first = CurrentThread(); });
    control::RuntimeThread second = control::Run([&] { seen_second = CurrentThread(); });
    ASSERT_TRUE(first.Started());
    EXPECT_GT(first.Number(), kHostThread);
    EXPECT_EQ(second.Number(), first.Number() + 1);
    const ThreadNumber first_number = first.Number(), second_number = second.Number();
    first.Join();
    second.Join();
    EXPECT_EQ(seen_first, first_number);
    EXPECT_EQ(seen_second, second_number);
}

TEST(ThreadNumbering, TheHostsMainThreadIsThreadOne) {
    control::RuntimeThread thread = control::Run([] {
        EXPECT_NE(CurrentThread(), kHostThread);
        control::BecomeHostThread();
        EXPECT_EQ(CurrentThread(), kHostThread);
    });
    thread.Join();
}

TEST(StartThread, RunsTheProcedureOnTheNextNumberWithTheStackItWasGiven) {
    const ThreadNumber number = StartThread(RecordThreadAndStack, 25000);
    control::JoinStartedThreads();
    ASSERT_NE(number, 0);
    EXPECT_EQ(procedure_thread, number);

    const control::ThreadStart start = control::ThreadStarts().back();
    EXPECT_EQ(start.number, number);
    EXPECT_EQ(start.procedure, &RecordThreadAndStack);
    EXPECT_EQ(start.requested_stack, 25000u);
    EXPECT_GE(start.granted_stack, 25000u);
    EXPECT_EQ(start.granted_stack % static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), 0u);
    // Sanitizer runtimes may enlarge a thread's stack beyond what was asked of pthread_create.
    EXPECT_GE(procedure_stack, start.granted_stack);
}

TEST(StartThread, TextProcedureGetsItsOwnCopyOfTheArgument) {
    std::string argument = "Kevo:TreeApp";
    const ThreadNumber number = StartThread(RecordArgument, 25000, argument);
    argument = "changed before the thread read it";
    control::JoinStartedThreads();
    ASSERT_NE(number, 0);
    {
        std::lock_guard lock(argument_mutex);
        EXPECT_EQ(received_argument, "Kevo:TreeApp");
    }
    const control::ThreadStart start = control::ThreadStarts().back();
    EXPECT_EQ(start.text_procedure, &RecordArgument);
    EXPECT_EQ(start.argument, "Kevo:TreeApp");
}

std::atomic<bool> gate_open{false};

void WaitAtTheGate() {
    while (!gate_open)
        usleep(1000);
}

// A procedure counts as running from StartThread's return, before its thread may have run at all,
// until it has returned; the listener hears of its return on its thread.
TEST(StartThread, AProcedureRunsUntilItReturnsAndItsReturnIsTold) {
    std::atomic<int> told{0};
    std::atomic<std::size_t> running_when_told{99};
    control::SetProcedureReturnListener([&] {
        running_when_told = control::ProceduresRunning();
        ++told;
    });
    gate_open = false;
    ASSERT_NE(StartThread(WaitAtTheGate, 25000), 0);
    EXPECT_EQ(control::ProceduresRunning(), 1u);
    EXPECT_EQ(told, 0);
    gate_open = true;
    control::JoinStartedThreads();
    control::SetProcedureReturnListener(nullptr);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(running_when_told, 0u);
    EXPECT_EQ(control::ProceduresRunning(), 0u);

    control::FailThreadStarts(true);
    EXPECT_EQ(StartThread(WaitAtTheGate, 25000), 0);
    control::FailThreadStarts(false);
    EXPECT_EQ(control::ProceduresRunning(), 0u);
}

TEST(StartThread, FailingStartReturnsZeroIsRecordedAndGivesNoNumberAway) {
    procedure_thread = 0;
    control::FailThreadStarts(true);
    const ThreadNumber failed = StartThread(RecordThreadAndStack, 25000);
    control::FailThreadStarts(false);
    control::JoinStartedThreads();

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(procedure_thread, 0);
    const control::ThreadStart start = control::ThreadStarts().back();
    EXPECT_EQ(start.number, 0);
    EXPECT_EQ(start.granted_stack, 0u);
    EXPECT_EQ(start.requested_stack, 25000u);

    control::RuntimeThread probe = control::Run([] {});
    const ThreadNumber next = StartThread(RecordThreadAndStack, 25000);
    control::JoinStartedThreads();
    EXPECT_EQ(next, probe.Number() + 1);
}

TEST(StackFor, RaisesToThePlatformMinimumAndWholePages) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto minimum = static_cast<std::size_t>(sysconf(_SC_THREAD_STACK_MIN));
    for (const std::size_t requested : {std::size_t{1}, std::size_t{25000}, page * 64 + 1}) {
        const std::size_t granted = detail::StackFor(requested);
        EXPECT_GE(granted, requested) << requested;
        EXPECT_GE(granted, minimum) << requested;
        EXPECT_EQ(granted % page, 0u) << requested;
    }
    EXPECT_EQ(detail::StackFor(page * 256 + 1), page * 257);
}

// A host that starts procedures all day keeps a record of the newest starts only.
TEST(StartThread, RecordKeepsTheNewestStartsOnly) {
    control::FailThreadStarts(true);
    const std::size_t many = 3 * kept::kKeptEntries;
    for (std::size_t i = 1; i <= many; ++i)
        StartThread(RecordArgument, 25000, std::to_string(i));
    control::FailThreadStarts(false);
    const std::vector<control::ThreadStart> starts = control::ThreadStarts();
    EXPECT_LE(starts.size(), kept::kKeptEntries);
    EXPECT_GE(starts.size(), kept::kKeptEntries / 2);
    EXPECT_EQ(starts.back().argument, std::to_string(many));
    EXPECT_EQ(starts.front().argument, std::to_string(many - starts.size() + 1));
}

} // namespace
