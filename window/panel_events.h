// The user events by which the host shows the tree window again: 99999 always, 1024 while the
// shared panel signal is set.
#pragma once

#include <cstdint>

#include "platform/window_runtime.h"

namespace kevo {

// Handles a user event before the base handling sees it; other codes change nothing.
void TakeUserEvent(winrt::Window& window, std::int32_t code);

} // namespace kevo
