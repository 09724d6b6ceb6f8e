// Publishing what a window shows: its snapshot built on the window's thread and handed to the
// front end.
#pragma once

#include <memory>

#include "environment/runtime/snapshot.h"
#include "environment/runtime/window.h"

namespace winrt::detail {

std::shared_ptr<const WindowSnapshot> BuildSnapshot(const Window& window, bool waiting_for_input);
void PublishSnapshot(Window& window, bool waiting_for_input = false);

// The process's active window (0: none), read when snapshots are built.
void SetActiveWindow(WindowId window);

} // namespace winrt::detail
