// Naming the kind of file that stands where a regular file was expected.
#include "environment/host/regular_file.h"

#include <cerrno>
#include <cstring>

namespace host {

std::string NotRegularReason(const struct stat& status) {
    const auto mode = status.st_mode;
    if (S_ISREG(mode))
        return {};
    const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISDIR(mode)  ? "a folder"
                                        : "not a file";
    return std::string("it is ") + kind + ", not a regular file";
}

std::string OpenFailureReason(const char* path, int error) {
    struct stat status {};
    if (error != ELOOP && ::stat(path, &status) == 0)
        if (auto reason = NotRegularReason(status); !reason.empty() && !S_ISDIR(status.st_mode))
            return reason;
    return std::strerror(error);
}

std::string DescriptorNotRegular(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) == -1)
        return std::strerror(errno);
    return NotRegularReason(status);
}

} // namespace host
