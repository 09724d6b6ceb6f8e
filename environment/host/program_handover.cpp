/*
 * Replaces the process through execv, so whatever follows that call runs only on failure. When the
 * program folder cannot be determined, missing stays false.
 */
#include "environment/host/program_handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "environment/common/translation.h"
#include "environment/runtime/installation.h"

namespace host {

HandOverFailure HandOver(const std::string& name, char** argv) {
    std::filesystem::path program;
    try {
        program = winrt::installation::ProgramFolder() / name;
    } catch (const std::runtime_error& failure) {
        return {common::MessageOf(failure).Shown()};
    }
    ::execv(program.c_str(), argv);
    // Saved at once, because building the message may change errno.
    const int failure = errno;
    return {common::Tr("cannot start %s: %s", program.string(), std::strerror(failure)),
            failure == ENOENT};
}

} // namespace host
