// Running another module's executable with the user's credentials on its command line.
#pragma once

#include <string_view>

#include "state/tree_app_state.h"

namespace kevo {

// Builds loc:CommandLine from the file name and loc:LaunchParameters and runs it as a new
// process without waiting; whether it ran is not looked at, and loc:Thread is left alone.
void RunExecutable(TreeAppState& state, std::string_view file_name);

} // namespace kevo
