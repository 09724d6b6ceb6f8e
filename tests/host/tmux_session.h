// A program running in a real terminal: a private tmux server with one session of a given size,
// keys sent to it and the screen read back.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace hosttest {

class TmuxSession {
  public:
    // Starts the shell command in a detached session of columns x rows.
    TmuxSession(const std::string& command, int columns, int rows);
    ~TmuxSession(); // kills the server

    void Send(const std::vector<std::string>& keys) const;
    // Bytes as the terminal would send them (a mouse report, say), not tmux key names.
    void SendBytes(const std::string& bytes) const;
    void Resize(int columns, int rows) const;
    std::string Screen() const;
    // Waits until the screen shows the text; false (after the timeout) when it never did.
    bool WaitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  private:
    std::string socket_;
};

} // namespace hosttest
