// The folders the host creates for its data and its log are its owner's only, whatever the umask.
#pragma once

#include <filesystem>
#include <system_error>

namespace host {

// Creates every missing folder of the path with mode 0700; folders that exist are left as they are.
// error holds the reason when one cannot be created.
void CreatePrivateDirectories(const std::filesystem::path& directory, std::error_code& error);

} // namespace host
