#include "environment/frontends/desktop/font_faces.h"

#include <QFontDatabase>
#include <array>
#include <mutex>
#include <set>
#include <string>

namespace desktop {
namespace {

struct FaceMapping {
    std::string_view face;
    const char* free_face;
};

// Liberation Sans has Arial's metrics; the old raster sans face has no free twin, and Liberation
// Sans is the nearest in width and height at small sizes.
constexpr std::array kFaces = {
    FaceMapping{"MS Sans Serif", "Liberation Sans"},
    FaceMapping{"Arial", "Liberation Sans"},
    FaceMapping{"Times New Roman", "Liberation Serif"},
    FaceMapping{"Courier New", "Liberation Mono"},
};

// Each missing face is reported once per process, not at every window.
bool FirstTimeMissing(const QString& face) {
    static std::mutex mutex;
    static std::set<QString> reported;
    std::lock_guard lock(mutex);
    return reported.insert(face).second;
}

} // namespace

QString FreeFaceOf(std::string_view face) {
    for (const auto& mapping : kFaces)
        if (mapping.face == face)
            return QString::fromLatin1(mapping.free_face);
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

QFont FontOf(const winrt::FontDefinition& definition, const Warn& warn) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString face = FreeFaceOf(definition.face);
    if (!face.isEmpty()) {
        if (QFontDatabase::hasFamily(face))
            font.setFamily(face);
        else if (FirstTimeMissing(face))
            warn(common::Text("cannot find the font %s for %s: using %s", face.toStdString(),
                              std::string(definition.face), font.family().toStdString()));
    }
    if (definition.points > 0)
        font.setPointSize(definition.points);
    font.setWeight(definition.weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace desktop
