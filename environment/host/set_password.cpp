// From a terminal the password is asked twice, without echo; from stdin it is one line.
#include "environment/host/set_password.h"

#include <cstdio>
#include <cstring>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/password_input.h"
#include "environment/host/store_hookup.h"
#include "environment/store/password_hash.h"
#include "platform/shared_data.h"

namespace host {
namespace {

// SetPassword measures the user name against ZEG:USUARIO, opens the store, turns away one on a
// server, gets the password from NewPassword and gives the store only its hash. The name and
// server checks come before the prompt, so no password is asked for in those cases. NewPassword
// returns nothing both when input is missing and when the two entries differ, which is why one
// message covers both. Failures found here end in Refuse, whose result is the exit status 1.
std::optional<std::string> NewPassword(const std::string& user, bool from_stdin) {
    auto password =
        ReadPassword(common::Tr("New password for %s: ", common::Echoed(user)), from_stdin);
    if (!password || from_stdin)
        return password;
    auto again = ReadPassword(common::Tr("Repeat the password: "), false);
    if (!again || *again != *password)
        return std::nullopt;
    return password;
}

int Refuse(const std::string& user, const std::string& reason) {
    std::fprintf(
        stderr, "kevo-host: %s\n",
        common::Tr("cannot set the password of %s: %s", common::Echoed(user), reason).c_str());
    return 1;
}

} // namespace

int SetPassword(const Settings& settings, const std::string& os_user, Notices& notices) {
    const std::string& user = settings.command_line.password_user;
    // Both limits come from the types of the globals, so they follow any change of width there.
    constexpr std::size_t kNameWidth = decltype(ZEG::USUARIO)::kWidth;
    constexpr std::size_t kPasswordWidth = decltype(GLO::PASSWORD)::kWidth;
    // Such a user could never sign in: the name would not fit ZEG:USUARIO.
    if (user.size() > kNameWidth)
        return Refuse(user, common::TrN("a user name holds at most %d byte (ZEG:USUARIO); this "
                                        "one has %d",
                                        "a user name holds at most %d bytes (ZEG:USUARIO); this "
                                        "one has %d",
                                        kNameWidth, user.size()));
    auto store = OpenStore(settings, os_user, notices);
    if (store->OnServer())
        return Refuse(user, "on a server, the server checks a person's password itself: set it "
                            "as a superuser with \\password " +
                                common::Echoed(user) + " in psql");
    auto password = NewPassword(user, settings.command_line.password_from_stdin);
    if (!password || password->empty())
        return Refuse(user, common::Tr("no password was given, or the two did not match"));
    const std::size_t length = password->size();
    // A password too long for GLO:PASSWORD is not hashed. The empty hash marks that case, so the
    // wipe below runs before either outcome is answered.
    std::string hash = length <= kPasswordWidth ? store::HashPassword(*password) : std::string();
    // explicit_bzero is used because a plain memset before the string goes away may be optimised
    // out.
    explicit_bzero(password->data(), password->size());
    if (hash.empty())
        return Refuse(user, common::TrN("a password holds at most %d byte (GLO:PASSWORD); this "
                                        "one has %d",
                                        "a password holds at most %d bytes (GLO:PASSWORD); this "
                                        "one has %d",
                                        kPasswordWidth, length));
    // Only here does an unknown user show, after the password has been asked for and hashed.
    if (!store->SetPasswordHash(user, hash))
        return Refuse(user, common::Tr("no such user in %s", store->Description()));
    const auto done = common::Text("password of %s set", common::Echoed(user));
    notices.Tell(done);
    std::fprintf(stderr, "kevo-host: %s\n", done.Shown().c_str());
    return 0;
}

} // namespace host
