#include "environment/runtime/window_registry.h"

#include <utility>

namespace winrt::detail {

WindowRegistry& WindowRegistry::Instance() {
    static WindowRegistry registry;
    return registry;
}

WindowId WindowRegistry::Add(Window* window, std::shared_ptr<WindowQueue> queue,
                             ThreadNumber owner) {
    WindowId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = ++last_id_;
        windows_[id] = {window, std::move(queue), owner};
    }
    Tell();
    return id;
}

void WindowRegistry::Remove(WindowId window) {
    {
        std::lock_guard lock(mutex_);
        windows_.erase(window);
    }
    Tell();
}

void WindowRegistry::SetListener(std::function<void()> listener) {
    std::lock_guard lock(listener_mutex_);
    listener_ = std::move(listener);
}

void WindowRegistry::Tell() const {
    std::function<void()> listener;
    {
        std::lock_guard lock(listener_mutex_);
        listener = listener_;
    }
    if (listener)
        listener();
}

std::shared_ptr<WindowQueue> WindowRegistry::Queue(WindowId window) const {
    std::lock_guard lock(mutex_);
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.queue;
}

std::vector<WindowId> WindowRegistry::All() const {
    std::lock_guard lock(mutex_);
    std::vector<WindowId> ids;
    for (const auto& [id, entry] : windows_)
        ids.push_back(id);
    return ids;
}

std::optional<ThreadNumber> WindowRegistry::Owner(WindowId window) const {
    std::lock_guard lock(mutex_);
    const auto found = windows_.find(window);
    if (found == windows_.end())
        return std::nullopt;
    return found->second.owner;
}

std::vector<WindowId> WindowRegistry::OwnedBy(ThreadNumber thread) const {
    std::lock_guard lock(mutex_);
    std::vector<WindowId> ids;
    for (const auto& [id, entry] : windows_)
        if (entry.owner == thread)
            ids.push_back(id);
    return ids;
}

std::vector<Window*> WindowRegistry::WindowsOwnedBy(ThreadNumber thread) const {
    std::lock_guard lock(mutex_);
    std::vector<Window*> windows;
    for (const auto& [id, entry] : windows_)
        if (entry.owner == thread)
            windows.push_back(entry.window);
    return windows;
}

} // namespace winrt::detail
