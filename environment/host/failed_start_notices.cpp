/*
 * Passes each program run that did not end as started on to the notices, until the destructor
 * installs an empty observer; the notices must therefore outlive the object.
 */
#include "environment/host/failed_start_notices.h"

#include "runtime/program_runs.h"

namespace host {

FailedStartNotices::FailedStartNotices(Notices& notices) {
    winrt::control::ObserveProgramRuns([&notices](const winrt::control::ProgramRun& run) {
        if (run.outcome != winrt::control::ProgramOutcome::Started)
            notices.Tell("cannot start " + run.program + ": " + run.reason);
    });
}

FailedStartNotices::~FailedStartNotices() {
    winrt::control::ObserveProgramRuns({});
}

} // namespace host
