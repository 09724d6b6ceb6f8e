// Starting a sibling's procedure on a new thread of its own.
#pragma once

#include <string_view>

#include "platform/window_runtime.h"
#include "state/tree_app_state.h"

namespace kevo {

// Starts the procedure without waiting for it; its thread number (0 when nothing started) goes
// into loc:Thread.
void StartProcedure(TreeAppState& state, winrt::Procedure procedure);
void StartProcedure(TreeAppState& state, winrt::TextProcedure procedure, std::string_view argument);

} // namespace kevo
