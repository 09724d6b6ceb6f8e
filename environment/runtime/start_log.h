// The procedures StartThread was asked to start: the record of every attempt, the switch that makes
// starts fail, and the threads still to be joined.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <pthread.h>
#include <vector>

#include "runtime/runtime_control.h"

namespace winrt::detail {

class StartLog {
  public:
    static StartLog& Instance();

    bool Failing() const { return failing_.load(); }
    void SetFailing(bool fail) { failing_.store(fail); }

    // Keeps the start, then tells the observer, if one is installed.
    void Record(const control::ThreadStart& start);
    void Observe(control::ThreadStartObserver observer);
    // Keeps a started thread for JoinAll, first joining those kept earlier that have ended.
    void KeepForJoin(pthread_t handle);
    std::size_t Unjoined() const;
    std::vector<control::ThreadStart> Starts() const;
    // Joins every thread kept so far, including those kept while joining.
    void JoinAll();

  private:
    std::atomic<bool> failing_{false};
    mutable std::mutex mutex_;
    std::vector<control::ThreadStart> starts_;
    std::vector<pthread_t> unjoined_;
    std::mutex observer_mutex_; // held while the observer runs, so replacing it waits
    control::ThreadStartObserver observer_;
};

} // namespace winrt::detail
