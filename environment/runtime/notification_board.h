// The notifications sent to each thread, waiting until that thread takes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "environment/runtime/runtime_control.h"

namespace winrt::detail {

class NotificationBoard {
  public:
    static NotificationBoard& Instance();

    // Queues a notification for its receiving thread; dropped when no thread has that number.
    void Post(const control::Notification& notification);
    std::optional<control::Notification> Wait(ThreadNumber thread,
                                              std::chrono::milliseconds timeout);
    std::vector<control::Notification> TakeAll(ThreadNumber thread);
    void SetListener(ThreadNumber thread, std::function<void()> listener);

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<ThreadNumber, std::deque<control::Notification>> inboxes_;
    std::map<ThreadNumber, std::function<void()>> listeners_;
};

} // namespace winrt::detail
