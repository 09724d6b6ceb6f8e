// An eventfd that any thread, or a signal handler, writes to wake one thread waiting in poll(2):
// the waiter checks what it waits for, waits, drains, and checks again, so no wake-up is lost.
#pragma once

#include <chrono>
#include <optional>

namespace winrt::control {

class WakeDescriptor {
  public:
    WakeDescriptor(); // throws std::runtime_error when the descriptor cannot be made
    ~WakeDescriptor();
    WakeDescriptor(const WakeDescriptor&) = delete;
    WakeDescriptor& operator=(const WakeDescriptor&) = delete;

    // Readable until drained; for poll(2) or an event loop's socket notifier.
    int Descriptor() const { return fd_; }
    // From any thread; async-signal-safe.
    void Wake() const;
    // Forgets the wake-ups so far.
    void Drain() const;
    // Waits until woken, or until timeout has passed (none: no end), then drains; true when woken.
    bool Wait(std::optional<std::chrono::milliseconds> timeout) const;

  private:
    int fd_;
};

// Waits until one of the descriptors is readable or has hung up, or the timeout (none: no end)
// has passed; false after the timeout. A signal ends the wait early, like a wake-up.
bool WaitReadable(const int* descriptors, int count,
                  std::optional<std::chrono::milliseconds> timeout);

} // namespace winrt::control
