// Colour pairs allocated on demand; when the terminal runs out of pairs, plain text is drawn.
#include "environment/frontends/terminal/colour_pairs.h"

#include "environment/frontends/terminal/colour_map.h"

namespace terminal {

void ColourPairs::Start() {
    has_colour_ = has_colors();
    if (!has_colour_)
        return;
    start_color();
    // Lets init_pair accept -1 as a colour, which NearestTerminalColour returns for the terminal's
    // default.
    use_default_colors();
    colours_ = COLORS;
}

attr_t ColourPairs::Attribute(std::int32_t foreground, std::int32_t background) {
    if (!has_colour_)
        return A_NORMAL;
    // The key holds terminal colours, not platform ones, so shades that map to the same terminal
    // colours share one pair and fewer run out.
    const std::pair key{NearestTerminalColour(foreground, colours_),
                        NearestTerminalColour(background, colours_)};
    auto found = pairs_.find(key);
    if (found == pairs_.end()) {
        // Numbering starts at 1 because curses reserves pair 0 for the default colours.
        if (next_pair_ >= COLOR_PAIRS)
            return A_NORMAL;
        init_pair(next_pair_, static_cast<short>(key.first), static_cast<short>(key.second));
        found = pairs_.emplace(key, next_pair_++).first;
    }
    return COLOR_PAIR(found->second);
}

} // namespace terminal
