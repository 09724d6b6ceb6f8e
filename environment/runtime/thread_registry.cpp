#include "environment/runtime/thread_registry.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>

#include "environment/runtime/stack_size.h"
#include "environment/runtime/window.h"
#include "environment/runtime/window_registry.h"

namespace winrt::detail {

namespace {

struct Launch {
    ThreadNumber number;
    std::function<void()> body;
};

std::mutex numbering_mutex;
ThreadNumber last_number = kHostThread; // 1 belongs to the host whether or not it claimed it
thread_local ThreadNumber current_number = 0;

void* Enter(void* argument) {
    const std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
    current_number = launch->number;
    launch->body();
    // The windows a thread leaves open end with it: nothing takes their input any more. Destroying
    // one takes it out of the registry and tells the front end it closed.
    for (Window* window : WindowRegistry::Instance().WindowsOwnedBy(launch->number))
        delete window;
    return nullptr;
}

int Create(pthread_t& handle, std::size_t stack, Launch* launch) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int result = stack > 0 ? pthread_attr_setstacksize(&attributes, stack) : 0;
    if (result == 0)
        result = pthread_create(&handle, &attributes, Enter, launch);
    pthread_attr_destroy(&attributes);
    return result;
}

} // namespace

StartedThread StartNumberedThread(std::function<void()> body, std::size_t requested_stack) {
    // The lock keeps numbers dense: a start that fails gives its number back.
    std::lock_guard lock(numbering_mutex);
    auto launch = std::make_unique<Launch>(Launch{last_number + 1, std::move(body)});
    std::size_t stack = requested_stack > 0 ? StackFor(requested_stack) : 0;
    pthread_t handle{};
    int result = Create(handle, stack, launch.get());
    // The thread's static TLS is carved out of its stack; grow until it fits.
    while (result == EINVAL && stack > 0 && stack < kLargestStack) {
        stack *= 2;
        result = Create(handle, stack, launch.get());
    }
    if (result != 0)
        return {};
    launch.release(); // the new thread owns it now
    ++last_number;
    return {last_number, handle, stack};
}

void SetCurrentThreadNumber(ThreadNumber number) {
    current_number = number;
}

ThreadNumber CurrentThreadNumber() {
    return current_number;
}

ThreadNumber LastThreadNumber() {
    std::lock_guard lock(numbering_mutex);
    return last_number;
}

} // namespace winrt::detail
