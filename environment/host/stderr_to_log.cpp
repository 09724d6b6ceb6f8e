// Descriptor 2 is pointed at the log and restored afterwards.
#include "environment/host/stderr_to_log.h"

#include "environment/host/host_log.h"

#include <fcntl.h>
#include <unistd.h>

namespace host {

StderrToLog::StderrToLog(const std::filesystem::path& log_file) {
    const int log = ::open(log_file.c_str(), kLogFlags, 0600);
    if (log == -1)
        return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ == -1 || ::dup2(log, STDERR_FILENO) == -1) {
        if (saved_ != -1)
            ::close(saved_);
        saved_ = -1;
    }
    ::close(log);
}

StderrToLog::~StderrToLog() {
    if (saved_ == -1)
        return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

} // namespace host
