// Running a program as a child with its own environment and standard input, and collecting what
// it printed and how it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ChildResult {
    int exit_code = -1; // -1: killed or not started
    std::string out;
    std::string err;
    long peak_rss_kib = 0; // the most memory it held at once (its maximum resident set)
};

// Runs the command (argv[0] a path) with extra environment variables and the given input.
ChildResult RunChild(const std::vector<std::string>& command,
                     const std::map<std::string, std::string>& environment = {},
                     const std::string& input = {});

// In a forked child: executes the command (argv[0] a path); exits 127 when it cannot.
[[noreturn]] void ExecuteInChild(const std::vector<std::string>& command);

// The lines of a text that start with prefix, without it.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

} // namespace testsupport
