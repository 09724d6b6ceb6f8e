// Numbered threads: 1 is the host's main thread, every thread the runtime starts takes the next
// number. Threads are real pthreads with the stack they asked for, as far as the platform allows.
#pragma once

#include <cstddef>
#include <functional>
#include <pthread.h>

#include "platform/window_runtime.h"

namespace winrt::detail {

struct StartedThread {
    ThreadNumber number = 0; // 0: not started
    pthread_t handle{};
    std::size_t stack = 0; // bytes given, 0 for the platform's default
};

// Starts body on a new joinable thread with the next number. requested_stack 0 takes the
// platform's default; otherwise the stack is StackFor(requested_stack), doubled while
// pthread_create refuses it as too small.
StartedThread StartNumberedThread(std::function<void()> body, std::size_t requested_stack);

void SetCurrentThreadNumber(ThreadNumber number);
ThreadNumber CurrentThreadNumber();
// The highest number given so far (at least kHostThread).
ThreadNumber LastThreadNumber();

} // namespace winrt::detail
