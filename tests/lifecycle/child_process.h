// Running a helper program as a child process and collecting what it printed.
#pragma once

#include <string>
#include <vector>

namespace lifecycle {

struct ChildResult {
    int exit_code = -1; // -1 when it could not start or did not exit normally
    std::string out;
    std::string err;
};

// Runs the program with its arguments (no shell) and waits for it.
ChildResult RunChild(const std::vector<std::string>& command);

// The lines of a text that start with prefix, without it.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

} // namespace lifecycle
