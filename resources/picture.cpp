/*
 * Holds the pixels in one row-major array and checks bounds on each access, so drawing may run
 * past the edges.
 */
#include "resources/picture.h"

#include <cmath>

namespace kevo {

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

Rgba Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

// Source-over compositing of a straight-alpha colour.
void Picture::Blend(int x, int y, Rgba colour, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0)
        return;
    Rgba& dst = pixels_[static_cast<std::size_t>(y * width_ + x)];
    const double src_a = colour.a / 255.0 * std::fmin(coverage, 1.0);
    const double dst_a = dst.a / 255.0;
    const double out_a = src_a + dst_a * (1 - src_a);
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        // Dividing by out_a keeps the colour unpremultiplied: opaque red at coverage 0.5 over a
        // transparent pixel stays r = 255 with a = 128, while over opaque blue it gives r = 128, b
        // = 128, a = 255.
        return static_cast<std::uint8_t>(
            std::lround((s * src_a + d * dst_a * (1 - src_a)) / out_a));
    };
    dst = {mix(colour.r, dst.r), mix(colour.g, dst.g), mix(colour.b, dst.b),
           static_cast<std::uint8_t>(std::lround(out_a * 255))};
}

} // namespace kevo
