// The module's icon and cursor files, read through Qt's image reader. A file that is missing or
// unreadable is warned about and the platform's default takes its place.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "environment/frontends/desktop/warn.h"

namespace desktop {

// The first image of an icon or cursor file; nullopt (warned) when it cannot be read.
std::optional<QImage> ReadImage(const std::filesystem::path& directory, std::string_view name,
                                const Warn& warn);

struct CursorImage {
    QImage image;
    QPoint hot_spot;
};

// A cursor file's image and the hot spot its directory entry names.
std::optional<CursorImage> ReadCursor(const std::filesystem::path& directory, std::string_view name,
                                      const Warn& warn);

// The cursor of a cursor file; the platform's arrow when it cannot be read.
QCursor CursorOf(const std::filesystem::path& directory, std::string_view name, const Warn& warn);

} // namespace desktop
