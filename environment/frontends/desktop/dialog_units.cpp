/*
 * Scales dialog units to whole pixels by integer arithmetic on a font's measures.
 */
#include "environment/frontends/desktop/dialog_units.h"

#include <QFontMetrics>

namespace desktop {
namespace {

int Scaled(int units, int base, int parts) {
    // Adding half the divisor rounds halves up: 7 units of base 6 in 4 parts are 10.5, computed as
    // 88 / 8 = 11.
    return (units * base * 2 + parts) / (parts * 2);
}

} // namespace

BaseUnits BaseUnits::Of(const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth(), metrics.height()};
}

int BaseUnits::X(int units) const {
    return Scaled(units, average_width, 4);
}

int BaseUnits::Y(int units) const {
    return Scaled(units, height, 8);
}

QRect BaseUnits::Rect(int x, int y, int width, int height) const {
    return {X(x), Y(y), X(width), Y(height)};
}

} // namespace desktop
