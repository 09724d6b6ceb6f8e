// Column counts by characters: a well-formed UTF-8 sequence, or a byte that belongs to none.
#include "frontends/terminal/text_fit.h"

#include <algorithm>

#include "platform/fixed_text.h"

namespace terminal {
namespace {

std::size_t CharacterBytes(std::string_view utf8, std::size_t at) {
    return std::max<std::size_t>(1, text::Utf8SequenceAt(utf8, at));
}

// The bytes of the first columns characters.
std::size_t HeadBytes(std::string_view utf8, int columns) {
    std::size_t end = 0;
    for (int taken = 0; end < utf8.size() && taken < columns; ++taken)
        end += CharacterBytes(utf8, end);
    return end;
}

} // namespace

int Columns(std::string_view utf8) {
    int count = 0;
    for (std::size_t at = 0; at < utf8.size(); at += CharacterBytes(utf8, at))
        ++count;
    return count;
}

std::string Head(std::string_view utf8, int columns) {
    return std::string(utf8.substr(0, HeadBytes(utf8, columns)));
}

std::string Tail(std::string_view utf8, int columns) {
    const int skip = Columns(utf8) - columns;
    if (skip <= 0)
        return std::string(utf8);
    return std::string(utf8.substr(HeadBytes(utf8, skip)));
}

std::string Centred(std::string_view utf8, int columns) {
    const std::string cut = Head(utf8, columns);
    const int left = (columns - Columns(cut)) / 2;
    return std::string(static_cast<std::size_t>(std::max(0, left)), ' ') + cut +
           std::string(static_cast<std::size_t>(std::max(0, columns - left - Columns(cut))), ' ');
}

} // namespace terminal
