// kevo-host init-db: creates or upgrades the schema and the default data of the settings'
// database, a file or a server's, and says what it did. Running it again changes nothing.
#pragma once

#include "environment/host/host_settings.h"
#include "environment/host/notices.h"

namespace host {

// The exit status; what was done goes to standard output. Throws std::runtime_error with a
// message for the user when the database cannot be used.
int InitDatabase(const Settings& settings, const std::string& os_user, Notices& notices);

} // namespace host
