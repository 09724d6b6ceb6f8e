// A watch on a file that other programs append to (the host's log, where the stand-in executables
// write their runs): its descriptor becomes readable when the file was written.
#pragma once

#include <filesystem>

namespace host {

class FileGrowth {
  public:
    // Without a watch (the file cannot be watched), Descriptor() is -1.
    explicit FileGrowth(const std::filesystem::path& file);
    ~FileGrowth();
    FileGrowth(const FileGrowth&) = delete;
    FileGrowth& operator=(const FileGrowth&) = delete;

    // Non-blocking; read it empty after each wake-up.
    int Descriptor() const { return fd_; }

  private:
    int fd_;
};

} // namespace host
