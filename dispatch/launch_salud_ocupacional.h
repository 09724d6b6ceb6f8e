// The launch routine of the branch "Salud Ocupacional".
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Sets GLO:MODULO to "TO" and starts the procedure of the first of its 59 keys that matches.
void LaunchSaludOcupacional(TreeAppState& state);

} // namespace kevo
