// Opening the tree at the procedure the caller had in force when it opened the menu.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Looks the caller's key up among the entries' keys, whatever its case; when found, expands the
// whole tree and selects that row in the tree list, which takes the focus.
void OpenAtCallerProcedure(TreeAppState& state);

} // namespace kevo
