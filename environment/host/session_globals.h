// The shared globals of the signed-in user and the host's settings, set before the module runs.
// Throws std::runtime_error, naming the value and the global, when a value does not fit a global;
// nothing is set then.
#pragma once

#include "environment/host/host_settings.h"
#include "environment/host/sign_in.h"

namespace host {

void FillSessionGlobals(const SignedInUser& user, const Settings& settings);

} // namespace host
