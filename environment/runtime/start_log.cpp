// The procedures StartThread was asked to start.
#include "environment/runtime/start_log.h"

namespace winrt::detail {

StartLog& StartLog::Instance() {
    static StartLog log;
    return log;
}

void StartLog::KeepForJoin(pthread_t handle) {
    std::lock_guard lock(mutex_);
    // An ended thread keeps its stack until it is joined.
    std::erase_if(unjoined_, [](pthread_t kept) { return pthread_tryjoin_np(kept, nullptr) == 0; });
    unjoined_.push_back(handle);
}

std::size_t StartLog::Unjoined() const {
    std::lock_guard lock(mutex_);
    return unjoined_.size();
}

void StartLog::Returned() {
    --running_;
    std::function<void()> listener;
    {
        std::lock_guard lock(listener_mutex_);
        listener = return_listener_;
    }
    if (listener)
        listener();
}

void StartLog::SetReturnListener(std::function<void()> listener) {
    std::lock_guard lock(listener_mutex_);
    return_listener_ = std::move(listener);
}

void StartLog::JoinAll() {
    for (;;) {
        std::vector<pthread_t> handles;
        {
            std::lock_guard lock(mutex_);
            handles.swap(unjoined_);
        }
        if (handles.empty())
            return;
        for (const pthread_t handle : handles)
            pthread_join(handle, nullptr);
    }
}

} // namespace winrt::detail
