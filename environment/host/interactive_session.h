// The menu in the terminal: the terminal front end shows every window, thread 1 answers the
// menu's notifications, shows a hidden menu again when the person asks or when the thread it was
// hidden for ends, and terminates the module when the person quits.
#pragma once

#include <filesystem>

#include "environment/host/module_lifetime.h"
#include "environment/host/notices.h"

namespace host {

// The exit status: 0 when the person quit or closed the menu, 1 when the terminal cannot be used
// or the menu was refused. While the terminal is in use, standard error goes to the log.
int RunInteractive(ModuleLifetime& module, Notices& notices, const std::filesystem::path& log_file);

} // namespace host
