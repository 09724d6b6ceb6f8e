// While this object lives, every program the menu could not start is told as a notice: the host's
// log, the status line of the terminal and the transcript of a script hear of it, by the program's
// name and the reason, never with its parameter text.
#pragma once

#include "environment/host/notices.h"

namespace host {

class FailedStartNotices {
  public:
    explicit FailedStartNotices(Notices& notices);
    ~FailedStartNotices();
    FailedStartNotices(const FailedStartNotices&) = delete;
    FailedStartNotices& operator=(const FailedStartNotices&) = delete;
};

} // namespace host
