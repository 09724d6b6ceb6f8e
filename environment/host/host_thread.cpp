// Thread 1's duties, in the order the terminal always took them: the end signals and keys, the
// menu's notifications, the ends of started procedures, then the person's request to see the menu.
#include "environment/host/host_thread.h"

#include <unistd.h>

#include <cstdio>

#include "environment/runtime/runtime_control.h"

namespace host {
namespace {

void CloseEveryWindow() {
    for (const auto window : winrt::control::Windows())
        winrt::SendInput(window, winrt::Input::CloseWindow());
}

// Reads a non-blocking descriptor (an inotify watch, say) until it has nothing more.
void Empty(int descriptor) {
    char buffer[4096];
    while (read(descriptor, buffer, sizeof buffer) > 0) {
    }
}

// "A, B and C": each part after the first joins the list with its separator.
common::Message Listed(const std::vector<common::Message>& parts) {
    if (parts.empty()) // everything ended just as the deadline passed
        return common::Message::Verbatim("");
    common::Message text = parts.front();
    // TRANSLATORS: "%s and %s" joins the last part of a list, "%s, %s" any other part.
    for (std::size_t i = 1; i < parts.size(); ++i)
        text = i + 1 == parts.size() ? common::Text("%s and %s", text, parts[i])
                                     : common::Text("%s, %s", text, parts[i]);
    return text;
}

} // namespace

HostThread::HostThread(Notices& notices)
    : notices_(notices), wake_(std::make_shared<winrt::control::WakeDescriptor>()),
      signals_(*wake_) {
    winrt::control::SetNotificationListener(winrt::kHostThread, [wake = wake_] { wake->Wake(); });
}

HostThread::~HostThread() {
    EndEveryWindow([](const common::Message&) {});
    winrt::control::SetNotificationListener(winrt::kHostThread, nullptr);
}

void HostThread::Start(ModuleLifetime& module) {
    winrt::control::SetWindowsListener([wake = wake_] { wake->Wake(); });
    winrt::control::SetProcedureReturnListener([wake = wake_] { wake->Wake(); });
    standins_.emplace(
        notices_, [wake = wake_] { wake->Wake(); }, [wake = wake_] { wake->Wake(); });
    menu_.emplace(module, [wake = wake_] { wake->Wake(); });
}

void HostThread::Request(std::atomic<bool>& request) {
    request = true;
    Wake();
}

void HostThread::ShowMenu() {
    Request(show_requested_);
}

void HostThread::BringBackPanel() {
    Request(bring_back_requested_);
}

void HostThread::Quit() {
    Request(quit_requested_);
}

void HostThread::InputEnded() {
    Request(input_ended_);
}

bool HostThread::Wait(std::optional<std::chrono::milliseconds> timeout) {
    return wake_->Wait(timeout);
}

bool HostThread::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                           int also) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const int descriptors[] = {wake_->Descriptor(), also};
    for (;;) {
        if (done())
            return true;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (signals_.Caught() != 0 || left.count() <= 0)
            return false;
        winrt::control::WaitReadable(descriptors, also < 0 ? 1 : 2, left);
        wake_->Drain();
        if (also >= 0)
            Empty(also);
    }
}

bool HostThread::Serve() {
    wake_->Drain();
    if (const int signal = signals_.Caught(); signal != 0 && !std::exchange(signal_told_, true)) {
        quitting_ = true;
        notices_.Tell(signal == SIGHUP
                          ? common::Text("ended by %s (the terminal or the session was closed)",
                                         SignalName(signal))
                          : common::Text("ended by %s", SignalName(signal)));
    }
    if (input_ended_.exchange(false)) {
        quitting_ = true;
        notices_.Tell(common::Text("the terminal's input ended: the terminal was closed"));
    }
    if (quit_requested_.exchange(false))
        quitting_ = true;
    if (!menu_)
        return false;
    for (const auto& notification : winrt::control::TakeNotifications()) {
        const bool open = notification.code == kMenuOpen;
        menu_seen_ = menu_seen_ || open;
        const common::Message notice = menu_->Take(notification);
        if (open && menu_open_to_log_only_)
            notices_.Record(notice.English());
        else
            notices_.Tell(notice);
    }
    bool shown_again = false;
    for (const auto thread : standins_->TakeEnded())
        if (menu_->ThreadEnded(thread) && menu_->ShowAgain()) {
            notices_.Tell(common::Text("menu shown again: thread %d ended", thread));
            shown_again = true;
        }
    if (show_requested_.exchange(false) && menu_->ShowAgain())
        notices_.Tell(common::Text("menu shown again"));
    if (bring_back_requested_.exchange(false) && menu_->BringBackPanel())
        notices_.Tell(common::Text("menu brought back"));
    return shown_again;
}

void HostThread::EndEveryWindow(const Stuck& stuck) {
    if (!menu_ || std::exchange(ended_, true))
        return;
    // A window may open while the others close (a procedure started just before): each change
    // of the windows wakes this loop, which asks every window again.
    const auto deadline = std::chrono::steady_clock::now() + kEndDeadline;
    for (;;) {
        CloseEveryWindow();
        // A procedure started just before has a thread that may not have reached its window yet.
        if (menu_->Finished() && winrt::control::Windows().empty() &&
            winrt::control::ProceduresRunning() == 0)
            break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            winrt::control::SetWindowsListener(nullptr);
            winrt::control::SetProcedureReturnListener(nullptr);
            const common::Message reason = WhatDidNotEnd();
            notices_.Tell(reason);
            stuck(reason);
            EndStuckHost(reason);
        }
        wake_->Wait(left);
    }
    winrt::control::SetWindowsListener(nullptr);
    winrt::control::SetProcedureReturnListener(nullptr);
    menu_->Join();
    winrt::control::JoinStartedThreads();
}

common::Message HostThread::WhatDidNotEnd() const {
    std::vector<common::Message> stuck;
    if (!menu_->Finished())
        stuck.push_back(common::Text("the menu on thread %d", menu_->Number()));
    for (const auto window : winrt::control::Windows()) {
        const auto owner = winrt::control::ThreadOfWindow(window);
        stuck.push_back(owner ? common::Text("window %d of thread %d", window, *owner)
                              : common::Text("window %d", window));
    }
    if (const std::size_t running = winrt::control::ProceduresRunning(); running > 0)
        stuck.push_back(common::TextN("%d started procedure", "%d started procedures", running));
    // TRANSLATORS: the second %s lists what did not end ("the menu on thread 3 and window 2").
    return common::Text("cannot end every window within %d s: %s did not end", kEndDeadline.count(),
                        Listed(stuck));
}

void EndStuckHost(const common::Message& reason) {
    std::fprintf(stderr, "kevo-host: %s\n", reason.Shown().c_str());
    std::fflush(nullptr);
    _exit(1);
}

} // namespace host
