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
// Appends an entry as AddEntry or AddGroup appends the entry buffer, for rows whose texts were
// packed when their table was compiled: the entry has the fields it keeps of the buffer, its
// level and its texts; the buffer is left as it is. The position of the row appended, or 0.
int AddRow(TreeAppState& state, const QPRCShortFields& kept, std::int32_t level,
           const QPRCPackedTexts& texts, AddKind kind);

// Numbers every row, gives a depth of 2 to rows without one and colours them.
void FinishEntries(TreeAppState& state);
// Sets the entry buffer's four colours.
void ColourEntry(TreeAppState& state);
// Closes every node that has children, selects row 1 and redisplays the window.
void CollapseAll(TreeAppState& state);
// Opens every node.
void ExpandAll(TreeAppState& state);

} // namespace kevo
