// Where the store lives when neither the INI file nor a flag names a file.
#pragma once

#include <filesystem>

namespace store {

// $XDG_DATA_HOME/kevo/kevo.db, or ~/.local/share/kevo/kevo.db; empty when neither is known.
std::filesystem::path DefaultDatabasePath();

} // namespace store
