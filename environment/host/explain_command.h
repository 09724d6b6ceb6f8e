// kevo-host explain and compare-menus: why a user gets each part of the menu, and where two
// users' menus differ, each decided by builds of the real menu.
#pragma once

#include <ostream>
#include <string>

#include "environment/host/host_settings.h"
#include "environment/host/module_lifetime.h"
#include "environment/store/store.h"

namespace host {

// The signed-in user's menu, or the items whose key or text is entry. The exit status: 0, or 1
// (the reason on standard error) when entry names nothing or the menu cannot be read.
int ExplainMenu(ModuleLifetime& module, const Settings& settings, const store::UserRecord& user,
                const std::string& entry, std::ostream& out);

// The items two users get differently. Only an administrator may read other users' menus; that is
// checked before anything is printed. The exit status: 0 the same, 1 different or refused.
int CompareMenus(ModuleLifetime& module, const Settings& settings, store::Store& store,
                 const store::UserRecord& signed_in, std::ostream& out);

} // namespace host
