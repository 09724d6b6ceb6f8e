/*
 * Queues tasks under a mutex and signals an eventfd, whose notifier calls RunPending in the event
 * loop of the thread that made the queue.
 */
#include "environment/frontends/desktop/gui_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace desktop {

GuiQueue::GuiQueue() : event_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (event_fd_ < 0)
        throw std::runtime_error(std::string("cannot create the GUI thread's wake-up: ") +
                                 std::strerror(errno));
    notifier_ = std::make_unique<QSocketNotifier>(event_fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { RunPending(); });
}

GuiQueue::~GuiQueue() {
    // The notifier watches the descriptor, so it goes before the descriptor is closed.
    notifier_.reset();
    close(event_fd_);
}

void GuiQueue::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        tasks_.push_back(std::move(task));
    }
    const std::uint64_t one = 1;
    // A full counter already wakes the loop; nothing else can fail here.
    [[maybe_unused]] const auto written = write(event_fd_, &one, sizeof one);
}

void GuiQueue::RunPending() {
    std::uint64_t count = 0;
    // Reading resets the counter before the tasks are taken: a Post after the swap signals again,
    // so its task isn't stranded.
    [[maybe_unused]] const auto read_bytes = read(event_fd_, &count, sizeof count);
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
    }
    // Runs without the lock, so a task may itself call Post; what it adds waits for the next call.
    for (auto& task : tasks)
        task();
}

void GuiQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    tasks_.clear();
}

} // namespace desktop
