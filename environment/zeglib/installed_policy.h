// The security policy in force, as the service's operations reach it.
#pragma once

#include "environment/zeglib/security_policy.h"

namespace zeglib {

// The installed policy, or the default one; never null.
std::shared_ptr<SecurityPolicy> InstalledPolicy();

} // namespace zeglib
