// kevo-host run-script: a session of the real menu on the headless front end, driven by a script
// of user actions, with a transcript of what the windows showed, what the host was told and what
// was launched.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "environment/host/module_lifetime.h"
#include "environment/host/notices.h"
#include "environment/host/script_parser.h"

namespace host {

// The exit status: 0 when every action was taken and every message box was expected.
int RunScript(ModuleLifetime& module, Notices& notices, const std::vector<ScriptAction>& actions,
              const std::filesystem::path& log_file, std::ostream& out);

} // namespace host
