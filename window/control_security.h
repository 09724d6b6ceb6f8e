// Control-level security of the tree window: the five controls the security service may disable
// or hide, and the names under which the security definition knows them.
#pragma once

#include <cstdint>

#include "state/tree_app_state.h"

namespace kevo {

// Lists the five controls in ZEGQUEUECTL and, when "Kevo:TreeApp" is under control security,
// disables or hides each as the security service answers for the window's request.
void SecureControls(TreeAppState& state, std::uint8_t request);

} // namespace kevo
