// The host's error manager: every error reported through it goes to the host's log with the
// procedure it was reported for.
#pragma once

#include "environment/host/host_log.h"
#include "platform/shared_data.h"

namespace host {

class LogErrorClass : public ErrorClass {
  public:
    explicit LogErrorClass(HostLog& log) : log_(log) {}
    void Throw(int code, std::string_view message) override;

  private:
    HostLog& log_;
};

} // namespace host
