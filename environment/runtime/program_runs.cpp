#include "runtime/program_runs.h"

#include <mutex>
#include <utility>

#include "environment/common/kept_records.h"
#include "runtime/program_run_log.h"

namespace winrt {
namespace detail {

ProgramRunLog& ProgramRunLog::Instance() {
    static ProgramRunLog log;
    return log;
}

void ProgramRunLog::Record(const control::ProgramRun& run) {
    {
        std::lock_guard lock(runs_mutex_);
        kept::Append(runs_, run);
    }
    std::lock_guard lock(observer_mutex_);
    if (observer_)
        observer_(run);
}

std::vector<control::ProgramRun> ProgramRunLog::Runs() const {
    std::lock_guard lock(runs_mutex_);
    return runs_;
}

void ProgramRunLog::Observe(control::ProgramRunObserver observer) {
    std::lock_guard lock(observer_mutex_);
    observer_ = std::move(observer);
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
    case ProgramOutcome::Failed:
        break;
    }
    return "failed";
}

std::vector<ProgramRun> ProgramRuns() {
    return detail::ProgramRunLog::Instance().Runs();
}

void ObserveProgramRuns(ProgramRunObserver observer) {
    detail::ProgramRunLog::Instance().Observe(std::move(observer));
}

} // namespace control
} // namespace winrt
