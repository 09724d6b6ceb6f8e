// Every window that exists, by id: how other threads reach a window's queue without touching the
// window itself, safely even while it is being destroyed.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/snapshot.h"
#include "runtime/window_queue.h"

namespace winrt::detail {

class WindowRegistry {
  public:
    static WindowRegistry& Instance();

    WindowId Add(std::shared_ptr<WindowQueue> queue, ThreadNumber owner);
    void Remove(WindowId window);
    std::shared_ptr<WindowQueue> Queue(WindowId window) const; // nullptr when it does not exist
    std::vector<WindowId> All() const;                         // oldest first
    std::vector<WindowId> OwnedBy(ThreadNumber thread) const;  // oldest first
    // Forgets the windows a thread owns; their ids, oldest first.
    std::vector<WindowId> RemoveOwnedBy(ThreadNumber thread);

  private:
    struct Entry {
        std::shared_ptr<WindowQueue> queue;
        ThreadNumber owner = 0;
    };
    mutable std::mutex mutex_;
    WindowId last_id_ = 0;
    std::map<WindowId, Entry> windows_;
};

} // namespace winrt::detail
