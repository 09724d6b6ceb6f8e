// Where the desktop front end reports what it could not load: the host's log, or standard error.
#pragma once

#include <functional>

#include "environment/common/translation.h"

namespace desktop {

// The warning in English for the log, and in the person's language for the status line.
using Warn = std::function<void(const common::Message& warning)>;

} // namespace desktop
