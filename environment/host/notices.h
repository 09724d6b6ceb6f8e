// What the host tells the person: every notice goes to the log in English and, when a front end
// shows a status line, to that line too, in the person's language.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "environment/common/translation.h"
#include "environment/host/host_log.h"

namespace host {

class Notices {
  public:
    explicit Notices(HostLog& log) : log_(log) {}
    // Thread-safe.
    void Tell(const common::Message& notice);
    // To the log only: what the person sees happen anyway.
    void Record(const std::string& notice) { log_.Write(notice); }
    // Waits for a status line that is being told to return, so that once the line is replaced or
    // cleared nothing calls the one before; a status line must not tell notices itself.
    void SetStatusLine(std::function<void(std::string)> status_line);

  private:
    HostLog& log_;
    std::mutex mutex_; // held while the status line runs
    std::function<void(std::string)> status_line_;
};

} // namespace host
