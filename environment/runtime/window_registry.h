// Every window that exists, by id: how other threads reach a window's queue without touching the
// window itself, safely even while it is being destroyed.
#pragma once

#include <functional>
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
    std::optional<ThreadNumber> Owner(WindowId window) const;
    // The windows a thread owns, oldest first; only that thread may use or destroy them.
    std::vector<Window*> WindowsOwnedBy(ThreadNumber thread) const;
    // Called, outside the registry's lock, each time a window was added or removed.
    void SetListener(std::function<void()> listener);

  private:
    void Tell() const;

    struct Entry {
        Window* window = nullptr;
        std::shared_ptr<WindowQueue> queue;
        ThreadNumber owner = 0;
    };
    mutable std::mutex mutex_;
    WindowId last_id_ = 0;
    std::map<WindowId, Entry> windows_;
    mutable std::mutex listener_mutex_;
    std::function<void()> listener_;
};

} // namespace winrt::detail
