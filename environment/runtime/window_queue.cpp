#include "environment/runtime/window_queue.h"

#include <utility>

namespace winrt::detail {

void WindowQueue::Post(const Event& event) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back({event, 0});
    }
    arrived_.notify_one();
}

std::uint64_t WindowQueue::Send(Input input) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++last_ticket_;
        items_.push_back({std::move(input), ticket});
    }
    arrived_.notify_one();
    return ticket;
}

QueuedItem WindowQueue::Take() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return !items_.empty(); });
    QueuedItem item = std::move(items_.front());
    items_.pop_front();
    return item;
}

bool WindowQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return items_.empty();
}

} // namespace winrt::detail
