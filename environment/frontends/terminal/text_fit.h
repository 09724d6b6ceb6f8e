// Cutting UTF-8 text to a number of terminal columns, each character taking the columns the
// terminal gives it: one for the menu's Latin texts, two for a wide character, none for a
// combining mark.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terminal {

int Columns(std::string_view utf8);
// How many characters (UTF-8 sequences, or bytes of none) the text holds.
int Characters(std::string_view utf8);
// The first characters of the text that fit in the columns.
std::string Head(std::string_view utf8, int columns);
// The last characters of the text that fit in the columns.
std::string Tail(std::string_view utf8, int columns);
// The text centred in the columns, cut when it does not fit.
std::string Centred(std::string_view utf8, int columns);

// The mark that ends (or starts) a text cut to fit.
inline constexpr std::string_view kCutMark = "…";
// The text in the columns, ending with the cut mark when it does not fit whole.
std::string Fit(std::string_view utf8, int columns);
// Fit, then blanks up to exactly the columns.
std::string FitPadded(std::string_view utf8, int columns);
// A tree row's path joined with " › " in the columns: the texts nearest the row's own give way to
// one "…" first, then the whole is cut.
std::string FittedPath(const std::vector<std::string>& path, int columns);
// The text cut into lines of at most the columns, at blanks where it can.
std::vector<std::string> Wrapped(std::string_view utf8, int columns);

} // namespace terminal
