// The tree window's two hot keys: Alt+F11 hands the window to the security service, Alt+F12 opens
// the security definition of its controls after asking.
#pragma once

#include <cstdint>

#include "state/tree_app_state.h"

namespace kevo {

// Handles a pressed hot key after the base handling, whose result is kept: returned unless the
// key's handling ends the event with 5. Other keys change nothing.
std::uint8_t TakeHotKey(TreeAppState& state, std::int32_t key, std::uint8_t kept);

} // namespace kevo
