// The security service's access check for the signed-in user.
#pragma once

#include <string_view>

namespace kevo {

// Whether the signed-in user may use a procedure (the key as it is to be asked about).
bool UserMayUse(std::string_view procedure);

} // namespace kevo
