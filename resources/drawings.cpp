// Pictures are drawn from simple shapes: filled rectangles with rounded corners, anti-aliased by
// sampling each pixel on a grid, and for the cursor a union of rectangles outlined in black.
#include "resources/drawings.h"

#include <array>
#include <cmath>
#include <span>

namespace kevo {
namespace {

constexpr Rgba kOrange{247, 148, 29, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// A rectangle in pixel coordinates (edges between pixels), its corners rounded by a radius.
struct RoundedBox {
    double left, top, right, bottom, radius;

    bool Contains(double x, double y) const {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        const double cx = std::fmax(left + radius, std::fmin(x, right - radius));
        const double cy = std::fmax(top + radius, std::fmin(y, bottom - radius));
        return std::hypot(x - cx, y - cy) <= radius;
    }
};

// Paints the box, its coordinates multiplied by scale, with each pixel's coverage measured on a
// 4 x 4 grid of samples.
void Fill(Picture& picture, const RoundedBox& unscaled, Rgba colour, double scale) {
    const RoundedBox box{unscaled.left * scale, unscaled.top * scale, unscaled.right * scale,
                         unscaled.bottom * scale, unscaled.radius * scale};
    constexpr int kSamples = 4;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    inside += box.Contains(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
            picture.Blend(x, y, colour, inside / double(kSamples * kSamples));
        }
    }
}

Picture Paint(int width, int height, std::span<const RoundedBox> orange,
              std::span<const RoundedBox> white, double scale = 1) {
    Picture picture(width, height);
    for (const RoundedBox& box : orange)
        Fill(picture, box, kOrange, scale);
    for (const RoundedBox& box : white)
        Fill(picture, box, kWhite, scale);
    return picture;
}

constexpr RoundedBox kSquare{1, 1, 19, 19, 4};
constexpr RoundedBox kBar{5, 9, 15, 11, 0};
constexpr RoundedBox kUpright{9, 5, 11, 15, 0};
constexpr RoundedBox kFolderTab{1, 1, 9, 7, 1.5};
constexpr RoundedBox kFolderBody{0.5, 4, 19.5, 16.5, 2};

// The hand's outline follows the edge of these filled rectangles (inclusive pixel bounds); the
// gaps between the fingers above the palm become the lines that separate them.
struct PixelRect {
    int left, top, right, bottom;
};
constexpr std::array<PixelRect, 10> kHandParts = {{
    {12, 4, 14, 20},  // index finger, pointing up
    {16, 10, 18, 20}, // middle finger
    {20, 11, 22, 20}, // ring finger
    {24, 13, 25, 20}, // little finger
    {9, 17, 25, 26},  // palm
    {5, 14, 7, 16},   // thumb, from its tip towards the palm
    {6, 16, 9, 18},
    {7, 18, 10, 20},
    {8, 20, 11, 22},
    {11, 26, 23, 29}, // wrist
}};

bool InHand(int x, int y) {
    for (const PixelRect& r : kHandParts)
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            return true;
    return false;
}

bool NextToHand(int x, int y) {
    return InHand(x - 1, y) || InHand(x + 1, y) || InHand(x, y - 1) || InHand(x, y + 1);
}

} // namespace

Picture HandCursor() {
    Picture picture(32, 32);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (InHand(x, y))
                picture.Blend(x, y, kWhite, 1);
            else if (NextToHand(x, y))
                picture.Blend(x, y, kBlack, 1);
        }
    }
    return picture;
}

Picture ExpandIcon() {
    return MenuIcon(20);
}

Picture MenuIcon(int size) {
    const std::array orange{kSquare};
    const std::array white{kBar, kUpright};
    return Paint(size, size, orange, white, size / 20.0);
}

Picture CollapseIcon() {
    const std::array orange{kSquare};
    const std::array white{kBar};
    return Paint(20, 20, orange, white);
}

Picture HideIcon() {
    const std::array orange{kFolderTab, kFolderBody};
    const std::array white{kBar};
    return Paint(20, 17, orange, white);
}

} // namespace kevo
