// The operating-system user running the host, whom the system has already signed in.
#pragma once

#include <optional>
#include <string>

namespace host {

std::optional<std::string> OperatingSystemUser();

} // namespace host
