// Nearest colours by squared distance in RGB: the xterm 6x6x6 cube and grey ramp, or the eight
// basic colours.
#include "environment/frontends/terminal/colour_map.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace terminal {
namespace {

struct Rgb {
    int r, g, b;
};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr std::array<Rgb, 8> kBasic = {Rgb{0, 0, 0},     Rgb{205, 0, 0},    Rgb{0, 205, 0},
                                       Rgb{205, 205, 0}, Rgb{0, 0, 238},    Rgb{205, 0, 205},
                                       Rgb{0, 205, 205}, Rgb{229, 229, 229}};

int Distance(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The strict comparison leaves a tie with the lower level: 115 is 20 away from both 95 and 135 and
// stays at 95.
int NearestLevel(int value) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(kCubeLevels.size()); ++i)
        if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value))
            best = i;
    return best;
}

int Nearest256(Rgb c) {
    const int r = NearestLevel(c.r), g = NearestLevel(c.g), b = NearestLevel(c.b);
    const Rgb cube{kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]};
    // The cube starts at colour 16 and counts blue fastest. Levels 5, 2 and 0 for red 255, green
    // 128 and blue 0 give 16 + 180 + 12 = 208.
    const int cube_index = 16 + 36 * r + 6 * g + b;
    // The ramp has 24 steps, 8 to 238. White would come to step 24, past its end, and is held at
    // 23.
    const int grey_step = std::min(23, std::max(0, ((c.r + c.g + c.b) / 3 - 8) / 10));
    const int grey_value = 8 + 10 * grey_step;
    const Rgb grey{grey_value, grey_value, grey_value};
    // The cube wins a tie. For grey 128 the cube offers 135 at distance 147 while step 12 is
    // exactly 128, so the result is 244.
    return Distance(grey, c) < Distance(cube, c) ? 232 + grey_step : cube_index;
}

int NearestBasic(Rgb c) {
    int best = 0, best_distance = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(kBasic.size()); ++i) {
        const int d = Distance(kBasic[i], c);
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

} // namespace

int NearestTerminalColour(std::int32_t colour, int terminal_colours) {
    // This test has to come before the unpacking, which would turn -1 into white, as all its bits
    // are set.
    if (colour == -1)
        return -1;
    const Rgb rgb{colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
    // A terminal of 16 colours is served from the basic eight too.
    return terminal_colours >= 256 ? Nearest256(rgb) : NearestBasic(rgb);
}

} // namespace terminal
