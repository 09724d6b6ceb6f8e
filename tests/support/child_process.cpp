// fork and exec with three pipes; output is read while the child runs, so it never blocks on a
// full pipe. Tests start children from many threads at once: everything the child needs is made
// before fork, so the child only calls what is safe in a copy of a multi-threaded process, and the
// pipes close on exec, so no child holds another's open.
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace testsupport {
namespace {

void Drain(int& fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else {
        ::close(fd);
        fd = -1;
    }
}

// The environment of this process with the given variables set.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& environment) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!environment.contains(std::string(text.substr(0, text.find('=')))))
            entries.emplace_back(text);
    }
    for (const auto& [name, value] : environment)
        entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const auto& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

void ExecuteInChild(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
}

ChildResult RunChild(const std::vector<std::string>& command,
                     const std::map<std::string, std::string>& environment,
                     const std::string& input) {
    // A child that exits before reading its input must not take this process with it.
    static const bool ignoring_broken_pipes = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignoring_broken_pipes;
    ChildResult result;
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return result;
    const std::vector<std::string> variables = EnvironmentWith(environment);
    const std::vector<char*> argv = Pointers(command), envp = Pointers(variables);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    [[maybe_unused]] const auto written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    int out_fd = out[0], err_fd = err[0];
    while (out_fd != -1 || err_fd != -1) {
        std::array<pollfd, 2> fds = {pollfd{out_fd, POLLIN, 0}, pollfd{err_fd, POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), -1) < 0)
            break;
        if (out_fd != -1 && fds[0].revents)
            Drain(out_fd, result.out);
        if (err_fd != -1 && fds[1].revents)
            Drain(err_fd, result.err);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peak_rss_kib = usage.ru_maxrss;
    return result;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix))
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

} // namespace testsupport
