// A program run in a pseudo-terminal of its own, for timing what its screen shows: its output is
// read as it comes and searched for a text, and keys are written to it as a terminal would.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class PseudoTerminal {
  public:
    // Starts the program (argv[0] a path) on a terminal of the given size, with the variables
    // given set on top of the environment; Started() says whether it could be.
    PseudoTerminal(const std::vector<std::string>& command,
                   const std::vector<std::string>& variables, unsigned short rows,
                   unsigned short columns) {
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (const std::string& word : command)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            for (const std::string& variable : variables)
                putenv(const_cast<char*>(variable.c_str()));
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~PseudoTerminal() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Started() const { return pid_ > 0 && master_ >= 0; }

    // Waits until the output written since the last Send shows the text; false when it has not
    // within the time-out or the program ended.
    bool WaitFor(std::string_view text, std::chrono::milliseconds time_out) {
        const auto until = std::chrono::steady_clock::now() + time_out;
        while (output_.find(text, searched_from_) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return false;
        }
        return true;
    }
    // Reads until the program has written nothing for the given time.
    void WaitQuiet(std::chrono::milliseconds quiet) {
        while (ReadSome(static_cast<int>(quiet.count()))) {
        }
    }
    // Writes keys as the terminal would; later waits look only at what is written after them.
    void Send(std::string_view keys) {
        searched_from_ = output_.size();
        while (!keys.empty()) {
            const ssize_t written = write(master_, keys.data(), keys.size());
            if (written <= 0)
                return;
            keys.remove_prefix(static_cast<std::size_t>(written));
        }
    }

  private:
    // One read of what the program wrote, waiting at most the time given; false on time-out or end.
    bool ReadSome(int wait_ms) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, wait_ms) <= 0)
            return false;
        char buffer[65536];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
    std::size_t searched_from_ = 0;
};

} // namespace bench
