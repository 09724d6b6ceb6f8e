// Plain readings of bytes for the fuzz targets' reference rules and their messages, written apart
// from the code they check.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace fuzz {

// The length of the well-formed UTF-8 sequence at s[at] and its code point, or 0 when the bytes
// there are not one: decoded, then checked against the shortest form, the surrogates and the last
// code point.
inline std::size_t DecodeUtf8At(std::string_view s, std::size_t at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || s.size() - at < length)
        return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto trail = static_cast<unsigned char>(s[at + i]);
        if ((trail & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (trail & 0x3F);
    }
    constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

// The bytes in hexadecimal, for a finding's message.
inline std::string Hex(std::string_view bytes) {
    std::string out;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        out += byte;
    }
    return out;
}

} // namespace fuzz
