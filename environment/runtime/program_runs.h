// The record of every program RunProgram was asked to run, with its outcome, and the observer a
// host installs to hear of each run as it happens. A run names the program only: the parameter text
// carries the user's password and is never kept.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_runtime.h"

namespace winrt::control {

enum class ProgramOutcome {
    Started,       // the process exists; pid holds its id
    NotFound,      // no such file in the directory of executables or on PATH
    NotExecutable, // a file of that name, but not a regular file one may execute
    BadFormat,     // the kernel refused the file's format (exec format error)
    Failed,        // any other reason the process could not be created
};

struct ProgramRun {
    std::string program;              // as the caller named it
    std::filesystem::path executable; // the file found, empty when none was
    ProgramOutcome outcome = ProgramOutcome::NotFound;
    pid_t pid = 0;           // Started only
    std::string reason;      // why it did not start, for a log; empty when it started
    ThreadNumber thread = 0; // the runtime thread that asked, 0 outside numbered threads
};

// "started", "not found", "not executable", "exec format error" or "failed".
std::string_view OutcomeName(ProgramOutcome outcome);

// The RunProgram calls so far, oldest first: at least the newest kept::kKeptEntries / 2.
std::vector<ProgramRun> ProgramRuns();
// How many RunProgram calls there were, and those after the first `seen` of them (as far as they
// are kept); seen then counts them all.
std::uint64_t ProgramRunsRecorded();
std::vector<ProgramRun> ProgramRunsAfter(std::uint64_t& seen);

// Called on the thread that called RunProgram, once per call, after the run is recorded.
// Installing another observer (or an empty one) waits for a call into the previous one to return.
// An observer must not call RunProgram or ObserveProgramRuns.
using ProgramRunObserver = std::function<void(const ProgramRun&)>;
void ObserveProgramRuns(ProgramRunObserver observer);

} // namespace winrt::control
