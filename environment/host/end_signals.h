// While an EndSignals lives, SIGTERM and SIGHUP (a session logging out) are caught: each is
// remembered and wakes thread 1, which ends every window as quitting does. A signal that was
// ignored when the object was made (as under nohup) stays ignored.
#pragma once

#include <csignal>
#include <string>

#include "environment/runtime/wake_descriptor.h"

namespace host {

class EndSignals {
  public:
    // One at a time per process; wake must outlive this object.
    explicit EndSignals(const winrt::control::WakeDescriptor& wake);
    ~EndSignals(); // the handlers that were there before
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The first signal caught, 0 while none was.
    int Caught() const;
};

// "SIGTERM", "SIGHUP", else the signal's number.
std::string SignalName(int signal_number);

} // namespace host
