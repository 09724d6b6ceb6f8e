// Where RunProgram records each run and reaches the host's observer.
#pragma once

#include "environment/common/kept_records.h"
#include "environment/runtime/program_runs.h"

namespace winrt::detail {

kept::ObservedRecord<control::ProgramRun>& ProgramRunLog();

} // namespace winrt::detail
