// The variables the tree window's controls show: both lists the menu queue, the check box
// loc:exact and the search entry loc:find.
#pragma once

#include <array>

#include "platform/window_runtime.h"
#include "state/tree_app_state.h"
#include "window/queue_list_source.h"

namespace kevo {

// rows must show state's queue; both must outlive the window.
std::array<winrt::Binding, 4> TreeWindowBindings(TreeAppState& state, QueueListSource& rows);

} // namespace kevo
