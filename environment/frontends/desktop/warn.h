// Where the desktop front end reports what it could not load: the host's log, or standard error.
#pragma once

#include <functional>
#include <string>

namespace desktop {

using Warn = std::function<void(const std::string& warning)>;

} // namespace desktop
