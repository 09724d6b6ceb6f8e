// The menu's texts folded for the search, kept in the window's state and folded again only after
// the queue changed.
#pragma once

#include "state/tree_app_state.h"

namespace kevo {

// The folded TEXTO of every row of the queue, as the queue holds them now.
const FoldedTexts& SearchTexts(TreeAppState& state);

} // namespace kevo
