// kevo-host check: loads the module with its siblings, initialises and terminates them; with
// --verbose it also says which settings are in force and where each came from, the database the
// host would open (on a server, what makes the site's rights unsafe), and each sibling's library
// with the time its entries took.
#pragma once

#include <filesystem>
#include <ostream>

#include "environment/host/host_settings.h"
#include "environment/host/settings_layers.h"
#include "platform/shared_data.h"

namespace host {

// Returns the exit status; throws std::runtime_error when the module cannot be loaded.
int RunCheck(const std::filesystem::path& library, ErrorClass& errors, INIClass& ini,
             const Settings& settings, const LayeredSettings& layers, std::ostream& out);

} // namespace host
