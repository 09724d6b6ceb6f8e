// The operations that fill and reshape the tree window's menu queue through its entry buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tree_app_state.h"

namespace kevo {

// Appends the entry buffer; when loc.EntryCheck is "1", only if the access check grants its key.
void AddEntry(TreeAppState& state);
// Appends the entry buffer as a group node unless the control-security answer hides it; a group
// shown disabled loses its key. loc.GroupAdded says whether it was appended.
void AddGroup(TreeAppState& state);

enum class AddKind : std::uint8_t { Entry, Group };
enum class RowShown : std::uint8_t { Hidden, AsWritten, WithoutKey };
// How AddEntry or AddGroup shows a row of this kind, key and process (as written, without their
// trailing blanks), without appending it: an entry the access check refuses and a group the
// control-security answer hides are not shown, a group shown disabled loses its key. For a group
// it sets loc.GroupAdded and, when it asks, loc.SccAnswer, as AddGroup does.
RowShown ShownAs(TreeAppState& state, std::string_view key, std::string_view process, AddKind kind);

// Numbers every row, gives a depth of 2 to rows without one and colours them.
void FinishEntries(TreeAppState& state);
// Sets the entry buffer's four colours.
void ColourEntry(TreeAppState& state);
// Closes every node that has children, selects row 1 and redisplays the window.
void CollapseAll(TreeAppState& state);
// Opens every node.
void ExpandAll(TreeAppState& state);

} // namespace kevo
