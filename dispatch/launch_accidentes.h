// The launch routine of the branch "Accidentes".
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Sets GLO:MODULO to "TACC" and starts the procedure of the first of its 37 keys that matches.
void LaunchAccidentes(TreeAppState& state);

} // namespace kevo
