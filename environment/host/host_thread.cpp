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

std::string Listed(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

} // namespace

HostThread::HostThread(Notices& notices)
    : notices_(notices), wake_(std::make_shared<winrt::control::WakeDescriptor>()),
      signals_(*wake_) {
    winrt::control::SetNotificationListener(winrt::kHostThread, [wake = wake_] { wake->Wake(); });
}

HostThread::~HostThread() {
    EndEveryWindow([](const std::string&) {});
    winrt::control::SetNotificationListener(winrt::kHostThread, nullptr);
}

void HostThread::Start(ModuleLifetime& module) {
    winrt::control::SetWindowsListener([wake = wake_] { wake->Wake(); });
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
        notices_.Tell("ended by " + SignalName(signal) +
                      (signal == SIGHUP ? " (the terminal or the session was closed)" : ""));
    }
    if (input_ended_.exchange(false)) {
        quitting_ = true;
        notices_.Tell("the terminal's input ended: the terminal was closed");
    }
    if (quit_requested_.exchange(false))
        quitting_ = true;
    if (!menu_)
        return false;
    for (const auto& notification : winrt::control::TakeNotifications()) {
        const bool open = notification.code == kMenuOpen;
        menu_seen_ = menu_seen_ || open;
        const std::string notice = menu_->Take(notification);
        if (open && menu_open_to_log_only_)
            notices_.Record(notice);
        else
            notices_.Tell(notice);
    }
    bool shown_again = false;
    for (const auto thread : standins_->TakeEnded())
        if (menu_->ThreadEnded(thread) && menu_->ShowAgain()) {
            notices_.Tell("menu shown again: thread " + std::to_string(thread) + " ended");
            shown_again = true;
        }
    if (show_requested_.exchange(false) && menu_->ShowAgain())
        notices_.Tell("menu shown again");
    if (bring_back_requested_.exchange(false) && menu_->BringBackPanel())
        notices_.Tell("menu brought back");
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
        if (menu_->Finished() && winrt::control::Windows().empty() && standins_->Running() == 0)
            break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            winrt::control::SetWindowsListener(nullptr);
            const std::string reason = WhatDidNotEnd();
            notices_.Tell(reason);
            stuck(reason);
            EndStuckHost(reason);
        }
        wake_->Wait(left);
    }
    winrt::control::SetWindowsListener(nullptr);
    menu_->Join();
    winrt::control::JoinStartedThreads();
}

std::string HostThread::WhatDidNotEnd() const {
    std::vector<std::string> stuck;
    if (!menu_->Finished())
        stuck.push_back("the menu on thread " + std::to_string(menu_->Number()));
    for (const auto window : winrt::control::Windows()) {
        const auto owner = winrt::control::ThreadOfWindow(window);
        stuck.push_back("window " + std::to_string(window) +
                        (owner ? " of thread " + std::to_string(*owner) : std::string()));
    }
    if (const std::size_t running = standins_->Running(); running > 0)
        stuck.push_back(std::to_string(running) + " started procedure" + (running == 1 ? "" : "s"));
    return "cannot end every window within " + std::to_string(kEndDeadline.count()) +
           " s: " + Listed(stuck) + " did not end";
}

void EndStuckHost(const std::string& reason) {
    std::fprintf(stderr, "kevo-host: %s\n", reason.c_str());
    std::fflush(nullptr);
    _exit(1);
}

} // namespace host
