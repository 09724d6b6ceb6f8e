// Where a window's controls fall on a character grid: one dialog unit is a quarter of a cell
// across and an eighth of a cell down.
#pragma once

#include "platform/window_runtime.h"

namespace terminal {

inline constexpr int kUnitsPerColumn = 4;
inline constexpr int kUnitsPerRow = 8;

struct CellBox {
    int row = 0, column = 0, rows = 1, columns = 1;
    bool Contains(int r, int c) const {
        return r >= row && r < row + rows && c >= column && c < column + columns;
    }
};

// The window's client area in cells (207 x 357 units make 52 x 45 cells).
CellBox WindowCells(const winrt::WindowDefinition& window);

// The cells a control covers. Buttons, entries, check boxes and closed drop-down lists take one
// line, the one through their vertical centre; sheets and lists take every line they touch.
CellBox ControlCells(const winrt::ControlDefinition& control);

} // namespace terminal
