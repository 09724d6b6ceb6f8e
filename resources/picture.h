// A small RGBA picture that the image generator paints the module's icons and cursor into.
#pragma once

#include <cstdint>
#include <vector>

namespace kevo {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// Pixels row by row from the top-left corner; every pixel starts fully transparent.
class Picture {
  public:
    Picture(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A transparent pixel outside the picture.
    Rgba At(int x, int y) const;
    // Paints a colour over a pixel with the given coverage (0 to 1); outside the picture nothing.
    void Blend(int x, int y, Rgba colour, double coverage);

  private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace kevo
