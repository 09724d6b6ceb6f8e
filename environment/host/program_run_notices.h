// While this object lives, every program the menu runs is told as a notice: the host's log, the
// status line of the terminal and the transcript of a script hear of it, by the program's name and
// its process, or the reason it could not start, never with its parameter text.
#pragma once

#include "environment/host/notices.h"
#include "environment/runtime/program_runs.h"

namespace host {

class ProgramRunNotices {
  public:
    // Each run is then passed on to also, when it is given.
    explicit ProgramRunNotices(Notices& notices, winrt::control::ProgramRunObserver also = {});
    ~ProgramRunNotices();
    ProgramRunNotices(const ProgramRunNotices&) = delete;
    ProgramRunNotices& operator=(const ProgramRunNotices&) = delete;
};

// What a person is told of a program that did not start: "cannot start PROGRAM: reason", the
// runtime's own reasons in the person's language.
common::Message CannotStart(const winrt::control::ProgramRun& run);

} // namespace host
