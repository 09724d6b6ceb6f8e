#include "environment/runtime/runtime_control.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <set>
#include <string>
#include <utility>

#include "environment/runtime/front_end_slot.h"
#include "environment/runtime/list_view.h"
#include "environment/runtime/notification_board.h"
#include "environment/runtime/start_log.h"
#include "environment/runtime/thread_registry.h"
#include "environment/runtime/window.h"
#include "environment/runtime/window_registry.h"
#include "platform/fixed_text.h"

namespace winrt {

std::uint64_t SendInput(WindowId window, Input input) {
    const auto queue = detail::WindowRegistry::Instance().Queue(window);
    return queue ? queue->Send(std::move(input)) : 0;
}

namespace control {

namespace {
// How long an ending thread is given before its newest windows are looked for again, and how
// long it may take in all before the process gives up on it.
constexpr std::chrono::nanoseconds kCloseRetry = std::chrono::milliseconds(10);
constexpr std::chrono::seconds kEndDeadline{10};

// A thread that does not end cannot be joined, and what it uses cannot be freed: the process
// ends, saying which thread and windows did not.
[[noreturn]] void EndStuckProcess(ThreadNumber thread) {
    std::string windows;
    for (const WindowId window : detail::WindowRegistry::Instance().OwnedBy(thread))
        windows += (windows.empty() ? "" : ", ") + std::to_string(window);
    std::fprintf(stderr, "cannot end thread %d within %lld s: %s\n", thread,
                 static_cast<long long>(kEndDeadline.count()),
                 windows.empty() ? "it has no window left and did not return"
                                 : ("its windows " + windows + " did not close").c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}
} // namespace

void BecomeHostThread() {
    detail::SetCurrentThreadNumber(kHostThread);
}

RuntimeThread::RuntimeThread(RuntimeThread&& other) noexcept
    : number_(std::exchange(other.number_, 0)), handle_(std::exchange(other.handle_, 0)) {}

RuntimeThread& RuntimeThread::operator=(RuntimeThread&& other) noexcept {
    if (this != &other) {
        End();
        number_ = std::exchange(other.number_, 0);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

RuntimeThread::~RuntimeThread() {
    End();
}

void RuntimeThread::End() {
    if (number_ == 0)
        return;
    // A thread whose windows are still open would never end: close each of them once, including
    // those it creates while it is being ended, until it has ended.
    std::set<WindowId> closed;
    const auto give_up = std::chrono::steady_clock::now() + kEndDeadline;
    for (;;) {
        for (const WindowId window : detail::WindowRegistry::Instance().OwnedBy(number_))
            if (closed.insert(window).second)
                SendInput(window, Input::CloseWindow());
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_nsec += kCloseRetry.count();
        if (deadline.tv_nsec >= 1'000'000'000) {
            deadline.tv_nsec -= 1'000'000'000;
            ++deadline.tv_sec;
        }
        if (pthread_timedjoin_np(static_cast<pthread_t>(handle_), nullptr, &deadline) == 0)
            break;
        if (std::chrono::steady_clock::now() > give_up)
            EndStuckProcess(number_);
    }
    number_ = 0;
    handle_ = 0;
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

void SetNotificationListener(ThreadNumber thread, std::function<void()> listener) {
    detail::NotificationBoard::Instance().SetListener(thread, std::move(listener));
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

std::optional<ThreadNumber> ThreadOfWindow(WindowId window) {
    return detail::WindowRegistry::Instance().Owner(window);
}

void SetWindowsListener(std::function<void()> listener) {
    detail::WindowRegistry::Instance().SetListener(std::move(listener));
}

void FailThreadStarts(bool fail) {
    detail::StartLog::Instance().SetFailing(fail);
}

void ObserveThreadStarts(ThreadStartObserver observer) {
    detail::StartLog::Instance().Starts().Observe(std::move(observer));
}

namespace {

// A button's text as shown: "&" marks the mnemonic, "&&" is an "&".
std::string ButtonText(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        shown += text[i];
    }
    return shown;
}

} // namespace

std::string LaunchingText() {
    const auto windows =
        detail::WindowRegistry::Instance().WindowsOwnedBy(detail::CurrentThreadNumber());
    if (windows.empty())
        return {};
    const Window& window = *windows.front();
    if (window.handling.kind == EventKind::Accepted)
        if (const Window::Control* control = window.Find(window.handling.control))
            if (control->definition->kind == ControlKind::Button)
                return ButtonText(control->definition->text);
    for (const Window::Control& control : window.controls)
        if (control.definition->kind == ControlKind::TreeList && control.binding.list) {
            const int row = detail::CurrentRow(control);
            return row == 0 ? std::string()
                            : std::string(text::TrimRight(control.binding.list->Row(row).text));
        }
    return {};
}

std::vector<ThreadStart> ThreadStarts() {
    return detail::StartLog::Instance().Starts().Entries();
}

std::uint64_t ThreadStartsRecorded() {
    return detail::StartLog::Instance().Starts().Recorded();
}

std::vector<ThreadStart> ThreadStartsAfter(std::uint64_t& seen) {
    return detail::StartLog::Instance().Starts().EntriesAfter(seen);
}

void JoinStartedThreads() {
    detail::StartLog::Instance().JoinAll();
}

std::size_t ProceduresRunning() {
    return detail::StartLog::Instance().Running();
}

void SetProcedureReturnListener(std::function<void()> listener) {
    detail::StartLog::Instance().SetReturnListener(std::move(listener));
}

void InstallFrontEnd(FrontEnd* front_end) {
    detail::FrontEndSlot::Instance().Install(front_end);
}

} // namespace control
} // namespace winrt
