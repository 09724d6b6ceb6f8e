// The image data goes into the zlib stream as stored deflate blocks: icons are small, and a
// stored block needs no compressor.
#include "resources/png_file.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kevo {
namespace {

// Most significant byte first, the order PNG fields and the closing zlib checksum use: 258 becomes
// 00 00 01 02.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept for later ones; each entry is the remainder of one byte
    // value, so the loop below takes a whole byte per step.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        // Reducing after each byte keeps both sums below 65521, so they cannot overflow and each
        // fits its 16-bit half of the result. A single byte 1 gives 0x00020002.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // An index rather than a pointer, since the inserts may reallocate the buffer. It starts after
    // the length, which the CRC leaves out.
    const std::size_t typed = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + typed, out.size() - typed));
}

// The rows, each after filter type 0, in a zlib stream of stored blocks.
std::vector<std::uint8_t> ImageData(const Picture& picture) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < picture.Height(); ++y) {
        raw.push_back(0);
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgba pixel = picture.At(x, y);
            raw.insert(raw.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
        }
    }
    // The zlib header: deflate with a 32 KB window. The two bytes read as one big-endian number
    // must be a multiple of 31, so they change only together.
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    constexpr std::size_t kBlock = 65535; // the most a stored block holds
    // The exit test stands at the end so that even empty data gets a final block. A 256 x 256
    // picture has 256 * 1025 = 262400 raw bytes: four full blocks and a last one of 260.
    for (std::size_t at = 0;; at += kBlock) {
        const std::size_t size = std::min(kBlock, raw.size() - at);
        const bool last = at + size == raw.size();
        const auto low = static_cast<std::uint8_t>(size),
                   high = static_cast<std::uint8_t>(size >> 8);
        // Block header: the final flag, the size low byte first, then its complement. Size 260 is
        // written as 04 01 FB FE.
        zlib.insert(zlib.end(),
                    {static_cast<std::uint8_t>(last ? 1 : 0), low, high,
                     static_cast<std::uint8_t>(~low), static_cast<std::uint8_t>(~high)});
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (last)
            break;
    }
    // The checksum covers the raw rows, not the block headers between them.
    PutBigEndian(zlib, Adler32(raw));
    return zlib;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(picture.Width()));
    PutBigEndian(header, static_cast<std::uint32_t>(picture.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, filtered, progressive
    // IHDR has to come first and the empty IEND last.
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ImageData(picture));
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace kevo
