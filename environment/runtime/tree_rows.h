// The rows a tree list shows, derived from the signed levels of its source: a row is visible when
// every ancestor is expanded.
#pragma once

#include <string>
#include <vector>

#include "environment/runtime/snapshot.h"
#include "platform/window_runtime.h"

namespace winrt {

// The mark of the row at a position: Leaf when no row follows it deeper.
NodeMark MarkOf(const ListSource& source, int position);

// Source positions of the visible rows, in order.
std::vector<int> VisiblePositions(const ListSource& source);

std::vector<TreeRow> VisibleTreeRows(const ListSource& source);

// The texts from the root down to the row at a position, trailing blanks removed: each nearest
// earlier row of smaller depth, going up. Empty for a position the source does not hold.
std::vector<std::string> RowPath(const ListSource& source, int position);

// The path's texts joined with " › ", as administrators and the status lines show it.
std::string JoinedPath(const std::vector<std::string>& path);

// JoinedPath(RowPath(source, position)) of every position from 1 to Count(), in one pass over the
// rows.
std::vector<std::string> JoinedPaths(const ListSource& source);

} // namespace winrt
