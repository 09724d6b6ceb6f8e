// Echo is switched off on the terminal while the password is typed and restored afterwards.
#include "environment/host/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace host {
namespace {

class EchoOff {
  public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool Active() const { return active_; }

  private:
    termios saved_{};
    bool active_ = false;
};

std::optional<std::string> ReadLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

std::optional<std::string> ReadPassword(std::string_view prompt, bool from_stdin) {
    if (from_stdin)
        return ReadLine();
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    std::fprintf(stderr, "%.*s", static_cast<int>(prompt.size()), prompt.data());
    std::optional<std::string> password;
    {
        EchoOff quiet;
        if (!quiet.Active())
            return std::nullopt;
        password = ReadLine();
    }
    std::fputs("\n", stderr);
    return password;
}

} // namespace host
