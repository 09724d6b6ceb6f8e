/*
 * Passes notifications from the thread that posts them to the thread they are addressed to, oldest
 * first. Post queues each in the receiver's inbox, wakes the waiting threads and calls the
 * receiver's listener, if it has one. The receiver takes one at a time with Wait or everything
 * with TakeAll. One mutex guards both the inboxes and the listeners.
 */
#include "environment/runtime/notification_board.h"

#include "environment/runtime/thread_registry.h"

namespace winrt::detail {

NotificationBoard& NotificationBoard::Instance() {
    static NotificationBoard board;
    return board;
}

void NotificationBoard::Post(const control::Notification& notification) {
    if (notification.to < kHostThread || notification.to > LastThreadNumber())
        return;
    // Copied under the lock but called after it is released, on the posting thread, so a listener
    // can itself call the board without deadlock.
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        inboxes_[notification.to].push_back(notification);
        const auto found = listeners_.find(notification.to);
        if (found != listeners_.end())
            listener = found->second;
    }
    // Threads waiting for different inboxes share one condition variable, so waking a single one
    // could pick the wrong thread.
    arrived_.notify_all();
    if (listener)
        listener();
}

void NotificationBoard::SetListener(ThreadNumber thread, std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    if (listener)
        listeners_[thread] = std::move(listener);
    else
        listeners_.erase(thread);
}

// Inboxes are looked up afresh after every wake-up: TakeAll may have removed one meanwhile.
std::optional<control::Notification> NotificationBoard::Wait(ThreadNumber thread,
                                                             std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // An inbox in the map is never empty, so its presence is enough for front() below.
    if (!arrived_.wait_for(lock, timeout, [&] { return inboxes_.contains(thread); }))
        return std::nullopt;
    auto& inbox = inboxes_.at(thread);
    const control::Notification first = inbox.front();
    inbox.pop_front();
    if (inbox.empty())
        inboxes_.erase(thread); // an inbox exists only while it holds something
    return first;
}

std::vector<control::Notification> NotificationBoard::TakeAll(ThreadNumber thread) {
    std::lock_guard lock(mutex_);
    const auto inbox = inboxes_.find(thread);
    if (inbox == inboxes_.end())
        return {};
    std::vector<control::Notification> all(inbox->second.begin(), inbox->second.end());
    inboxes_.erase(inbox);
    return all;
}

} // namespace winrt::detail
