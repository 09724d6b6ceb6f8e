// While this object lives, the process's standard error (and so that of every program it runs)
// goes to the host's log, so that nothing writes over the terminal the front end draws.
#pragma once

#include <filesystem>

namespace host {

class StderrToLog {
  public:
    explicit StderrToLog(const std::filesystem::path& log_file);
    ~StderrToLog(); // the terminal's standard error again
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;
    // Where the process's standard error went before: for the host's own last words.
    int Original() const { return saved_ == -1 ? 2 : saved_; }

  private:
    int saved_ = -1;
};

} // namespace host
