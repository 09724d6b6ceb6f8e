// The password is read only when signing in as a user other than the operating-system one.
#include "environment/host/sign_in.h"

#include <cstring>
#include <stdexcept>

#include "environment/common/echoed_text.h"
#include "environment/host/password_input.h"
#include "environment/store/password_hash.h"

namespace host {
namespace {

std::runtime_error Refusal(std::string_view user, const std::string& reason) {
    return std::runtime_error("cannot sign in as " + common::Echoed(user) + ": " + reason);
}

} // namespace

SignedInUser Authenticate(store::Store& store, std::string_view user, std::string password) {
    const auto hash = store.PasswordHash(user);
    const auto record = store.User(user);
    const bool known = hash && record;
    const bool current = known && store::IsCurrentHashForm(*hash);
    // One hash of the current cost whatever the user, so the time taken tells nothing.
    const bool matches =
        store::PasswordMatches(password, current ? *hash : store::UnmatchableHash());
    // Only someone who knows the password learns that its stored form is too old.
    const bool old_form_matches =
        known && !current && store::PasswordMatchesOldForm(password, *hash);
    if (!known || !current || !matches)
        explicit_bzero(password.data(), password.size());
    if (old_form_matches)
        throw Refusal(user, "the stored password is of an old, weak form that is no longer "
                            "accepted; an administrator must set it again with kevo-host "
                            "set-password " +
                                common::Echoed(user));
    if (!known || !matches)
        throw Refusal(user, "wrong user name or password");
    return {*record, std::move(password)};
}

SignedInUser SignIn(store::Store& store, const Settings& settings, const std::string& os_user) {
    const std::string& wanted = settings.command_line.user;
    if (wanted.empty() || wanted == os_user) {
        auto record = store.User(os_user);
        if (!record)
            throw Refusal(os_user, "the database " + store.Description() +
                                       " has no user of that name (add one with SQL)");
        return {*record, {}};
    }
    auto password = ReadPassword("Password for " + common::Echoed(wanted) + ": ",
                                 settings.command_line.password_from_stdin);
    if (!password)
        throw Refusal(wanted, "no password was given");
    return Authenticate(store, wanted, std::move(*password));
}

} // namespace host
