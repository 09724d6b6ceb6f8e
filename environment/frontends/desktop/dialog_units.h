// Dialog units to pixels: across, a quarter of the font's average character width; down, an
// eighth of its height.
#pragma once

#include <QFont>
#include <QRect>

namespace desktop {

struct BaseUnits {
    int average_width = 0; // pixels
    int height = 0;

    static BaseUnits Of(const QFont& font);
    int X(int units) const; // rounded to the nearest pixel
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
};

} // namespace desktop
