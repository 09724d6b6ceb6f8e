// Publishing what a window shows: its snapshot built on the window's thread and handed to the
// front end.
#pragma once

#include <memory>

#include "environment/runtime/snapshot.h"
#include "environment/runtime/window.h"

namespace winrt::detail {

std::shared_ptr<const WindowSnapshot> BuildSnapshot(const Window& window, bool waiting_for_input);
void PublishSnapshot(Window& window, bool waiting_for_input = false);

// The window comes to the front of every window of the process.
void Raise(Window& window);

} // namespace winrt::detail
