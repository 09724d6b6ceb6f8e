// Work started on a thread of its own so that it is done by the time the work after it needs it,
// instead of holding up the window's first paint.
#pragma once

#include <thread>

namespace desktop {

class WorkAhead {
  public:
    // Where the thread cannot be started nothing is done ahead: what the work prepares is then
    // done at its first use, as it would have been without it.
    explicit WorkAhead(void (*work)());
    ~WorkAhead();
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // Returns once the work is done.
    void Wait();

  private:
    std::thread thread_;
};

} // namespace desktop
