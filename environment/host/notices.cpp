// Notices to the log and the status line.
#include "environment/host/notices.h"

namespace host {

void Notices::Tell(const common::Message& notice) {
    log_.Write(notice.English());
    std::lock_guard lock(mutex_);
    if (status_line_)
        status_line_(notice.Shown());
}

void Notices::SetStatusLine(std::function<void(std::string)> status_line) {
    std::lock_guard lock(mutex_);
    status_line_ = std::move(status_line);
}

} // namespace host
