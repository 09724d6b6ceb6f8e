// The host's log: one timestamped line per event, appended to a file that the stand-in
// executables append to as well. Never given a password.
#pragma once

#include <fcntl.h>

#include <filesystem>
#include <mutex>
#include <string_view>

namespace host {

// How every program of the host opens the log: appending, never through a symbolic link, and
// never waiting for a reader (a FIFO in the log's place is refused, not waited on).
inline constexpr int kLogFlags =
    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

class HostLog {
  public:
    // Opens (creating its folders, for the owner only, and the file when missing). Throws
    // std::runtime_error "cannot open log FILE: reason", also when FILE is a symbolic link or
    // anything but a regular file (a FIFO, a socket, a device).
    explicit HostLog(const std::filesystem::path& path);
    ~HostLog();
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Thread-safe.
    void Write(std::string_view line);

  private:
    std::filesystem::path path_;
    std::mutex mutex_;
    int descriptor_ = -1;
};

} // namespace host
