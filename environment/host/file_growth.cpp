// The watch is an inotify descriptor for writes to the one file.
#include "environment/host/file_growth.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace host {

FileGrowth::FileGrowth(const std::filesystem::path& file)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, file.c_str(), IN_MODIFY) < 0) {
        close(fd_);
        fd_ = -1;
    }
}

FileGrowth::~FileGrowth() {
    if (fd_ >= 0)
        close(fd_);
}

} // namespace host
