// Signing in. With a file: the operating-system user, whom the system has already checked, or
// another user of the store who proves it with that user's password. With a server: the role the
// server signed the session in as, having checked its password itself.
#pragma once

#include <string>
#include <string_view>

#include "environment/host/host_settings.h"
#include "environment/store/store.h"

namespace host {

struct SignedInUser {
    store::UserRecord record;
    std::string password; // held in memory only, for GLO:PASSWORD
    // The row says administrator, but the server did not ask the session's password, so the
    // right is not given.
    bool administrator_withheld = false;
};

// Throws std::runtime_error "cannot sign in as USER: reason"; a wrong password and an unknown
// user get the same reason and take the same time. With a file, a password check waits first
// after failed sign-ins under that name, longer with each (see settings.sign_in_delay).
SignedInUser SignIn(store::Store& store, const Settings& settings, const std::string& os_user);

// The password check of SignIn for a user other than the operating-system one: exactly one slow
// hash whether or not the user exists. A stored hash of an older form is refused with a message
// that asks for the password to be set again.
SignedInUser Authenticate(store::Store& store, std::string_view user, std::string password);

} // namespace host
