// Where RunProgram records each run and reaches the host's observer.
#pragma once

#include <mutex>
#include <vector>

#include "runtime/program_runs.h"

namespace winrt::detail {

class ProgramRunLog {
  public:
    static ProgramRunLog& Instance();

    // Keeps the run, then tells the observer, if one is installed.
    void Record(const control::ProgramRun& run);
    std::vector<control::ProgramRun> Runs() const;
    void Observe(control::ProgramRunObserver observer);

  private:
    mutable std::mutex runs_mutex_;
    std::vector<control::ProgramRun> runs_;
    std::mutex observer_mutex_; // held while the observer runs, so replacing it waits
    control::ProgramRunObserver observer_;
};

} // namespace winrt::detail
