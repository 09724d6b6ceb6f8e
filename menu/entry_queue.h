// The operations that fill and reshape the tree window's menu queue through its entry buffer.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Appends the entry buffer; when loc.EntryCheck is "1", only if the access check grants its key.
void AddEntry(TreeAppState& state);
// Appends the entry buffer as a group node unless the control-security answer hides it; a group
// shown disabled loses its key. loc.GroupAdded says whether it was appended.
void AddGroup(TreeAppState& state);
// Numbers every row, gives a depth of 2 to rows without one and colours them.
void FinishEntries(TreeAppState& state);
// Sets the entry buffer's four colours.
void ColourEntry(TreeAppState& state);
// Closes every node that has children, selects row 1 and redisplays the window.
void CollapseAll(TreeAppState& state);
// Opens every node.
void ExpandAll(TreeAppState& state);

} // namespace kevo
