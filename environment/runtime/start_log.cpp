#include "runtime/start_log.h"

namespace winrt::detail {

StartLog& StartLog::Instance() {
    static StartLog log;
    return log;
}

void StartLog::Record(const control::ThreadStart& start) {
    std::lock_guard lock(mutex_);
    starts_.push_back(start);
}

void StartLog::KeepForJoin(pthread_t handle) {
    std::lock_guard lock(mutex_);
    unjoined_.push_back(handle);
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
