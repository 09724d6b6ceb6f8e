// What the desktop draws of a list's format text: the first column's width and indent in dialog
// units and the column's tip, as in "88L(2)*ITQ'Nombre del Procedimiento'".
#pragma once

#include <string>
#include <string_view>

namespace desktop {

struct ListFormat {
    int width = 0;  // 0: the list's width
    int indent = 0; // of the text from the column's left edge
    std::string tip;
};

ListFormat ParseListFormat(std::string_view format);

} // namespace desktop
