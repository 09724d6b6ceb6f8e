/*
 * Lets a host read the record of program runs and observe new ones. The functions for this forward
 * to the one log that ProgramRunLog creates on first use, the same log RunProgram records into.
 */
#include "environment/runtime/program_runs.h"

#include <utility>

#include "environment/runtime/program_run_log.h"

namespace winrt {
namespace detail {

kept::ObservedRecord<control::ProgramRun>& ProgramRunLog() {
    static kept::ObservedRecord<control::ProgramRun> log;
    return log;
}

} // namespace detail

namespace control {

std::string_view OutcomeName(ProgramOutcome outcome) {
    switch (outcome) {
    case ProgramOutcome::Started:
        return "started";
    case ProgramOutcome::NotFound:
        return "not found";
    case ProgramOutcome::NotExecutable:
        return "not executable";
    case ProgramOutcome::BadFormat:
        return "exec format error";
    // Leaves the switch for the shared return. Without a default case, compilers can warn when a
    // new outcome is not handled.
    case ProgramOutcome::Failed:
        break;
    }
    return "failed";
}

std::vector<ProgramRun> ProgramRuns() {
    return detail::ProgramRunLog().Entries();
}

std::uint64_t ProgramRunsRecorded() {
    return detail::ProgramRunLog().Recorded();
}

// Passing the same variable again yields just the runs recorded since; starting from 0 yields all
// that are kept.
std::vector<ProgramRun> ProgramRunsAfter(std::uint64_t& seen) {
    return detail::ProgramRunLog().EntriesAfter(seen);
}

void ObserveProgramRuns(ProgramRunObserver observer) {
    detail::ProgramRunLog().Observe(std::move(observer));
}

} // namespace control
} // namespace winrt
