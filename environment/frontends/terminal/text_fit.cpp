// Column counts by UTF-8 sequence starts.
#include "frontends/terminal/text_fit.h"

#include <algorithm>

namespace terminal {
namespace {

bool StartsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The bytes of the first columns characters.
std::size_t HeadBytes(std::string_view utf8, int columns) {
    std::size_t end = 0;
    int taken = 0;
    while (end < utf8.size()) {
        if (StartsCharacter(utf8[end]) && taken++ == columns)
            break;
        ++end;
    }
    return end;
}

} // namespace

int Columns(std::string_view utf8) {
    int count = 0;
    for (const char c : utf8)
        count += StartsCharacter(c) ? 1 : 0;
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
