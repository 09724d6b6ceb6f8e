// Running another program as a new process: no shell, a fixed lookup rule, the parameter text as
// one argument, none of our file descriptors inherited, and every child reaped.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/window_runtime.h"
#include "runtime/runtime_control.h"

extern char** environ;

namespace winrt {
namespace {

namespace fs = std::filesystem;

// Only the administrator's log learns why a program did not run; the parameter text holds the
// user's password and never appears here.
void LogForAdministrator(std::string_view program, std::string_view reason) {
    std::fprintf(stderr, "kevo: cannot run %.*s: %.*s\n", static_cast<int>(program.size()),
                 program.data(), static_cast<int>(reason.size()), reason.data());
}

bool IsRunnableFile(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A directory counts only when it is absolute: an empty or relative one would mean the current
// directory.
std::optional<fs::path> RunnableIn(const fs::path& directory, std::string_view program) {
    if (directory.empty() || !directory.is_absolute())
        return std::nullopt;
    fs::path candidate = directory / program;
    if (IsRunnableFile(candidate))
        return candidate;
    return std::nullopt;
}

// The host's directory of executables first, then each absolute entry of PATH.
std::optional<fs::path> Locate(std::string_view program) {
    if (program.empty() || program.find('/') != std::string_view::npos)
        return std::nullopt;
    if (auto found = RunnableIn(control::ExecutableDirectory(), program))
        return found;
    const char* path_variable = std::getenv("PATH");
    std::string_view entries = path_variable != nullptr ? path_variable : "";
    while (!entries.empty()) {
        const std::size_t colon = entries.find(':');
        const std::string_view entry = entries.substr(0, colon);
        if (auto found = RunnableIn(fs::path(entry), program))
            return found;
        entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
    }
    return std::nullopt;
}

// The child gets only descriptors 0 to 2 and a clear signal mask.
std::optional<pid_t> Spawn(const fs::path& executable, std::string program,
                           std::string parameter_text) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_init(&attributes);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    char* arguments[] = {program.data(), parameter_text.data(), nullptr};
    pid_t child = 0;
    const int result =
        posix_spawn(&child, executable.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        LogForAdministrator(program, std::error_code(result, std::generic_category()).message());
        return std::nullopt;
    }
    return child;
}

// Nobody waits for the program, so a thread of its own collects its exit status.
void ReapWhenDone(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "kevo: cannot watch process %d: %s\n", static_cast<int>(child),
                     error.what());
    }
}

} // namespace

bool RunProgram(std::string_view program, std::string_view parameter_text) {
    const std::optional<fs::path> executable = Locate(program);
    if (!executable) {
        LogForAdministrator(program, "not found in the directory of executables or PATH");
        return false;
    }
    const std::optional<pid_t> child =
        Spawn(*executable, std::string(program), std::string(parameter_text));
    if (!child)
        return false;
    ReapWhenDone(*child);
    return true;
}

} // namespace winrt
