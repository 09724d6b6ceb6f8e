/*
 * Reads picture files through Qt and, for cursors, takes the hot spot from the file's own leading
 * bytes. CursorOf calls ReadCursor, which calls ReadImage, and a failure travels up that chain as
 * nullopt until CursorOf turns it into the arrow. The step that fails gives the warning, so the
 * callers above it add none.
 */
#include "environment/frontends/desktop/image_files.h"

#include <QImageReader>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace desktop {
namespace {

constexpr std::uint16_t kCursorType = 2;
constexpr std::size_t kDirectoryBytes = 6 + 16; // the header and the first entry

// The low byte comes first: 0x20 then 0x01 gives 0x0120, 288. The caller keeps at + 1 inside the
// array.
std::uint16_t Word(const std::array<unsigned char, kDirectoryBytes>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The hot spot of the first image, from the file's directory (Qt's reader does not report it).
std::optional<QPoint> HotSpotOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, kDirectoryBytes> bytes{};
    // A file shorter than the 22 bytes fails here, so the fields below are read from a full
    // directory.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return std::nullopt;
    // An icon file has another type and no hot spot in its entry, so it is refused even though its
    // picture could be read.
    if (Word(bytes, 0) != 0 || Word(bytes, 2) != kCursorType || Word(bytes, 4) == 0)
        return std::nullopt;
    // The entry starts at byte 6, and its hot spot is two words, 4 and 6 bytes into it.
    return QPoint(Word(bytes, 10), Word(bytes, 12));
}

} // namespace

std::optional<QImage> ReadImage(const std::filesystem::path& directory, std::string_view name,
                                const Warn& warn) {
    const std::filesystem::path file = directory / name;
    QImageReader reader(QString::fromStdString(file.string()));
    QImage image = reader.read();
    if (image.isNull()) {
        warn(common::Text("cannot read the image %s: %s; using the platform's default",
                          file.string(), reader.errorString().toStdString()));
        return std::nullopt;
    }
    return image;
}

std::optional<CursorImage> ReadCursor(const std::filesystem::path& directory, std::string_view name,
                                      const Warn& warn) {
    auto image = ReadImage(directory, name, warn);
    if (!image)
        return std::nullopt;
    // The file is opened a second time, since the reader has kept nothing of the directory.
    const auto hot_spot = HotSpotOf(directory / name);
    if (!hot_spot) {
        warn(common::Text("cannot read the hot spot of the cursor %s; using the platform's default",
                          (directory / name).string()));
        return std::nullopt;
    }
    return CursorImage{std::move(*image), *hot_spot};
}

QCursor CursorOf(const std::filesystem::path& directory, std::string_view name, const Warn& warn) {
    const auto cursor = ReadCursor(directory, name, warn);
    if (!cursor)
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(cursor->image), cursor->hot_spot.x(), cursor->hot_spot.y());
}

} // namespace desktop
