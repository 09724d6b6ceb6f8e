// Reads the runtime's records of program runs and thread starts from its own place in each, so
// that no failure is missed when a record drops its oldest entries.
#include "environment/host/launch_failures.h"

#include "environment/host/procedure_starts.h"
#include "environment/host/program_run_notices.h"
#include "environment/runtime/program_runs.h"
#include "environment/runtime/runtime_control.h"

namespace host {

LaunchFailures::LaunchFailures()
    : program_runs_seen_(winrt::control::ProgramRunsRecorded()),
      thread_starts_seen_(winrt::control::ThreadStartsRecorded()) {}

std::optional<common::Message> LaunchFailures::Take() {
    for (const auto& run : winrt::control::ProgramRunsAfter(program_runs_seen_))
        if (run.outcome != winrt::control::ProgramOutcome::Started)
            failed_.push_back(CannotStart(run));
    for (const auto& start : winrt::control::ThreadStartsAfter(thread_starts_seen_))
        if (start.number == 0)
            failed_.push_back(CannotStart(start));
    if (failed_.empty())
        return std::nullopt;
    auto failed = std::move(failed_.front());
    failed_.pop_front();
    return failed;
}

} // namespace host
