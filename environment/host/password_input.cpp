// Echo is switched off on the terminal while the password is typed and restored afterwards.
#include "environment/host/password_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace host {
namespace {

// A signal that ends the program while the password is typed (Ctrl+C, a hang-up, kill) must not
// leave the person's terminal without echo: its handler puts the settings back and lets the
// signal end the program as it would have.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
termios saved_for_signal{};

extern "C" void RestoreEchoAndEnd(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_for_signal);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

class EchoOff {
  public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        saved_for_signal = saved_;
        struct sigaction restore {};
        restore.sa_handler = RestoreEchoAndEnd;
        sigemptyset(&restore.sa_mask);
        // A signal the program was started to ignore stays ignored.
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            if (sigaction(kEndingSignals[i], nullptr, &previous_[i]) == 0 &&
                previous_[i].sa_handler != SIG_IGN)
                sigaction(kEndingSignals[i], &restore, nullptr);
        installed_ = true;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        if (installed_)
            for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
                sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool Active() const { return active_; }

  private:
    termios saved_{};
    std::array<struct sigaction, kEndingSignals.size()> previous_{};
    bool installed_ = false;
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
    std::optional<std::string> password;
    {
        EchoOff quiet;
        if (!quiet.Active())
            return std::nullopt;
        // Asked only once echo is off, so nothing typed after the prompt is ever shown.
        std::fprintf(stderr, "%.*s", static_cast<int>(prompt.size()), prompt.data());
        password = ReadLine();
    }
    std::fputs("\n", stderr);
    return password;
}

} // namespace host
