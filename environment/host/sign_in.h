// Signing in: the operating-system user, whom the system has already checked, or another user of
// the store who proves it with that user's password.
#pragma once

#include <string>

#include "environment/host/host_settings.h"
#include "store/store.h"

namespace host {

struct SignedInUser {
    store::UserRecord record;
    std::string password; // held in memory only, for GLO:PASSWORD
};

// Throws std::runtime_error "cannot sign in as USER: reason"; a wrong password and an unknown
// user get the same reason.
SignedInUser SignIn(store::Store& store, const Settings& settings, const std::string& os_user);

} // namespace host
