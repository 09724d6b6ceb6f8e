// tmux on a socket of its own, so parallel tests and the user's own server never meet.
#include "tests/host/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include "tests/support/child_process.h"

namespace hosttest {

using testsupport::RunChild;
namespace {

constexpr const char* kTmux = "/usr/bin/tmux";

// Every session gets a socket never used before: a session made where an ended one stood would
// otherwise meet that one's server while it is still going away.
std::string NewSocketName() {
    static std::atomic<unsigned> sessions{0};
    return "kevo-test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
}

} // namespace

TmuxSession::TmuxSession(const std::string& command, int columns, int rows)
    : socket_(NewSocketName()) {
    RunChild({kTmux, "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "kevo", "-x",
              std::to_string(columns), "-y", std::to_string(rows), command});
}

TmuxSession::~TmuxSession() {
    RunChild({kTmux, "-L", socket_, "kill-server"});
}

void TmuxSession::Send(const std::vector<std::string>& keys) const {
    for (const auto& key : keys) {
        RunChild({kTmux, "-L", socket_, "send-keys", "-t", "kevo", key});
        // One key at a time, as a person types: an escape sequence split across reads would
        // otherwise be read as separate keys.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
}

void TmuxSession::SendBytes(const std::string& bytes) const {
    RunChild({kTmux, "-L", socket_, "send-keys", "-t", "kevo", "-l", bytes});
}

void TmuxSession::Resize(int columns, int rows) const {
    RunChild({kTmux, "-L", socket_, "resize-window", "-t", "kevo", "-x", std::to_string(columns),
              "-y", std::to_string(rows)});
}

std::string TmuxSession::Screen() const {
    return RunChild({kTmux, "-L", socket_, "capture-pane", "-p", "-t", "kevo"}).out;
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Screen().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace hosttest
