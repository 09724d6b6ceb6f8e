/*
 * Unpacks a colour number by bytes: 0x000080FF gives red 255, green 128, blue 0.
 */
#include "environment/frontends/desktop/platform_colour.h"

namespace desktop {

std::optional<QColor> ColourOf(std::int32_t value) {
    if (value < 0)
        return std::nullopt;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace desktop
