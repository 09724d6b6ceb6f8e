// Column counts by the width the terminal gives each character (wcwidth, in the person's
// character set): 2 for a wide one (CJK, most emoji), 0 for a combining mark, which stays with the
// character before it. A byte of no UTF-8 sequence, or a character the locale does not know, takes
// one column.
#include "environment/frontends/terminal/text_fit.h"

#include <algorithm>
#include <cwchar>

#include "environment/runtime/tree_rows.h"

#include "platform/fixed_text.h"

namespace terminal {
namespace {

std::size_t CharacterBytes(std::string_view utf8, std::size_t at) {
    return std::max<std::size_t>(1, text::Utf8SequenceAt(utf8, at));
}

char32_t CodePoint(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    switch (sequence.size()) {
    case 2:
        return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
        return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    case 4:
        return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
               (byte(3) & 0x3Fu);
    default:
        return byte(0);
    }
}

int CharacterColumns(std::string_view utf8, std::size_t at) {
    const std::size_t sequence = text::Utf8SequenceAt(utf8, at);
    if (sequence <= 1)
        return 1;
    const int width = ::wcwidth(static_cast<wchar_t>(CodePoint(utf8.substr(at, sequence))));
    return width < 0 ? 1 : width;
}

// The bytes of the first characters that fit in the columns, with the marks that combine with
// the last of them.
std::size_t HeadBytes(std::string_view utf8, int columns) {
    std::size_t end = 0;
    for (int taken = 0; end < utf8.size();) {
        const int width = CharacterColumns(utf8, end);
        if (taken + width > columns)
            break;
        taken += width;
        end += CharacterBytes(utf8, end);
    }
    return end;
}

} // namespace

int Columns(std::string_view utf8) {
    int count = 0;
    for (std::size_t at = 0; at < utf8.size(); at += CharacterBytes(utf8, at))
        count += CharacterColumns(utf8, at);
    return count;
}

int Characters(std::string_view utf8) {
    int count = 0;
    for (std::size_t at = 0; at < utf8.size(); at += CharacterBytes(utf8, at))
        ++count;
    return count;
}

std::string Head(std::string_view utf8, int columns) {
    return std::string(utf8.substr(0, HeadBytes(utf8, columns)));
}

// The characters after the first columns, without marks left over from a character cut away.
std::string Tail(std::string_view utf8, int columns) {
    std::size_t start = 0;
    for (int rest = Columns(utf8); start < utf8.size() && rest > columns;) {
        rest -= CharacterColumns(utf8, start);
        start += CharacterBytes(utf8, start);
    }
    while (start < utf8.size() && CharacterColumns(utf8, start) == 0)
        start += CharacterBytes(utf8, start);
    return std::string(utf8.substr(start));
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
            // A word longer than the line is split, after one character at least.
            blank = std::max(Head(utf8, columns).size(), CharacterBytes(utf8, 0));
            next = blank;
        }
        lines.emplace_back(utf8.substr(0, blank));
        utf8.remove_prefix(next);
    }
    if (!utf8.empty() || lines.empty()) // a wide character wider than the line ends it whole
        lines.emplace_back(utf8);
    return lines;
}

} // namespace terminal
