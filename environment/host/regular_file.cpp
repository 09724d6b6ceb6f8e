// Naming the kind of file that stands where a regular file was expected.
#include "environment/host/regular_file.h"

#include <cerrno>
#include <cstring>

namespace host {

std::optional<common::Message> NotRegularReason(const struct stat& status) {
    const auto mode = status.st_mode;
    if (S_ISREG(mode))
        return std::nullopt;
    return S_ISFIFO(mode)   ? common::Text("it is a FIFO, not a regular file")
           : S_ISSOCK(mode) ? common::Text("it is a socket, not a regular file")
           : S_ISCHR(mode)  ? common::Text("it is a character device, not a regular file")
           : S_ISBLK(mode)  ? common::Text("it is a block device, not a regular file")
           : S_ISDIR(mode)  ? common::Text("it is a folder, not a regular file")
                            : common::Text("it is not a file, not a regular file");
}

// Looks at the path again after the failed open. For a regular file, say one refused with EACCES,
// NotRegularReason returns nothing and the system's text is used.
common::Message OpenFailureReason(const char* path, int error) {
    struct stat status {};
    // stat follows symbolic links, so after ELOOP it could describe the link's target instead of
    // the link that stopped the open. Folders are left out too and keep the system's reason.
    if (error != ELOOP && ::stat(path, &status) == 0 && !S_ISDIR(status.st_mode))
        if (auto reason = NotRegularReason(status))
            return *reason;
    return common::Message::Verbatim(std::strerror(error));
}

std::optional<common::Message> DescriptorNotRegular(int descriptor) {
    struct stat status {};
    // Asks about the file actually opened, which stays the same even if the path is replaced
    // meanwhile.
    if (::fstat(descriptor, &status) == -1)
        return common::Message::Verbatim(std::strerror(errno));
    return NotRegularReason(status);
}

} // namespace host
