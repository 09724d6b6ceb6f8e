// Every window that exists, by id: how other threads reach a window's queue without touching the
// window itself, safely even while it is being destroyed.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "environment/runtime/snapshot.h"
#include "environment/runtime/window_queue.h"

namespace winrt {
class Window;
}

namespace winrt::detail {

class WindowRegistry {
  public:
    static WindowRegistry& Instance();

    WindowId Add(Window* window, std::shared_ptr<WindowQueue> queue, ThreadNumber owner);
    void Remove(WindowId window);
    std::shared_ptr<WindowQueue> Queue(WindowId window) const; // nullptr when it does not exist
    std::vector<WindowId> All() const;                         // oldest first
    std::vector<WindowId> OwnedBy(ThreadNumber thread) const;  // oldest first
    // The windows a thread owns, oldest first; only that thread may use or destroy them.
    std::vector<Window*> WindowsOwnedBy(ThreadNumber thread) const;

  private:
    struct Entry {
        Window* window = nullptr;
        std::shared_ptr<WindowQueue> queue;
        ThreadNumber owner = 0;
    };
    mutable std::mutex mutex_;
    WindowId last_id_ = 0;
    std::map<WindowId, Entry> windows_;
};

} // namespace winrt::detail
