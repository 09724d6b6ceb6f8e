// Reads the generated images back as icon and cursor files: their headers, sizes, hot spot and a
// few pixels of each picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The channels are ints rather than bytes, so the -1 that stands for a byte beyond the end of the
// file stays different from every real value of 0 to 255.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "rgba(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// One-image icon or cursor file, decoded as the format defines it.
class IconFile {
  public:
    // A file that cannot be opened leaves the bytes empty instead of throwing. Size() is then 0
    // and every read gives a negative value, so the checks fail on the values.
    explicit IconFile(const std::string& name) {
        std::ifstream in(std::string(KEVO_IMAGE_DIR) + "/" + name, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t Size() const { return bytes_.size(); }
    int U8(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : -1; }
    // The low byte comes first, so the bytes 16 00 in hexadecimal give 22. If either byte is
    // missing the result is negative.
    int U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    // The upper half is widened before the shift; in a 32-bit int a value with its top bit set
    // would turn negative.
    std::int64_t U32(std::size_t at) const {
        return static_cast<std::int64_t>(U16(at)) | static_cast<std::int64_t>(U16(at + 2)) << 16;
    }

    int Type() const { return U16(2); }
    int Count() const { return U16(4); }
    // The file header takes six bytes and the one directory entry follows with 16, so width and
    // height are at 6 and 7 and the picture can begin at 22.
    int Width() const { return U8(6); }
    int Height() const { return U8(7); }
    int Planes() const { return U16(10); } // cursors: hot spot x
    int Bits() const { return U16(12); }   // cursors: hot spot y
    std::int64_t ImageBytes() const { return U32(14); }
    std::size_t ImageOffset() const { return static_cast<std::size_t>(U32(18)); }
    // Field offsets count from the start of the bitmap header, wherever the directory entry says
    // that is.
    std::int64_t Info(std::size_t field) const { return U32(ImageOffset() + field); }
    int InfoBitCount() const { return U16(ImageOffset() + 14); }

    // The pixel at a position from the top-left corner, as a viewer would show it.
    Rgba Pixel(int x, int y) const {
        const int row = Height() - 1 - y; // rows are stored bottom first
        // The pixels follow the 40 header bytes and the palette, at four bytes a colour. In
        // mano.cur with its two colours that is 22 + 40 + 8 = 70; in the icons, which have no
        // palette, it is 62.
        const std::size_t pixels = ImageOffset() + 40 + Info(32) * 4;
        // A row of one-bit pixels is padded to a multiple of four bytes: 20 pixels need three
        // bytes and take four, 32 pixels take exactly four.
        const std::size_t mask_row = static_cast<std::size_t>((Width() + 31) / 32 * 4);
        if (InfoBitCount() == 32) {
            // Four-byte pixels need no row padding. They are stored as blue, green, red, alpha,
            // hence the reversed order of the reads. The alpha alone decides here and the mask is
            // not looked at.
            const std::size_t at = pixels + static_cast<std::size_t>((row * Width() + x) * 4);
            return {U8(at + 2), U8(at + 1), U8(at), U8(at + 3)};
        }
        const std::size_t mask = pixels + mask_row * static_cast<std::size_t>(Height());
        // The mask comes before the colour: a set mask bit makes the pixel clear whatever its
        // colour bit says. The colour bit is then taken as 1 for white and 0 for black, without
        // reading the palette.
        if (Bit(mask + mask_row * static_cast<std::size_t>(row), x))
            return {0, 0, 0, 0};
        return Bit(pixels + mask_row * static_cast<std::size_t>(row), x) ? Rgba{255, 255, 255, 255}
                                                                         : Rgba{0, 0, 0, 255};
    }
    // The transparency mask's bit of a pixel: 1 where the picture lets the background through.
    bool MaskBit(int x, int y) const {
        const std::size_t mask_row = static_cast<std::size_t>((Width() + 31) / 32 * 4);
        const std::size_t pixel_bytes = InfoBitCount() == 32
                                            ? static_cast<std::size_t>(Width() * Height() * 4)
                                            : mask_row * static_cast<std::size_t>(Height());
        // The mask lies behind the whole colour plane. For expandir.ico that is 22 + 40 + 20 * 20
        // * 4 = 1662.
        const std::size_t mask = ImageOffset() + 40 + Info(32) * 4 + pixel_bytes;
        return Bit(mask + mask_row * static_cast<std::size_t>(Height() - 1 - y), x);
    }

  private:
    // The leftmost pixel is the highest bit of its byte: x = 13 is in byte 1, shifted right by 7 -
    // 5 = 2.
    bool Bit(std::size_t row_start, int x) const {
        return (U8(row_start + static_cast<std::size_t>(x / 8)) >> (7 - x % 8)) & 1;
    }
    std::vector<std::uint8_t> bytes_;
};

// The same header bytes hold planes and bit depth in an icon but the hot spot in a cursor, so two
// members serve both. The depth of the bitmap itself has a member of its own.
struct FileCase {
    const char* name;
    int type; // 1 icon, 2 cursor
    int width, height;
    int planes_or_hot_x, bits_or_hot_y;
    int bit_count;
    int palette;
};

class ImageFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(ImageFileTest, HeadersDescribeOneImageOfTheRightForm) {
    const FileCase& c = GetParam();
    const IconFile file(c.name);
    // 62 bytes are the directory and the bitmap header, 22 + 40. Stopping here keeps a missing or
    // cut file from failing each check below.
    ASSERT_GT(file.Size(), 62u) << c.name;
    EXPECT_EQ(file.U16(0), 0);
    EXPECT_EQ(file.Type(), c.type);
    EXPECT_EQ(file.Count(), 1);
    EXPECT_EQ(file.Width(), c.width);
    EXPECT_EQ(file.Height(), c.height);
    EXPECT_EQ(file.U8(8), c.palette);
    EXPECT_EQ(file.Planes(), c.planes_or_hot_x);
    EXPECT_EQ(file.Bits(), c.bits_or_hot_y);
    EXPECT_EQ(file.ImageOffset(), 22u);
    EXPECT_EQ(file.ImageBytes() + 22, static_cast<std::int64_t>(file.Size()));

    // The bitmap header: its height counts the colour plane and the mask.
    EXPECT_EQ(file.Info(0), 40);
    EXPECT_EQ(file.Info(4), c.width);
    EXPECT_EQ(file.Info(8), 2 * c.height);
    EXPECT_EQ(file.U16(file.ImageOffset() + 12), 1);
    EXPECT_EQ(file.InfoBitCount(), c.bit_count);
    EXPECT_EQ(file.Info(16), 0) << "uncompressed";
    // For expandir.ico: 20 rows of 80 bytes and 20 mask rows of 4 make 1680, with the header 1720.
    // For mano.cur: 128 + 128 = 256, and 304 with header and palette.
    const std::int64_t row_bytes = c.bit_count == 32 ? c.width * 4 : (c.width + 31) / 32 * 4;
    const std::int64_t mask_bytes = (c.width + 31) / 32 * 4 * c.height;
    EXPECT_EQ(file.Info(20), row_bytes * c.height + mask_bytes);
    EXPECT_EQ(file.Info(32), c.palette);
    EXPECT_EQ(file.ImageBytes(), 40 + c.palette * 4 + row_bytes * c.height + mask_bytes);
}

INSTANTIATE_TEST_SUITE_P(Images, ImageFileTest,
                         testing::Values(FileCase{"mano.cur", 2, 32, 32, 13, 3, 1, 2},
                                         FileCase{"expandir.ico", 1, 20, 20, 1, 32, 32, 0},
                                         FileCase{"contraer.ico", 1, 20, 20, 1, 32, 32, 0},
                                         FileCase{"subir1.ico", 1, 20, 17, 1, 32, 32, 0}),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             // GoogleTest allows letters, digits and underscores in a test name,
                             // so the extension goes with its dot.
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

struct PixelCase {
    const char* file;
    int x, y;
    Rgba expected;
    const char* what;
};

// Transparent pixels must have zero colour channels as well as zero alpha, since the comparison
// takes in all four.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kOrange{247, 148, 29, 255};

TEST(ImagePixels, ShowTheDescribedPictures) {
    const PixelCase cases[] = {
        {"mano.cur", 0, 0, kClear, "background"},
        {"mano.cur", 13, 2, kClear, "above the fingertip"},
        {"mano.cur", 13, 3, kBlack, "fingertip outline at the hot spot"},
        {"mano.cur", 13, 8, kWhite, "inside the index finger"},
        {"mano.cur", 11, 8, kBlack, "left edge of the index finger"},
        {"mano.cur", 17, 22, kWhite, "palm"},
        {"mano.cur", 31, 31, kClear, "corner"},
        {"expandir.ico", 0, 0, kClear, "outside the rounded corner"},
        {"expandir.ico", 10, 3, kOrange, "square above the plus"},
        {"expandir.ico", 6, 10, kWhite, "plus, horizontal bar"},
        {"expandir.ico", 10, 6, kWhite, "plus, vertical bar"},
        {"expandir.ico", 3, 3, kOrange, "square inside its corner"},
        {"contraer.ico", 0, 19, kClear, "outside the rounded corner"},
        {"contraer.ico", 6, 10, kWhite, "minus"},
        {"contraer.ico", 10, 6, kOrange, "no vertical bar"},
        {"contraer.ico", 10, 15, kOrange, "square below the minus"},
        {"subir1.ico", 15, 2, kClear, "beside the tab"},
        {"subir1.ico", 4, 2, kOrange, "tab"},
        {"subir1.ico", 10, 10, kWhite, "bar"},
        {"subir1.ico", 10, 14, kOrange, "body below the bar"},
        {"subir1.ico", 10, 6, kOrange, "body above the bar"},
    };
    for (const PixelCase& c : cases) {
        const IconFile file(c.file);
        EXPECT_EQ(file.Pixel(c.x, c.y), c.expected)
            << c.file << " (" << c.x << "," << c.y << "): " << c.what;
    }
}

TEST(ImagePixels, IconMasksMarkExactlyTheTransparentPixels) {
    // The cursor is left out because its Pixel already reads the mask, and the comparison would
    // prove nothing. A partly transparent pixel counts as not masked.
    for (const char* name : {"expandir.ico", "contraer.ico", "subir1.ico"}) {
        const IconFile file(name);
        for (int y = 0; y < file.Height(); ++y)
            for (int x = 0; x < file.Width(); ++x)
                ASSERT_EQ(file.MaskBit(x, y), file.Pixel(x, y).a == 0)
                    << name << " (" << x << "," << y << ")";
    }
}

TEST(ImagePixels, RoundedCornersFadeOut) {
    const IconFile file("expandir.ico");
    // This pixel lies between the clear (0, 0) and the solid orange (3, 3), so its alpha must be
    // strictly between the two ends. A missing file gives -1 and fails the first check.
    const int corner = file.Pixel(2, 2).a;
    EXPECT_GT(corner, 0);
    EXPECT_LT(corner, 255);
}

} // namespace
