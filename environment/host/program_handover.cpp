#include "environment/host/program_handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

HandOverFailure HandOver(const std::string& name, char** argv) {
    std::error_code error;
    const auto running = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {"cannot find the running program: " + error.message()};
    const auto program = running.parent_path() / name;
    ::execv(program.c_str(), argv);
    const int failure = errno;
    return {"cannot start " + program.string() + ": " + std::strerror(failure), failure == ENOENT};
}

} // namespace host
