// The rows a tree list shows, derived from the signed levels of its source: a row is visible when
// every ancestor is expanded.
#pragma once

#include <vector>

#include "platform/window_runtime.h"
#include "runtime/snapshot.h"

namespace winrt::detail {

// The mark of the row at a position: Leaf when no row follows it deeper.
NodeMark MarkOf(const ListSource& source, int position);

// Source positions of the visible rows, in order.
std::vector<int> VisiblePositions(const ListSource& source);

std::vector<TreeRow> VisibleTreeRows(const ListSource& source);

} // namespace winrt::detail
