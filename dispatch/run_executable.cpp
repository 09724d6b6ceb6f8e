// Running another module's executable with the user's credentials on its command line.
#include "dispatch/run_executable.h"

#include <string>

#include "platform/window_runtime.h"

namespace kevo {
namespace {

// The command line is the file name, one blank and the parameter text; the process gets the
// file name as its program and the rest, cut as the command line cuts it, as one argument.
std::string_view ParameterText(const TreeLocals& loc) {
    const std::string_view line = loc.CommandLine.Trimmed();
    const std::size_t file_name_end = loc.Executable.Trimmed().size() + 1;
    return file_name_end < line.size() ? line.substr(file_name_end) : std::string_view();
}

} // namespace

void RunExecutable(TreeAppState& state, std::string_view file_name) {
    TreeLocals& loc = state.loc;
    loc.Executable = file_name;
    std::string line(loc.Executable.Trimmed());
    line += ' ';
    line += loc.LaunchParameters.Trimmed();
    loc.CommandLine = line;
    winrt::RunProgram(loc.Executable.Trimmed(), ParameterText(loc));
}

} // namespace kevo
