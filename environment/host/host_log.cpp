// Appending whole lines with one write each, so lines of several processes never interleave.
#include "environment/host/host_log.h"

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/private_directory.h"
#include "environment/host/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace host {
namespace {

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

HostLog::HostLog(const std::filesystem::path& path) : path_(path) {
    std::error_code error; // opening the file reports a folder that could not be made
    if (path.has_parent_path())
        CreatePrivateDirectories(path.parent_path(), error);
    // A symbolic link in the log's place could point the host's writes at any file of its user.
    descriptor_ = ::open(path.c_str(), kLogFlags, 0600);
    const auto failure = [&path](const common::Message& reason) {
        return common::Failure(common::Text("cannot open log %s: %s", path.string(), reason));
    };
    if (descriptor_ == -1)
        throw failure(errno == ELOOP
                          ? common::Text("it is a symbolic link, which the log never follows")
                          : OpenFailureReason(path.c_str(), errno));
    if (const auto reason = DescriptorNotRegular(descriptor_)) {
        ::close(descriptor_);
        descriptor_ = -1;
        throw failure(*reason);
    }
}

HostLog::~HostLog() {
    if (descriptor_ != -1)
        ::close(descriptor_);
}

void HostLog::Write(std::string_view line) {
    // One line each, whatever a notice repeats: a line break in it could forge a line.
    const std::string text = Timestamp() + " kevo-host: " + common::SafeLine(line) + "\n";
    std::lock_guard lock(mutex_);
    // A log that cannot be written must not stop the host.
    [[maybe_unused]] const auto written = ::write(descriptor_, text.data(), text.size());
}

} // namespace host
