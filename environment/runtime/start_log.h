// The procedures StartThread was asked to start: the record of every attempt, the switch that makes
// starts fail, the procedures still running and the threads still to be joined.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <vector>

#include "environment/common/kept_records.h"
#include "environment/runtime/runtime_control.h"

namespace winrt::detail {

class StartLog {
  public:
    static StartLog& Instance();

    bool Failing() const { return failing_.load(); }
    void SetFailing(bool fail) { failing_.store(fail); }

    // Every attempt, told to the observer as it is kept.
    kept::ObservedRecord<control::ThreadStart>& Starts() { return starts_; }
    // Keeps a started thread for JoinAll, first joining those kept earlier that have ended.
    void KeepForJoin(pthread_t handle);
    std::size_t Unjoined() const;
    // Joins every thread kept so far, including those kept while joining.
    void JoinAll();

    // A procedure's thread is about to start (Began), did not start after all or its procedure
    // has returned (Returned, which then tells the listener on that thread).
    void Began() { ++running_; }
    void Returned();
    std::size_t Running() const { return running_.load(); }
    void SetReturnListener(std::function<void()> listener);

  private:
    std::atomic<bool> failing_{false};
    std::atomic<std::size_t> running_{0};
    mutable std::mutex listener_mutex_;
    std::function<void()> return_listener_;
    kept::ObservedRecord<control::ThreadStart> starts_;
    mutable std::mutex mutex_;
    std::vector<pthread_t> unjoined_;
};

} // namespace winrt::detail
