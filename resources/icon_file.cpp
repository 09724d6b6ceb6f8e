/*
 * Lays a picture out as the bytes of a one-image icon or cursor file, strictly in file order. Both
 * encoders work out the size of the colour data first, because WriteHeaders announces every size
 * and offset before a pixel is written. A cursor then adds its palette, and both end with the
 * colour rows and the transparency mask. What follows the headers must add up to the pixel_bytes
 * given to WriteHeaders plus one mask.
 */
#include "resources/icon_file.h"

namespace kevo {
namespace {

constexpr std::uint16_t kIconType = 1;
constexpr std::uint16_t kCursorType = 2;
// A 6-byte file header and one 16-byte directory entry; with a single image this is also the
// offset where the bitmap starts.
constexpr std::uint32_t kDirectorySize = 6 + 16;
constexpr std::uint32_t kInfoHeaderSize = 40;

class LittleEndianWriter {
  public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // Moves the buffer out, so it has to be the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Bytes of one row of a one-bit plane: rows are padded to whole 32-bit words.
std::uint32_t MaskRowBytes(int width) {
    // The division comes first to round up to whole words: width 20 gives 51 / 32 * 4 = 4 bytes,
    // width 33 gives 8.
    return static_cast<std::uint32_t>((width + 31) / 32 * 4);
}

struct ImageLayout {
    std::uint16_t type;
    std::uint16_t bit_count;
    std::uint16_t hot_x, hot_y;    // cursors only
    std::uint32_t palette_entries; // 2 for the two-colour cursor
};

void WriteHeaders(LittleEndianWriter& out, const Picture& picture, const ImageLayout& layout,
                  std::uint32_t pixel_bytes) {
    const std::uint32_t mask_bytes = MaskRowBytes(picture.Width()) * picture.Height();
    // For a 20 x 20 icon: 40 + 0 + 1600 + 80 = 1720 bytes.
    const std::uint32_t image_bytes =
        kInfoHeaderSize + layout.palette_entries * 4 + pixel_bytes + mask_bytes;
    const bool cursor = layout.type == kCursorType;
    out.U16(0);
    out.U16(layout.type);
    out.U16(1);
    // One byte holds the size, so 256 is stored as 0, which the format reads as 256.
    out.U8(static_cast<std::uint8_t>(picture.Width()));
    out.U8(static_cast<std::uint8_t>(picture.Height()));
    out.U8(static_cast<std::uint8_t>(layout.palette_entries));
    out.U8(0);
    // The same two fields hold the hot spot in a cursor but the plane count and bit depth in an
    // icon.
    out.U16(cursor ? layout.hot_x : 1);
    out.U16(cursor ? layout.hot_y : layout.bit_count);
    out.U32(image_bytes);
    out.U32(kDirectorySize);
    // The bitmap's height counts the colour image and the mask together.
    out.U32(kInfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(picture.Width()));
    out.U32(static_cast<std::uint32_t>(picture.Height() * 2));
    out.U16(1);
    out.U16(layout.bit_count);
    out.U32(0);
    out.U32(pixel_bytes + mask_bytes);
    out.U32(0);
    out.U32(0);
    out.U32(layout.palette_entries);
    out.U32(0);
}

// One-bit rows, bottom row first; bit 7 of a byte is the leftmost of its eight pixels.
template <class PixelIsSet>
void WriteBitPlane(LittleEndianWriter& out, const Picture& picture, PixelIsSet is_set) {
    for (int y = picture.Height() - 1; y >= 0; --y) {
        // Starting from zeros keeps the padding bits clear. Pixel x = 10 sets 0x80 >> 2 = 0x20 in
        // byte 1.
        std::vector<std::uint8_t> row(MaskRowBytes(picture.Width()), 0);
        for (int x = 0; x < picture.Width(); ++x)
            if (is_set(picture.At(x, y)))
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        for (std::uint8_t b : row)
            out.U8(b);
    }
}

bool IsTransparent(Rgba p) {
    return p.a == 0;
}
bool IsWhite(Rgba p) {
    // A channel sum of 384 or more counts as white. Transparent pixels must stay 0 here: a set
    // colour bit under a set mask bit would invert the screen.
    return p.a != 0 && p.r + p.g + p.b >= 3 * 128;
}

} // namespace

std::vector<std::uint8_t> EncodeIcon(const Picture& picture) {
    LittleEndianWriter out;
    const auto pixel_bytes = static_cast<std::uint32_t>(picture.Width() * picture.Height() * 4);
    WriteHeaders(out, picture, {kIconType, 32, 0, 0, 0}, pixel_bytes);
    // Rows go bottom up, as a positive bitmap height demands; four-byte pixels need no row
    // padding.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgba p = picture.At(x, y);
            out.U8(p.b);
            out.U8(p.g);
            out.U8(p.r);
            out.U8(p.a);
        }
    }
    WriteBitPlane(out, picture, IsTransparent);
    return out.Take();
}

std::vector<std::uint8_t> EncodeCursor(const Picture& picture, int hot_x, int hot_y) {
    LittleEndianWriter out;
    const std::uint32_t pixel_bytes = MaskRowBytes(picture.Width()) * picture.Height();
    WriteHeaders(
        out, picture,
        {kCursorType, 1, static_cast<std::uint16_t>(hot_x), static_cast<std::uint16_t>(hot_y), 2},
        pixel_bytes);
    // Palette: index 0 black, index 1 white (blue, green, red, reserved).
    out.U32(0x00000000);
    out.U32(0x00FFFFFF);
    // Colour plane first, then mask. Both have the same size here, so swapping them would leave
    // the headers valid but the cursor wrong.
    WriteBitPlane(out, picture, IsWhite);
    WriteBitPlane(out, picture, IsTransparent);
    return out.Take();
}

} // namespace kevo
