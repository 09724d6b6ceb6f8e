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
    void SetStatusLine(std::function<void(std::string)> status_line);

  private:
    HostLog& log_;
    std::mutex mutex_;
    std::function<void(std::string)> status_line_;
};

} // namespace host
