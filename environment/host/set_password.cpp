// From a terminal the password is asked twice, without echo; from stdin it is one line.
#include "environment/host/set_password.h"

#include <cstdio>
#include <cstring>

#include "environment/common/echoed_text.h"
#include "environment/host/password_input.h"
#include "environment/host/store_hookup.h"
#include "environment/store/password_hash.h"
#include "platform/shared_data.h"

namespace host {
namespace {

std::optional<std::string> NewPassword(const std::string& user, bool from_stdin) {
    auto password = ReadPassword("New password for " + common::Echoed(user) + ": ", from_stdin);
    if (!password || from_stdin)
        return password;
    auto again = ReadPassword("Repeat the password: ", false);
    if (!again || *again != *password)
        return std::nullopt;
    return password;
}

int Refuse(const std::string& user, const std::string& reason) {
    std::fprintf(stderr, "kevo-host: cannot set the password of %s: %s\n",
                 common::Echoed(user).c_str(), reason.c_str());
    return 1;
}

} // namespace

int SetPassword(const Settings& settings, const std::string& os_user, Notices& notices) {
    const std::string& user = settings.command_line.password_user;
    constexpr std::size_t kNameWidth = decltype(ZEG::USUARIO)::kWidth;
    constexpr std::size_t kPasswordWidth = decltype(GLO::PASSWORD)::kWidth;
    // Such a user could never sign in: the name would not fit ZEG:USUARIO.
    if (user.size() > kNameWidth)
        return Refuse(user, "a user name holds at most " + std::to_string(kNameWidth) +
                                " bytes (ZEG:USUARIO); this one has " +
                                std::to_string(user.size()));
    auto store = OpenStore(settings, os_user, notices);
    if (store->OnServer())
        return Refuse(user, "on a server, the server checks a person's password itself: set it "
                            "as a superuser with \\password " +
                                common::Echoed(user) + " in psql");
    auto password = NewPassword(user, settings.command_line.password_from_stdin);
    if (!password || password->empty())
        return Refuse(user, "no password was given, or the two did not match");
    const std::size_t length = password->size();
    std::string hash = length <= kPasswordWidth ? store::HashPassword(*password) : std::string();
    explicit_bzero(password->data(), password->size());
    if (hash.empty())
        return Refuse(user, "a password holds at most " + std::to_string(kPasswordWidth) +
                                " bytes (GLO:PASSWORD); this one has " + std::to_string(length));
    if (!store->SetPasswordHash(user, hash))
        return Refuse(user, "no such user in " + store->Description());
    notices.Tell("password of " + common::Echoed(user) + " set");
    std::fprintf(stderr, "kevo-host: password of %s set\n", common::Echoed(user).c_str());
    return 0;
}

} // namespace host
