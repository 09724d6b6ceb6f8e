// The password is read only when signing in as a user other than the operating-system one.
#include "environment/host/sign_in.h"

#include <stdexcept>

#include "environment/host/password_input.h"
#include "store/password_hash.h"

namespace host {
namespace {

std::runtime_error Refusal(const std::string& user, const std::string& reason) {
    return std::runtime_error("cannot sign in as " + user + ": " + reason);
}

} // namespace

SignedInUser SignIn(store::Store& store, const Settings& settings, const std::string& os_user) {
    const std::string& wanted = settings.command_line.user;
    if (wanted.empty() || wanted == os_user) {
        auto record = store.User(os_user);
        if (!record)
            throw Refusal(os_user, "the database " + store.Description() +
                                       " has no user of that name (add one with SQL)");
        return {*record, {}};
    }
    auto password =
        ReadPassword("Password for " + wanted + ": ", settings.command_line.password_from_stdin);
    if (!password)
        throw Refusal(wanted, "no password was given");
    const auto hash = store.PasswordHash(wanted);
    const auto record = store.User(wanted);
    if (!hash || !record || !store::PasswordMatches(*password, *hash))
        throw Refusal(wanted, "wrong user name or password");
    return {*record, std::move(*password)};
}

} // namespace host
