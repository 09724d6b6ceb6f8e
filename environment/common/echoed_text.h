// Input repeated in a message (a script line, an INI value, a stored value): control bytes,
// backslashes and bytes that are not UTF-8 are written as escapes (\n, \r, \t, \\, \xHH), so that
// nothing a user typed can move the cursor, clear a terminal or forge a log line, and a long text
// is shortened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace common {

inline constexpr std::size_t kEchoedCharacters = 80;
// A file's name is shortened only when it is very long: it has to say which file is meant.
inline constexpr std::size_t kEchoedPathCharacters = 400;

// The bytes of the printable character at s[at]: a well-formed UTF-8 sequence that is not a
// control character (C0, DEL or C1). 0 for anything else.
inline std::size_t PrintableCharacterAt(std::string_view s, std::size_t at) {
    const std::size_t length = text::Utf8SequenceAt(s, at);
    if (length == 0)
        return 0;
    const auto byte = static_cast<unsigned char>(s[at]);
    if (byte < 0x20 || byte == 0x7F)
        return 0;
    if (byte == 0xC2 && static_cast<unsigned char>(s[at + 1]) < 0xA0)
        return 0;
    return length;
}

// Kept: for a whole message or log line whose parts were echoed already; only what could still
// reach a terminal or split a line is escaped.
enum class Backslashes { Escaped, Kept };

inline std::string Echoed(std::string_view input, std::size_t max_characters = kEchoedCharacters,
                          Backslashes backslashes = Backslashes::Escaped) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < input.size();) {
        if (characters == max_characters)
            return out + "...";
        const auto byte = static_cast<unsigned char>(input[at]);
        const std::size_t printable = PrintableCharacterAt(input, at);
        if (byte == '\\' && backslashes == Backslashes::Escaped) {
            out += "\\\\";
        } else if (byte == '\n' || byte == '\r' || byte == '\t') {
            out += byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : "\\t";
        } else if (printable == 0) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out.append(input.substr(at, printable));
        }
        at += printable == 0 ? 1 : printable;
        ++characters;
    }
    return out;
}

// A finished message or log line, with whatever input it repeats unable to act on a terminal.
inline std::string SafeLine(std::string_view line) {
    return Echoed(line, std::string_view::npos, Backslashes::Kept);
}

} // namespace common
