// Running another program as a new process: no shell, a fixed lookup rule, the parameter text as
// one argument, none of our file descriptors or of the host's own environment variables
// inherited, and every child reaped.
#include <locale.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "environment/common/translation.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "environment/runtime/child_reaper.h"
#include "environment/runtime/launch_environment.h"
#include "environment/runtime/program_run_log.h"
#include "environment/runtime/runtime_control.h"
#include "environment/runtime/spawn_settings.h"
#include "platform/window_runtime.h"

extern char** environ;

namespace winrt {
namespace {

namespace fs = std::filesystem;
using control::ProgramOutcome;
using control::ProgramRun;

bool IsRunnableFile(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Where the lookup ended: the file to run, or the first file of that name that cannot be run.
struct Lookup {
    std::optional<fs::path> runnable;
    std::optional<fs::path> refused;
};

// A directory counts only when it is absolute: an empty or relative one would mean the current
// directory.
bool IsSearched(const fs::path& directory) {
    return !directory.empty() && directory.is_absolute();
}

// The file of that name in a searched directory, joined as the path's `/` joins them.
std::string FileIn(const fs::path& directory, std::string_view program) {
    std::string file = directory.native();
    if (file.back() != '/')
        file += '/';
    file += program;
    return file;
}

void LookIn(const fs::path& directory, std::string_view program, Lookup& lookup) {
    if (!IsSearched(directory))
        return;
    fs::path candidate = FileIn(directory, program);
    std::error_code error;
    if (IsRunnableFile(candidate))
        lookup.runnable = std::move(candidate);
    else if (!lookup.refused && fs::exists(candidate, error))
        lookup.refused = std::move(candidate);
}

// A program is named by its file name alone, never by a path.
bool IsFileName(std::string_view program) {
    return !program.empty() && program.find('/') == std::string_view::npos;
}

// The host's directory of executables first, then each absolute entry of PATH.
Lookup Locate(std::string_view program) {
    Lookup lookup;
    if (!IsFileName(program))
        return lookup;
    LookIn(control::ExecutableDirectory(), program, lookup);
    const char* path_variable = std::getenv("PATH");
    std::string_view entries = path_variable != nullptr ? path_variable : "";
    while (!lookup.runnable && !entries.empty()) {
        const std::size_t colon = entries.find(':');
        LookIn(fs::path(entries.substr(0, colon)), program, lookup);
        entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
    }
    return lookup;
}

ProgramOutcome OutcomeOfSpawnError(int error) {
    switch (error) {
    case ENOENT:
        return ProgramOutcome::NotFound;
    case EACCES:
        return ProgramOutcome::NotExecutable;
    case ENOEXEC:
        return ProgramOutcome::BadFormat;
    default:
        return ProgramOutcome::Failed;
    }
}

// The child gets the spawn settings and the launch environment; program and parameter text are
// its two arguments, which the spawn only reads. Returns 0 or the error number.
int Spawn(const char* executable, std::string& program, std::string& parameter_text, pid_t& child) {
    const detail::SpawnSettings& settings = detail::ChildSpawnSettings();
    char* arguments[] = {program.data(), parameter_text.data(), nullptr};
    std::vector<char*> environment = detail::LaunchEnvironment(environ);
    return posix_spawn(&child, executable, &settings.actions, &settings.attributes, arguments,
                       environment.data());
}

// The system's reason in English, whatever the person's language: the record feeds the audit and
// the log, which read the same in every language.
std::string EnglishReason(int error) {
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return english ? ::strerror_l(error, english) : std::strerror(error);
}

void Started(ProgramRun& run, pid_t child) {
    run.outcome = ProgramOutcome::Started;
    run.pid = child;
    detail::ReapWhenDone(child);
}

// The program the host's directory holds is spawned without being looked at first, since a spawn
// that succeeds proves it runnable; only when it fails does the lookup run, which tells a file
// that cannot be run from a runnable one whose spawn failed, and goes on to PATH.
bool StartedFromExecutableDirectory(ProgramRun& run, std::string& parameter_text) {
    const fs::path directory = control::ExecutableDirectory();
    if (!IsFileName(run.program) || !IsSearched(directory))
        return false;
    std::string file = FileIn(directory, run.program);
    pid_t child = 0;
    if (Spawn(file.c_str(), run.program, parameter_text, child) != 0)
        return false;
    run.executable = std::move(file);
    Started(run, child);
    return true;
}

ProgramRun Attempt(std::string_view program, std::string_view parameter_text) {
    ProgramRun run;
    run.program = std::string(program);
    run.thread = CurrentThread();
    std::string parameter(parameter_text);
    if (StartedFromExecutableDirectory(run, parameter))
        return run;
    Lookup lookup = Locate(program);
    if (!lookup.runnable) {
        if (lookup.refused) {
            run.outcome = ProgramOutcome::NotExecutable;
            run.executable = std::move(*lookup.refused);
            run.reason = run.executable.string() + " is not an executable file";
        } else {
            run.outcome = ProgramOutcome::NotFound;
            run.reason = N_("not found in the directory of executables or PATH");
        }
        return run;
    }
    run.executable = std::move(*lookup.runnable);
    pid_t child = 0;
    const int error = Spawn(run.executable.c_str(), run.program, parameter, child);
    if (error != 0) {
        run.outcome = OutcomeOfSpawnError(error);
        run.reason = EnglishReason(error);
        if (!run.reason.empty())
            run.reason[0] =
                static_cast<char>(std::tolower(static_cast<unsigned char>(run.reason[0])));
        return run;
    }
    Started(run, child);
    return run;
}

} // namespace

// Only the record and the host's observer learn why a program did not run; the user is told
// nothing, and the parameter text, which holds the user's password, is kept nowhere.
bool RunProgram(std::string_view program, std::string_view parameter_text) {
    const ProgramRun run = Attempt(program, parameter_text);
    detail::ProgramRunLog().Record(run);
    return run.outcome == ProgramOutcome::Started;
}

} // namespace winrt
