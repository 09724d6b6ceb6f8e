// While this object lives, every stand-in procedure that runs opens its window and keeps its
// thread until the person closes it; the host learns which procedure threads have ended.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "environment/host/notices.h"
#include "platform/window_runtime.h"

namespace host {

class StandInWindows {
  public:
    // ended, when given, is called on the procedure's thread each time one has ended, so an event
    // loop can take TakeEnded() then; running_changed each time Running() has changed, so a
    // waiter for it can look again. Neither may block.
    explicit StandInWindows(Notices& notices, std::function<void()> ended = nullptr,
                            std::function<void()> running_changed = nullptr);
    ~StandInWindows(); // removes the hook
    StandInWindows(const StandInWindows&) = delete;
    StandInWindows& operator=(const StandInWindows&) = delete;

    // The threads whose procedure returned since the last call, oldest first.
    std::vector<winrt::ThreadNumber> TakeEnded();
    // How many stand-in procedures are running now (their windows open or about to open).
    std::size_t Running() const;

  private:
    mutable std::mutex mutex_;
    std::vector<winrt::ThreadNumber> ended_;
    std::size_t running_ = 0;
};

} // namespace host
