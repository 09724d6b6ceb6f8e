// Platform colour values, 0x00BBGGRR with red in the lowest byte; -1 for none of its own.
#pragma once

#include <QColor>
#include <cstdint>
#include <optional>

namespace desktop {

std::optional<QColor> ColourOf(std::int32_t value);

} // namespace desktop
