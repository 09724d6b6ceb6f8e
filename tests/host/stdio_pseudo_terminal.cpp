#include "tests/host/stdio_pseudo_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/ioctl.h>

#include <cstdio>
#include <cstdlib>

namespace test {

using namespace std::chrono_literals;

StdioPseudoTerminal::StdioPseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return;
    name_ = ptsname(master_);
    const int slave = open(name_.c_str(), O_RDWR | O_NOCTTY);
    const winsize size{40, 100, 0, 0};
    ioctl(slave, TIOCSWINSZ, &size);
    saved_in_ = dup(STDIN_FILENO);
    saved_out_ = dup(STDOUT_FILENO);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
}

StdioPseudoTerminal::~StdioPseudoTerminal() {
    if (master_ < 0)
        return;
    StartReading();
    fflush(stdout);
    if (saved_in_ >= 0) {
        dup2(saved_in_, STDIN_FILENO);
        dup2(saved_out_, STDOUT_FILENO);
        close(saved_in_);
        close(saved_out_);
    }
    if (reader_.joinable()) // the terminal is closed: its reads end
        reader_.join();
    close(master_);
}

void StdioPseudoTerminal::Fill() const {
    const int writer = open(name_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    const std::string block(4096, 'x');
    for (bool wrote = true; wrote;) {
        wrote = false;
        while (write(writer, block.data(), block.size()) > 0)
            wrote = true;
        std::this_thread::sleep_for(50ms);
    }
    close(writer);
}

void StdioPseudoTerminal::StartReading() {
    if (reader_.joinable())
        return;
    reader_ = std::thread([this] {
        char buffer[4096];
        for (ssize_t got; (got = read(master_, buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex_);
            written_.append(buffer, static_cast<std::size_t>(got));
            grown_.notify_all();
        }
    });
}

bool StdioPseudoTerminal::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
    StartReading();
    std::unique_lock lock(mutex_);
    return grown_.wait_for(lock, timeout, [&] { return written_.find(text) != std::string::npos; });
}

std::string StdioPseudoTerminal::Written() {
    std::lock_guard lock(mutex_);
    return written_;
}

void StdioPseudoTerminal::Type(std::string_view bytes) const {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::perror("cannot type to the pseudo-terminal");
}

} // namespace test
