// kevo-host set-password USER: stores a salted, slow hash of a new password for a user of the
// store. The password itself is never stored, logged or shown.
#pragma once

#include "environment/host/host_settings.h"
#include "environment/host/notices.h"

namespace host {

// The exit status; messages go to standard error.
int SetPassword(const Settings& settings, const std::string& os_user, Notices& notices);

} // namespace host
