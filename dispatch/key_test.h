// The key test every launch routine compares its keys with.
#pragma once

#include <string_view>

#include "window/tree_app_state.h"

namespace kevo {

// Whether the entry buffer's procedure key is the literal key: trailing blanks dropped, case
// ignored, leading blanks kept, compared whole.
bool KeyMatches(const TreeAppState& state, std::string_view key);

} // namespace kevo
