// The log that the stand-in executables append to, one line per run, and its reader. A line holds
// the program, the file descriptors above 2 it inherited, the names of its environment variables
// (never their values, which may be secrets), and its arguments byte for byte, with tabs, line
// ends, backslashes and bytes outside printable ASCII escaped as \xHH; the password is masked.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// The environment variable that names the log file.
inline constexpr const char* kExecutableLogVariable = "KEVO_EXECUTABLE_LOG";
inline constexpr std::string_view kMaskedPassword = "********";

struct ExecutableRun {
    std::string program;
    std::string inherited_descriptors;  // "3,7", empty when none
    std::vector<std::string> arguments; // argv[1] onwards
    std::string environment = {};       // the variables' names, comma-separated, in order
    // What was run and how it was called; the environment is looked at on its own.
    bool operator==(const ExecutableRun& other) const {
        return program == other.program && inherited_descriptors == other.inherited_descriptors &&
               arguments == other.arguments;
    }
};

// The argument with the password replaced by the mask. The text is user, password, step, group
// and company joined by commas, and any of them may hold commas too, so the mask covers
// everything from the first comma to the third comma from the end: a comma inside another field
// only widens it. With fewer than four commas everything after the first is masked.
inline std::string MaskPassword(std::string_view argument) {
    const std::size_t first = argument.find(',');
    if (first == std::string_view::npos)
        return std::string(argument);
    std::size_t end = argument.size();
    int commas_after = 0;
    while (commas_after < 3 && end > first) {
        end = argument.rfind(',', end - 1);
        if (end == first)
            break;
        ++commas_after;
    }
    std::string masked(argument.substr(0, first + 1));
    masked += kMaskedPassword;
    if (commas_after == 3)
        masked += argument.substr(end);
    return masked;
}

inline std::string Escape(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

inline std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One log line: the program, the inherited descriptors, the environment's names, then each
// argument, separated by tabs.
inline std::string LogLine(std::string_view program, std::string_view inherited_descriptors,
                           std::string_view environment,
                           const std::vector<std::string>& arguments) {
    std::string line =
        Escape(program) + '\t' + Escape(inherited_descriptors) + '\t' + Escape(environment);
    for (const std::string& argument : arguments)
        line += '\t' + Escape(MaskPassword(argument));
    return line + '\n';
}

// Every run recorded in a log file, oldest first; none when the file does not exist.
inline std::vector<ExecutableRun> ReadExecutableRuns(const std::string& log_file) {
    std::vector<ExecutableRun> runs;
    std::ifstream in(log_file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(Unescape(std::string_view(line).substr(start, tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() < 3)
            continue;
        ExecutableRun run{fields[0], fields[1], {fields.begin() + 3, fields.end()}, fields[2]};
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace standin
