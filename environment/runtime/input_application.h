// Applying a front end's input to a window on the window's thread: the input's data goes into the
// bound variables and the window's view state, and the events it causes are returned in order.
#pragma once

#include <vector>

#include "environment/runtime/front_end.h"
#include "environment/runtime/window.h"

namespace winrt::detail {

// Input to a window that is not shown, to a control that is missing, disabled, hidden or of
// another kind, or to a tree row the list does not show now, is ignored: the user could not have
// given it. Close always reaches the window.
std::vector<Event> ApplyInput(Window& window, const Input& input);

// Selects a row of a list (0 when the row is not in the list); false when the control is no list.
bool SelectListRow(Window::Control& control, int row);

} // namespace winrt::detail
