// While this object lives, every program the menu runs is told as a notice: the host's log, the
// status line of the terminal and the transcript of a script hear of it, by the program's name and
// its process, or the reason it could not start, never with its parameter text.
#pragma once

#include "environment/host/notices.h"

namespace host {

class ProgramRunNotices {
  public:
    explicit ProgramRunNotices(Notices& notices);
    ~ProgramRunNotices();
    ProgramRunNotices(const ProgramRunNotices&) = delete;
    ProgramRunNotices& operator=(const ProgramRunNotices&) = delete;
};

} // namespace host
