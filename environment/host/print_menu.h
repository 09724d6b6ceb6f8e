// kevo-host print-menu: the menu a user gets, as the module assembles it after the security
// rules. The real Kevo:TreeApp runs on the headless front end; the help generator, which the
// module hands its whole menu queue, passes the rows to the host.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "environment/host/module_lifetime.h"
#include "platform/menu_entry.h"

namespace host {

// One tab-separated line per row after a heading line: order, level (as the menu opens: negative
// for a closed node), text, stored key, process, branch.
void WriteMenuRows(const std::vector<QPRCRecord>& rows, std::ostream& out);

// The exit status; the rows go to out, problems to standard error.
int PrintMenu(ModuleLifetime& module, const std::string& user, std::ostream& out);

} // namespace host
