// Platform colours (0x00BBGGRR, -1 for the default) to the nearest colour a terminal offers.
#pragma once

#include <cstdint>

namespace terminal {

// The terminal colour number nearest to the colour, for a terminal of 8, 16 or 256 colours;
// -1 (the terminal's default) for the value -1.
int NearestTerminalColour(std::int32_t colour, int terminal_colours);

} // namespace terminal
