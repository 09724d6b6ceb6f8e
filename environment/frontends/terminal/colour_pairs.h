// The curses colour pairs of the platform colours a window uses, made on first use.
#pragma once

#include <curses.h>

#include <cstdint>
#include <map>
#include <utility>

namespace terminal {

class ColourPairs {
  public:
    // Call after curses has started; without colour every attribute is plain.
    void Start();
    // The attribute that draws in these platform colours (0x00BBGGRR; -1 is not expected).
    attr_t Attribute(std::int32_t foreground, std::int32_t background);
    bool HasColour() const { return has_colour_; }

  private:
    bool has_colour_ = false;
    int colours_ = 0;
    std::map<std::pair<int, int>, short> pairs_;
    short next_pair_ = 1;
};

} // namespace terminal
