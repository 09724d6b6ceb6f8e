// The host's log: one timestamped line per event, appended to a file that the stand-in
// executables append to as well. Never given a password.
#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

namespace host {

class HostLog {
  public:
    // Opens (creating its folder and the file when missing). Throws std::runtime_error
    // "cannot open log FILE: reason".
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
