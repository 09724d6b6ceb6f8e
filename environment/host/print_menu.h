// kevo-host print-menu: the menu a user gets, as the module assembles it after the security
// rules. The real Kevo:TreeApp runs on the headless front end; the help generator, which the
// module hands its whole menu queue, passes the rows to the host.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "environment/host/menu_listing.h"
#include "environment/host/module_lifetime.h"
#include "platform/menu_entry.h"

namespace host {

// Runs the menu once and returns the rows the help generator was handed; nothing, with the
// problem, when the menu or that row is refused or the menu did not answer.
std::optional<std::vector<QPRCRecord>> CaptureMenuRows(ModuleLifetime& module,
                                                       std::string& problem);

// The exit status; the rows go to out in the format, problems to standard error.
int PrintMenu(ModuleLifetime& module, const std::string& user, ListingFormat format,
              std::ostream& out);

} // namespace host
