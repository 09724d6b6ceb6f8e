#include "runtime/notification_board.h"

#include "runtime/thread_registry.h"

namespace winrt::detail {

NotificationBoard& NotificationBoard::Instance() {
    static NotificationBoard board;
    return board;
}

void NotificationBoard::Post(const control::Notification& notification) {
    if (notification.to < kHostThread || notification.to > LastThreadNumber())
        return;
    {
        std::lock_guard lock(mutex_);
        inboxes_[notification.to].push_back(notification);
    }
    arrived_.notify_all();
}

std::optional<control::Notification> NotificationBoard::Wait(ThreadNumber thread,
                                                             std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    auto& inbox = inboxes_[thread];
    if (!arrived_.wait_for(lock, timeout, [&] { return !inbox.empty(); }))
        return std::nullopt;
    const control::Notification first = inbox.front();
    inbox.pop_front();
    return first;
}

std::vector<control::Notification> NotificationBoard::TakeAll(ThreadNumber thread) {
    std::lock_guard lock(mutex_);
    auto& inbox = inboxes_[thread];
    std::vector<control::Notification> all(inbox.begin(), inbox.end());
    inbox.clear();
    return all;
}

} // namespace winrt::detail
