#include "environment/host/program_run_notices.h"

#include "environment/runtime/program_runs.h"

namespace host {

ProgramRunNotices::ProgramRunNotices(Notices& notices, winrt::control::ProgramRunObserver also) {
    winrt::control::ObserveProgramRuns([&notices, also](const winrt::control::ProgramRun& run) {
        if (run.outcome != winrt::control::ProgramOutcome::Started)
            notices.Tell("cannot start " + run.program + ": " + run.reason);
        else
            notices.Tell("started " + run.program + " (process " + std::to_string(run.pid) + ")");
        if (also)
            also(run);
    });
}

ProgramRunNotices::~ProgramRunNotices() {
    winrt::control::ObserveProgramRuns({});
}

} // namespace host
