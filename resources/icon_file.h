// Encodes pictures as the standard icon (.ico) and cursor (.cur) files: one image each, stored as
// a device-independent bitmap with its transparency mask.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/picture.h"

namespace kevo {

// A 32-bit icon keeping the picture's alpha; the mask marks the fully transparent pixels.
std::vector<std::uint8_t> EncodeIcon(const Picture& picture);

// A two-colour cursor: transparent pixels stay transparent, every other pixel becomes black or
// white, whichever is nearer to its brightness. The hot spot is a pixel from the top-left corner.
std::vector<std::uint8_t> EncodeCursor(const Picture& picture, int hot_x, int hot_y);

} // namespace kevo
