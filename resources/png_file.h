// Encodes a picture as a PNG file (8-bit RGBA, not interlaced), the format of the desktop's icon
// themes.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/picture.h"

namespace kevo {

std::vector<std::uint8_t> EncodePng(const Picture& picture);

} // namespace kevo
