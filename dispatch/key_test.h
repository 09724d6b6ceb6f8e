// The key test every launch routine compares its keys with.
#pragma once

#include <string_view>

namespace kevo {

// Whether an entry's procedure key is the literal key: trailing blanks dropped, case ignored,
// leading blanks kept, compared whole. A routine trims the entry key once for all its rows, which
// saves walking its 255 blank-padded characters per row.
bool KeyMatches(std::string_view entry_key, std::string_view key);

} // namespace kevo
