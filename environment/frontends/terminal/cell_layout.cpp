// Dialog units to character cells.
#include "environment/frontends/terminal/cell_layout.h"

#include <algorithm>

namespace terminal {
namespace {

constexpr int kDefaultLineUnits = 10; // a control of the platform's default height
constexpr int kCheckBoxColumns = 3;   // "[x]"

// Rounds up, so a cell that is only partly covered counts whole: 9 units at 4 per cell give 12 / 4
// = 3.
int CeilDiv(int units, int per_cell) {
    return (units + per_cell - 1) / per_cell;
}

bool IsOneLine(winrt::ControlKind kind) {
    using winrt::ControlKind;
    return kind == ControlKind::Button || kind == ControlKind::Entry ||
           kind == ControlKind::CheckBox || kind == ControlKind::DropList;
}

} // namespace

CellBox WindowCells(const winrt::WindowDefinition& window) {
    return {0, 0, std::max(1, CeilDiv(window.height, kUnitsPerRow)),
            std::max(1, CeilDiv(window.width, kUnitsPerColumn))};
}

CellBox ControlCells(const winrt::ControlDefinition& control) {
    CellBox box;
    box.column = control.x / kUnitsPerColumn;
    // A width of 0 means the definition gave none, and the control gets just enough columns for
    // the check box mark.
    box.columns =
        control.width > 0 ? std::max(1, CeilDiv(control.width, kUnitsPerColumn)) : kCheckBoxColumns;
    const int height = control.height > 0 ? control.height : kDefaultLineUnits;
    if (IsOneLine(control.kind)) {
        box.row = (control.y + height / 2) / kUnitsPerRow;
        box.rows = 1;
    } else {
        box.row = control.y / kUnitsPerRow;
        // The last unit covered is y + height - 1. With y 0 and height 8 that is unit 7, so one
        // row; without the - 1 the control would claim a second row it never touches.
        box.rows = (control.y + height - 1) / kUnitsPerRow - box.row + 1;
    }
    return box;
}

} // namespace terminal
