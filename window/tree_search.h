// The tree search: finds the next entry of the menu queue whose text matches the search field.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// Examines the rows from first_row to the last with loc.find and loc.exact; returns the first
// matching row, or 0. The entry buffer is left holding the found row, or the last row examined.
int FindEntry(TreeAppState& state, int first_row);

// Searches from the row after the tree list's selection (row 1 for the repeat after a "Yes") and
// selects the row found at the top of the list; when none is found, asks whether to start over.
void SearchTree(TreeAppState& state);

} // namespace kevo
