// What a control means to every front end and to the host's reports, read in one place: its
// definition in the window's definition, the message a status bar shows while it has the focus,
// the parts of its list format a front end draws, and the rows its drop-down list shows open.
#pragma once

#include <string>
#include <string_view>

#include "environment/runtime/snapshot.h"
#include "platform/window_runtime.h"

namespace winrt {

// The definition of the control with this number; null when the window's definition has none.
const ControlDefinition* DefinitionOf(const WindowSnapshot& snapshot, int number);

// What a status bar shows while the control has the focus: its status message, empty when it has
// none. A tip is not a status message: it shows only where the pointer rests on the control.
std::string_view StatusMessage(const ControlDefinition& control);

// The parts of a list's format text a front end draws, as in "88L(2)*ITQ'Nombre del
// Procedimiento'": the first column's width and text indent, in dialog units, and its tip.
struct ListFormat {
    int width = 0;   // 0: the list's own width
    int indent = 0;  // of the text from the column's left edge
    std::string tip; // Q'...'; empty without one
};

// A number too long to be a width or an indent reads as 0, and a tip without its closing quote as
// no tip.
ListFormat ParseListFormat(std::string_view format);

// Rows a drop-down list shows when opened while its definition names no number of its own.
inline constexpr int kDefaultDroppedRows = 35;
// Rows the drop-down list shows when opened: its definition's, else kDefaultDroppedRows.
int DroppedRows(const ControlDefinition& control);

} // namespace winrt
