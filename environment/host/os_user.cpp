// The user name of the real user id, from the password database.
#include "environment/host/os_user.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace host {

std::optional<std::string> OperatingSystemUser() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return std::string(found->pw_name);
}

} // namespace host
