#include "environment/host/program_handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "environment/runtime/installation.h"

namespace host {

HandOverFailure HandOver(const std::string& name, char** argv) {
    std::filesystem::path program;
    try {
        program = winrt::installation::ProgramFolder() / name;
    } catch (const std::runtime_error& failure) {
        return {failure.what()};
    }
    ::execv(program.c_str(), argv);
    const int failure = errno;
    return {"cannot start " + program.string() + ": " + std::strerror(failure), failure == ENOENT};
}

} // namespace host
