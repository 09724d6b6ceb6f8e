// The queue of one window: events posted to it and input sent by the front end, from any thread,
// taken in order by the window's own thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <variant>

#include "environment/runtime/front_end.h"
#include "platform/window_runtime.h"

namespace winrt::detail {

struct QueuedItem {
    std::variant<Event, Input> content;
    std::uint64_t ticket = 0; // inputs only
};

class WindowQueue {
  public:
    void Post(const Event& event);
    // The input's ticket, counting from 1.
    std::uint64_t Send(Input input);
    // Waits for the oldest item.
    QueuedItem Take();
    bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    // A list holds nothing while it is empty, as a window's queue is while it waits; a deque would
    // keep a block of its own for every open window.
    std::list<QueuedItem> items_;
    std::uint64_t last_ticket_ = 0;
};

} // namespace winrt::detail
