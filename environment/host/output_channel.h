// A stream buffer over a file descriptor (standard output) that keeps the first write error, so a
// command can end with the reason its output was lost (a full disk, a closed pipe).
#pragma once

#include <array>
#include <streambuf>

namespace host {

class OutputChannel : public std::streambuf {
  public:
    explicit OutputChannel(int descriptor);
    ~OutputChannel() override;
    OutputChannel(const OutputChannel&) = delete;
    OutputChannel& operator=(const OutputChannel&) = delete;

    // Writes what is buffered; the errno of the first failed write, 0 when every write succeeded.
    int Finish();

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool WriteBuffered();

    int descriptor_;
    int error_ = 0;
    std::array<char, 4096> buffer_{};
};

} // namespace host
