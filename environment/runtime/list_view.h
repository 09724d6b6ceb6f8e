// The view state of a tree list: which rows fit in its height and where it is scrolled.
#pragma once

#include "environment/runtime/window.h"

namespace winrt::detail {

// A row is one line of the list's font: eight vertical dialog units.
inline constexpr int kRowHeight = 8;

int PageRows(const Window::Control& list);
// The rows a tree list shows now, and every row of a drop-down list; none without a source.
const SharedRows<TreeRow>& VisibleRows(const Window::Control& list);
const SharedRows<DropRow>& Choices(const Window::Control& list);
// The selected row of a tree list or the chosen row of a drop-down list while its source still
// holds it; 0 when none, or when the source has shrunk below it since.
int CurrentRow(const Window::Control& list);
// The source position of the first row in view: the kept one when it is visible, else the nearest
// visible row above it, else the first row.
int TopRow(const Window::Control& list);
// Scrolls the least that brings the selected row into view, when it is visible.
void ScrollToSelection(Window::Control& list);

} // namespace winrt::detail
