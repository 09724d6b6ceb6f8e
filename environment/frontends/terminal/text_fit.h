// Cutting UTF-8 text to a number of terminal columns (every character of the menu's Latin texts
// takes one column).
#pragma once

#include <string>
#include <string_view>

namespace terminal {

int Columns(std::string_view utf8);
// The first characters of the text that fit in the columns.
std::string Head(std::string_view utf8, int columns);
// The last characters of the text that fit in the columns.
std::string Tail(std::string_view utf8, int columns);
// The text centred in the columns, cut when it does not fit.
std::string Centred(std::string_view utf8, int columns);

} // namespace terminal
