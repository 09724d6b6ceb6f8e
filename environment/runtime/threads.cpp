// Starting procedures on numbered threads and notifying threads, as the platform contract offers.
#include <string>
#include <utility>

#include "environment/runtime/notification_board.h"
#include "environment/runtime/start_log.h"
#include "environment/runtime/thread_registry.h"
#include "platform/window_runtime.h"

namespace winrt {

namespace {

ThreadNumber Start(control::ThreadStart start, std::function<void()> body) {
    detail::StartLog& log = detail::StartLog::Instance();
    if (!log.Failing()) {
        // Counted as running from before its thread exists, so that a waiter for every procedure
        // to end never misses one that has not reached its first instruction yet.
        log.Began();
        const detail::StartedThread started = detail::StartNumberedThread(
            [body = std::move(body), &log] {
                body();
                log.Returned();
            },
            start.requested_stack);
        start.number = started.number;
        start.granted_stack = started.stack;
        if (started.number != 0)
            log.KeepForJoin(started.handle);
        else
            log.Returned();
    }
    log.Starts().Record(start);
    return start.number;
}

} // namespace

ThreadNumber StartThread(Procedure procedure, std::size_t stack_bytes) {
    control::ThreadStart start;
    start.requested_stack = stack_bytes;
    start.procedure = procedure;
    return Start(start, procedure);
}

ThreadNumber StartThread(TextProcedure procedure, std::size_t stack_bytes,
                         std::string_view argument) {
    control::ThreadStart start;
    start.requested_stack = stack_bytes;
    start.text_procedure = procedure;
    start.argument = argument;
    // The procedure reads its argument for as long as it likes; the thread keeps its own copy.
    return Start(start, [procedure, text = std::string(argument)] { procedure(text.c_str()); });
}

ThreadNumber CurrentThread() {
    return detail::CurrentThreadNumber();
}

void Notify(ThreadNumber thread, std::int32_t code, std::int32_t parameter) {
    detail::NotificationBoard::Instance().Post({CurrentThread(), thread, code, parameter});
}

} // namespace winrt
