#include "runtime/start_log.h"

#include "environment/common/kept_records.h"

namespace winrt::detail {

StartLog& StartLog::Instance() {
    static StartLog log;
    return log;
}

void StartLog::Record(const control::ThreadStart& start) {
    {
        std::lock_guard lock(mutex_);
        kept::Append(starts_, start);
    }
    std::lock_guard lock(observer_mutex_);
    if (observer_)
        observer_(start);
}

void StartLog::Observe(control::ThreadStartObserver observer) {
    std::lock_guard lock(observer_mutex_);
    observer_ = std::move(observer);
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

std::vector<control::ThreadStart> StartLog::Starts() const {
    std::lock_guard lock(mutex_);
    return starts_;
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
