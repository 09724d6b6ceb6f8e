// Work handed to the GUI thread from any thread: each task is queued under a lock and an eventfd
// wakes the GUI thread's event loop through a socket notifier, so nothing polls. The lock, not
// Qt's own event queue, carries the data between threads.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QSocketNotifier;

namespace desktop {

class GuiQueue {
  public:
    // Created on the GUI thread, whose event loop runs the tasks.
    GuiQueue();
    ~GuiQueue();
    GuiQueue(const GuiQueue&) = delete;
    GuiQueue& operator=(const GuiQueue&) = delete;

    // From any thread; the task runs on the GUI thread, in the order posted. Dropped after Close.
    void Post(std::function<void()> task);
    // Runs what is queued now; on the GUI thread.
    void RunPending();
    // Drops what is queued and takes no more tasks.
    void Close();

  private:
    int event_fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    bool closed_ = false;
};

} // namespace desktop
