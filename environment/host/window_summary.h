// One line that says what a window shows: title, state, focus, the tree's selection, the
// search text, restricted controls; for other windows the rows of their lists.
#pragma once

#include <string>

#include "environment/runtime/snapshot.h"

namespace host {

std::string WindowSummary(const winrt::WindowSnapshot& snapshot, bool list_rows);

// The name of a control in the window's definition ("?LOC:FIND"), or its number.
std::string ControlName(const winrt::WindowSnapshot& snapshot, int control);

// The text of the row at a source position, from any list of the window; empty when unknown.
std::string RowText(const winrt::WindowSnapshot& snapshot, int position);

} // namespace host
