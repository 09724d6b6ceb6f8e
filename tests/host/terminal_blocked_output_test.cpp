// A terminal that takes no output (a pseudo-terminal nobody reads, a stalled ssh link) holds up
// only the terminal's own thread: a window thread's Publish still returns at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "environment/frontends/terminal/terminal_front_end.h"
#include "window/window_definition.h"

namespace {

using namespace std::chrono_literals;

// This process's standard input and output on a new pseudo-terminal while the object lives.
class PseudoTerminal {
  public:
    PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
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

    ~PseudoTerminal() {
        StartReading();
        fflush(stdout);
        dup2(saved_in_, STDIN_FILENO);
        dup2(saved_out_, STDOUT_FILENO);
        close(saved_in_);
        close(saved_out_);
        if (reader_.joinable()) // the terminal is closed: its reads end
            reader_.join();
        close(master_);
    }

    bool Open() const { return !name_.empty(); }

    // Writes to the terminal until it takes no more: from now on a write there waits. The kernel
    // moves what was written on to the reading side in the background, so room may come back
    // once: it is written full until a pause leaves no room.
    void Fill() const {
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

    // Someone reads the terminal again: what waited to be written goes through.
    void StartReading() {
        if (reader_.joinable())
            return;
        reader_ = std::thread([this] {
            char buffer[4096];
            while (read(master_, buffer, sizeof buffer) > 0) {
            }
        });
    }

  private:
    int master_;
    std::string name_;
    int saved_in_ = -1, saved_out_ = -1;
    std::thread reader_;
};

std::shared_ptr<const winrt::WindowSnapshot> TreeWindow(int version) {
    auto snapshot = std::make_shared<winrt::WindowSnapshot>();
    snapshot->id = 1;
    snapshot->version = static_cast<std::uint64_t>(version);
    snapshot->definition = &kevo::TreeWindowDefinition();
    snapshot->title = "Window " + std::to_string(version); // every drawing differs
    snapshot->opened = true;
    snapshot->hidden = false;
    for (const auto& definition : snapshot->definition->controls) {
        winrt::ControlSnapshot control;
        control.number = definition.number;
        control.kind = definition.kind;
        snapshot->controls.push_back(control);
    }
    return snapshot;
}

// Whether seven snapshots and a status line, handed over while the terminal takes no output, were
// taken within the limit; the test's own output is back on its standard output once this returns.
bool PublishedWhileOutputIsBlocked(std::chrono::seconds limit) {
    PseudoTerminal pty;
    if (!pty.Open())
        return false;
    terminal::TerminalFrontEnd front_end({});
    if (front_end.Start())
        return false;
    front_end.Publish(TreeWindow(1));
    std::this_thread::sleep_for(200ms); // drawn
    pty.Fill();
    front_end.Publish(TreeWindow(2));
    std::this_thread::sleep_for(200ms); // the terminal's thread is drawing it, and waits to write
    auto published = std::async(std::launch::async, [&] {
        for (int version = 3; version < 10; ++version)
            front_end.Publish(TreeWindow(version));
        front_end.SetStatus("still answering");
    });
    const bool returned = published.wait_for(limit) == std::future_status::ready;
    pty.StartReading(); // lets a waiting Publish finish before the front end stops
    published.wait();
    front_end.Stop();
    return returned;
}

TEST(TerminalBlockedOutput, PublishReturnsWhileTheTerminalThreadWaitsToWrite) {
    setenv("TERM", "xterm", 1);
    EXPECT_TRUE(PublishedWhileOutputIsBlocked(2s)) << "Publish waited for the terminal's output";
}

} // namespace
