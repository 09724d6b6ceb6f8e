// The default database path under the user's data directory.
#include "environment/store/default_location.h"

#include <cstdlib>

namespace store {
namespace {

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::filesystem::path DefaultDatabasePath() {
    std::filesystem::path data_home = FromEnvironment("XDG_DATA_HOME");
    if (data_home.empty() || data_home.is_relative()) {
        const auto home = FromEnvironment("HOME");
        if (home.empty())
            return {};
        data_home = home / ".local" / "share";
    }
    return data_home / "kevo" / "kevo.db";
}

} // namespace store
