// Draws one window's client area from its snapshot: the sheet, the entry, the drop-down list
// (open or closed), the check box, the buttons with their accelerators and icon glyphs, and the
// tree list with indentation, marks and the rows' own colours.
#pragma once

#include <curses.h>

#include <optional>
#include <utility>

#include "environment/frontends/terminal/colour_pairs.h"
#include "environment/frontends/terminal/window_view.h"
#include "environment/runtime/snapshot.h"

namespace terminal {

// Paints into a pad as large as the window's cells.
void PaintWindow(WINDOW* pad, const winrt::WindowSnapshot& snapshot, const WindowView& view,
                 ColourPairs& colours);

// The cell (row, column) of the text cursor: the end of the focused entry's text.
std::optional<std::pair<int, int>> CursorCell(const winrt::WindowSnapshot& snapshot,
                                              const WindowView& view);

// The row the view should keep on screen when the terminal is too small for the window.
int RowOfInterest(const winrt::WindowSnapshot& snapshot, const WindowView& view);

} // namespace terminal
