// From a terminal the password is asked twice, without echo; from stdin it is one line.
#include "environment/host/set_password.h"

#include <cstdio>

#include "environment/host/password_input.h"
#include "environment/host/store_hookup.h"
#include "store/password_hash.h"

namespace host {
namespace {

std::optional<std::string> NewPassword(const std::string& user, bool from_stdin) {
    auto password = ReadPassword("New password for " + user + ": ", from_stdin);
    if (!password || from_stdin)
        return password;
    auto again = ReadPassword("Repeat the password: ", false);
    if (!again || *again != *password)
        return std::nullopt;
    return password;
}

} // namespace

int SetPassword(const Settings& settings, const std::string& os_user, Notices& notices) {
    const std::string& user = settings.command_line.password_user;
    auto store = OpenStore(settings, os_user, notices);
    const auto password = NewPassword(user, settings.command_line.password_from_stdin);
    if (!password || password->empty()) {
        std::fprintf(stderr,
                     "kevo-host: cannot set the password of %s: no password was given, "
                     "or the two did not match\n",
                     user.c_str());
        return 1;
    }
    if (!store->SetPasswordHash(user, store::HashPassword(*password))) {
        std::fprintf(stderr, "kevo-host: cannot set the password of %s: no such user in %s\n",
                     user.c_str(), store->Description().c_str());
        return 1;
    }
    notices.Tell("password of " + user + " set");
    std::fprintf(stderr, "kevo-host: password of %s set\n", user.c_str());
    return 0;
}

} // namespace host
