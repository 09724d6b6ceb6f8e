// Running a program as a child with its own environment and standard input, and collecting what
// it printed and how it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace hosttest {

struct ChildResult {
    int exit_code = -1; // -1: killed or not started
    std::string out;
    std::string err;
};

// Runs the command (argv[0] a path) with extra environment variables and the given input.
ChildResult RunChild(const std::vector<std::string>& command,
                     const std::map<std::string, std::string>& environment = {},
                     const std::string& input = {});

} // namespace hosttest
