// Column counts by characters: a well-formed UTF-8 sequence, or a byte that belongs to none.
#include "environment/frontends/terminal/text_fit.h"

#include <algorithm>

#include "environment/runtime/tree_rows.h"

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

std::string Fit(std::string_view utf8, int columns) {
    if (columns <= 0)
        return {};
    if (Columns(utf8) <= columns)
        return std::string(utf8);
    return Head(utf8, columns - 1) + std::string(kCutMark);
}

std::string FitPadded(std::string_view utf8, int columns) {
    std::string fitted = Fit(utf8, columns);
    fitted.append(static_cast<std::size_t>(std::max(0, columns - Columns(fitted))), ' ');
    return fitted;
}

std::string FittedPath(const std::vector<std::string>& path, int columns) {
    std::string joined = winrt::JoinedPath(path);
    const auto count = static_cast<std::ptrdiff_t>(path.size());
    for (std::ptrdiff_t dropped = 1; Columns(joined) > columns && dropped <= count - 2; ++dropped) {
        std::vector<std::string> shorter(path.begin(), path.end() - 1 - dropped);
        shorter.emplace_back(kCutMark);
        shorter.push_back(path.back());
        joined = winrt::JoinedPath(shorter);
    }
    return Fit(joined, columns);
}

std::vector<std::string> Wrapped(std::string_view utf8, int columns) {
    std::vector<std::string> lines;
    columns = std::max(1, columns);
    while (Columns(utf8) > columns) {
        const std::string head = Head(utf8, columns + 1);
        auto blank = head.find_last_of(' ');
        std::size_t next = blank == std::string::npos || blank == 0 ? 0 : blank + 1;
        if (next == 0) {
            blank = Head(utf8, columns).size(); // a word longer than the line is split
            next = blank;
        }
        lines.emplace_back(utf8.substr(0, blank));
        utf8.remove_prefix(next);
    }
    lines.emplace_back(utf8);
    return lines;
}

} // namespace terminal
