// This process's standard input and output on a new pseudo-terminal, for tests of the terminal
// front end in the test's own process: what the front end writes is read and kept, and keys can
// be typed to it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace test {

class StdioPseudoTerminal {
  public:
    StdioPseudoTerminal(); // 40 rows by 100 columns
    ~StdioPseudoTerminal();
    StdioPseudoTerminal(const StdioPseudoTerminal&) = delete;
    StdioPseudoTerminal& operator=(const StdioPseudoTerminal&) = delete;

    bool Open() const { return !name_.empty(); }

    // Writes to the terminal until it takes no more: from now on a write there waits until
    // StartReading. The kernel moves what was written on to the reading side in the background,
    // so room may come back once: it is written full until a pause leaves no room.
    void Fill() const;
    // Someone reads the terminal (again): what was written goes through and is kept.
    void StartReading();
    // Whether the text was written to the terminal within the time; reads from now on.
    bool WaitFor(std::string_view text, std::chrono::milliseconds timeout);
    // Everything written to the terminal and read so far.
    std::string Written();
    // Types the bytes as the person at the terminal would.
    void Type(std::string_view bytes) const;

  private:
    int master_ = -1;
    std::string name_;
    int saved_in_ = -1, saved_out_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable grown_;
    std::string written_;
};

} // namespace test
