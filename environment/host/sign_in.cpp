// The password is read only when signing in as a user other than the operating-system one.
#include "environment/host/sign_in.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/password_input.h"
#include "environment/store/password_hash.h"

namespace host {
namespace {

common::Failure Refusal(std::string_view user, const common::Message& reason) {
    return common::Failure(common::Text("cannot sign in as %s: %s", common::Echoed(user), reason));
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
        throw Refusal(user, common::Text("the stored password is of an old, weak form that is no "
                                         "longer accepted; an administrator must set it again "
                                         "with kevo-host set-password %s",
                                         common::Echoed(user)));
    if (!known || !matches)
        throw Refusal(user, common::Text("wrong user name or password"));
    return {*record, std::move(password)};
}

namespace {

// The person is the session's role. The administrator right needs a role that signed in with a
// password: a role the server lets in on trust or by the operating-system user may be anyone's.
SignedInUser SignInOnServer(store::Store& store, const std::string& wanted) {
    const std::string role = store.SessionRole();
    if (!wanted.empty() && wanted != role)
        throw Refusal(wanted, common::Text("on a server, a person signs in as the server role of "
                                           "that name; name it with user= in the connection "
                                           "string, and its password in ~/.pgpass"));
    auto record = store.User(role);
    if (!record)
        throw Refusal(role, common::Text("the database %s has no user of that name (an "
                                         "administrator adds one with SQL)",
                                         store.Description()));
    SignedInUser user{*record, {}};
    if (record->administrator && !store.SignedInWithPassword()) {
        user.record.administrator = false;
        user.administrator_withheld = true;
    }
    return user;
}

// The longest wait before a password is checked.
constexpr std::chrono::seconds kLongestSignInWait{60};

// Before the given attempt under a name (1 when none failed before it): none for the first, then
// the first delay, doubled for each failure before, at most kLongestSignInWait.
std::chrono::milliseconds SignInWait(std::chrono::milliseconds first, std::int64_t attempt) {
    std::chrono::milliseconds wait{0};
    for (std::int64_t failure = 1; failure < attempt && wait < kLongestSignInWait; ++failure)
        wait = failure == 1 ? first : wait * 2;
    return std::min<std::chrono::milliseconds>(wait, kLongestSignInWait);
}

std::string Seconds(std::chrono::milliseconds wait) {
    const auto tenths = wait.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") +
           " s";
}

// Failed sign-ins under a name, known or not, make each next try under it wait longer, counted
// in the store so that every program signing in waits its turn.
SignedInUser ThrottledAuthenticate(store::Store& store, const Settings& settings,
                                   const std::string& user, std::string password) {
    const std::int64_t attempt = store.CountSignInAttempt(user);
    std::this_thread::sleep_for(SignInWait(settings.sign_in_delay, attempt));
    try {
        SignedInUser signed_in = Authenticate(store, user, std::move(password));
        store.ClearSignInFailures(user);
        return signed_in;
    } catch (const std::runtime_error& refusal) {
        throw common::Failure(
            common::Text("%s (%d failed in a row under this name; the next try waits %s)",
                         common::MessageOf(refusal), attempt,
                         Seconds(SignInWait(settings.sign_in_delay, attempt + 1))));
    }
}

} // namespace

SignedInUser SignIn(store::Store& store, const Settings& settings, const std::string& os_user) {
    const std::string& wanted = settings.command_line.user;
    if (store.OnServer())
        return SignInOnServer(store, wanted);
    if (wanted.empty() || wanted == os_user) {
        auto record = store.User(os_user);
        if (!record)
            throw Refusal(os_user, common::Text("the database %s has no user of that name (add one "
                                                "with SQL)",
                                                store.Description()));
        return {*record, {}};
    }
    auto password = ReadPassword(common::Tr("Password for %s: ", common::Echoed(wanted)),
                                 settings.command_line.password_from_stdin);
    if (!password)
        throw Refusal(wanted, common::Text("no password was given"));
    return ThrottledAuthenticate(store, settings, wanted, std::move(*password));
}

} // namespace host
