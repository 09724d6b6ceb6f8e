// Assembles the whole menu tree each time the tree window opens.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Reads the supplies-handling and warehouse settings, appends every branch of the catalogue the
// user may see and finishes the rows. The queue is expected empty and loc.EntryCheck set.
void BuildTree(TreeAppState& state);

} // namespace kevo
