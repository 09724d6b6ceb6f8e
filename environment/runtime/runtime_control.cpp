#include "runtime/runtime_control.h"

#include <pthread.h>
#include <utility>

#include "runtime/front_end_slot.h"
#include "runtime/notification_board.h"
#include "runtime/start_log.h"
#include "runtime/thread_registry.h"
#include "runtime/window_registry.h"

namespace winrt {

std::uint64_t SendInput(WindowId window, Input input) {
    const auto queue = detail::WindowRegistry::Instance().Queue(window);
    return queue ? queue->Send(std::move(input)) : 0;
}

namespace control {

void BecomeHostThread() {
    detail::SetCurrentThreadNumber(kHostThread);
}

RuntimeThread::RuntimeThread(RuntimeThread&& other) noexcept
    : number_(std::exchange(other.number_, 0)), handle_(std::exchange(other.handle_, 0)) {}

RuntimeThread& RuntimeThread::operator=(RuntimeThread&& other) noexcept {
    if (this != &other) {
        Join();
        number_ = std::exchange(other.number_, 0);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

RuntimeThread::~RuntimeThread() {
    // A thread whose windows are still open would never end: close them first.
    if (number_ != 0)
        for (const WindowId window : detail::WindowRegistry::Instance().OwnedBy(number_))
            SendInput(window, Input::CloseWindow());
    Join();
}

void RuntimeThread::Join() {
    if (number_ == 0)
        return;
    pthread_join(static_cast<pthread_t>(handle_), nullptr);
    number_ = 0;
    handle_ = 0;
}

RuntimeThread Run(std::function<void()> body, std::size_t stack_bytes) {
    const detail::StartedThread started = detail::StartNumberedThread(std::move(body), stack_bytes);
    if (started.number == 0)
        return {};
    return {started.number, static_cast<std::uintptr_t>(started.handle)};
}

std::optional<Notification> WaitNotification(std::chrono::milliseconds timeout,
                                             ThreadNumber thread) {
    return detail::NotificationBoard::Instance().Wait(thread, timeout);
}

std::vector<Notification> TakeNotifications(ThreadNumber thread) {
    return detail::NotificationBoard::Instance().TakeAll(thread);
}

bool PostUserEvent(WindowId window, std::int32_t code) {
    const auto queue = detail::WindowRegistry::Instance().Queue(window);
    if (!queue)
        return false;
    queue->Post({EventKind::User, 0, code});
    return true;
}

std::vector<WindowId> Windows() {
    return detail::WindowRegistry::Instance().All();
}

std::optional<WindowId> WindowOfThread(ThreadNumber thread) {
    const std::vector<WindowId> owned = detail::WindowRegistry::Instance().OwnedBy(thread);
    if (owned.empty())
        return std::nullopt;
    return owned.front();
}

void FailThreadStarts(bool fail) {
    detail::StartLog::Instance().SetFailing(fail);
}

std::vector<ThreadStart> ThreadStarts() {
    return detail::StartLog::Instance().Starts();
}

void JoinStartedThreads() {
    detail::StartLog::Instance().JoinAll();
}

void InstallFrontEnd(FrontEnd* front_end) {
    detail::FrontEndSlot::Instance().Install(front_end);
}

} // namespace control
} // namespace winrt
