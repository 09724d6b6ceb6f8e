/*
 * Turns each program run the runtime reports into a notice and then hands the run to the second
 * observer, if there is one. The constructor registers the lambda that does this and the
 * destructor registers an empty observer. The lambda holds the notices by reference, so they must
 * outlive this object, while the second observer is copied into it.
 */
#include "environment/host/program_run_notices.h"

#include "environment/common/translation.h"
#include "environment/runtime/program_runs.h"

namespace host {
namespace {

// Why the program did not start, in the person's language where the reason is the runtime's own.
common::Message ReasonOf(const winrt::control::ProgramRun& run) {
    // Only the NotFound reason is looked up in the catalogue; the default case passes the reason
    // on word for word.
    switch (run.outcome) {
    case winrt::control::ProgramOutcome::NotFound:
        return common::Message::Catalogued(run.reason);
    case winrt::control::ProgramOutcome::NotExecutable:
        return common::Text("%s is not an executable file", run.executable.string());
    default:
        return common::Message::Verbatim(run.reason);
    }
}

} // namespace

common::Message CannotStart(const winrt::control::ProgramRun& run) {
    return common::Text("cannot start %s: %s", run.program, ReasonOf(run));
}

ProgramRunNotices::ProgramRunNotices(Notices& notices, winrt::control::ProgramRunObserver also) {
    winrt::control::ObserveProgramRuns([&notices, also](const winrt::control::ProgramRun& run) {
        if (run.outcome != winrt::control::ProgramOutcome::Started)
            notices.Tell(CannotStart(run));
        else
            notices.Tell(common::Text("started %s (process %d)", run.program, run.pid));
        if (also)
            also(run);
    });
}

ProgramRunNotices::~ProgramRunNotices() {
    winrt::control::ObserveProgramRuns({});
}

} // namespace host
