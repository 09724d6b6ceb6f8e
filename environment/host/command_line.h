// Parsing kevo-host's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "environment/host/host_settings.h"

namespace host {

struct ParsedCommandLine {
    CommandLine command_line;
    std::optional<std::string> error; // set: a usage error; the program exits 2
};

// arguments without the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();
// "kevo-host VERSION", as --version prints it.
std::string VersionLine();

} // namespace host
