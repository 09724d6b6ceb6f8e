// The key test every launch routine compares its keys with.
#include "dispatch/key_test.h"

namespace kevo {

bool KeyMatches(const TreeAppState& state, std::string_view key) {
    return text::EqualIgnoringCase(state.Entry.PROCEDIMIENTO.View(), key);
}

} // namespace kevo
