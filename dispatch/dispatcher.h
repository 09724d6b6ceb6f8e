// The dispatcher: turns the accepted entry of a tree window into a launch.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Launches what the entry buffer's row names: sets the hand-over globals, routes the row by its
// branch to one launch routine and, when that started a thread and the hide-tree setting is on,
// hides the window and tells the host's thread. Runs on the window's thread.
void DispatchEntry(TreeAppState& state);

} // namespace kevo
