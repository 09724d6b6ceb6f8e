// kevo-host audit: the launches recorded in the store, oldest first.
#pragma once

#include <ostream>

#include "environment/host/host_settings.h"
#include "environment/store/store.h"

namespace host {

// An administrator sees everyone's launches, any other user only their own; --since keeps those
// on or after a day. The exit status: 0, or 1 when the audit cannot be read.
int PrintAudit(store::Store& store, const Settings& settings, const store::UserRecord& user,
               std::ostream& out);

} // namespace host
