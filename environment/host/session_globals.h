// The shared globals of the signed-in user and the host's settings, set before the module runs.
#pragma once

#include "environment/host/host_settings.h"
#include "environment/host/sign_in.h"

namespace host {

void FillSessionGlobals(const SignedInUser& user, const Settings& settings);

} // namespace host
