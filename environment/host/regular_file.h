// Files the host reads or appends to by name (an INI file, the log) must be plain files: a FIFO,
// a socket or a device in their place would block the host or send its text elsewhere, so they are
// opened without blocking and then checked.
#pragma once

#include <sys/stat.h>

#include <optional>

#include "environment/common/translation.h"

namespace host {

// Nothing for a regular file, else why it is refused ("it is a FIFO, not a regular file").
std::optional<common::Message> NotRegularReason(const struct stat& status);

// Why opening the path failed with the error number: what NotRegularReason says of the path when
// it is not a regular file (a socket is refused by open itself), else the system's reason.
common::Message OpenFailureReason(const char* path, int error);

// Checks the open descriptor; nothing when it is a regular file, else the reason.
std::optional<common::Message> DescriptorNotRegular(int descriptor);

} // namespace host
