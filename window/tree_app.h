// The window procedure Kevo:TreeApp: shows the occupational-health menu until its window closes.
#pragma once

namespace kevo {

// Takes the request from GlobalRequest and the caller's procedure from ZEG:PROCESO, runs the tree
// window and leaves the window's result in GlobalResponse.
void TreeApp();

} // namespace kevo
