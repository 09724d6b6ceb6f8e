#include "window/search_pattern.h"

#include <cstdint>
#include <cstring>

namespace kevo {
namespace {

constexpr unsigned char kLatin1Lead = 0xC3; // lead byte of U+00C0 to U+00FF

// The base letter of U+00C0 + i (upper and lower case alike), or 0 for a character without one
// (Æ, Ð, ×, Þ, ß and their lower-case forms), which is only upper-cased.
constexpr char kLatin1Base[64] = {
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I', //
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,   //
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I', //
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'Y', //
};

constexpr unsigned char UpperLatin1Trail(unsigned char trail) {
    return trail >= 0xA0 && trail <= 0xBE && trail != 0xB7 ? trail - 0x20 : trail;
}

constexpr char UpperAscii(unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
}

// The length without trailing blanks; blank-padded fields are skipped eight bytes at a time.
std::size_t TrimmedLength(std::string_view s) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    std::size_t end = s.size();
    while (end >= 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + end - 8, sizeof word);
        if (word != kEightBlanks)
            break;
        end -= 8;
    }
    while (end > 0 && s[end - 1] == ' ')
        --end;
    return end;
}

} // namespace

std::size_t FoldForSearch(std::string_view text, std::span<char> out) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out[n++] = UpperAscii(c);
            continue;
        }
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c != kLatin1Lead || trail < 0x80 || trail > 0xBF) {
            out[n++] = static_cast<char>(c);
            continue;
        }
        ++i;
        if (const char base = kLatin1Base[trail - 0x80]) {
            out[n++] = base;
        } else {
            out[n++] = static_cast<char>(c);
            out[n++] = static_cast<char>(UpperLatin1Trail(trail));
        }
    }
    return n;
}

SearchPattern::SearchPattern(std::string_view text, bool exact) : exact_(exact) {
    text = text.substr(0, TrimmedLength(text.substr(0, kMaxBytes)));
    length_ = FoldForSearch(text, folded_);
}

bool SearchPattern::Matches(std::string_view candidate) const {
    const std::size_t raw = TrimmedLength(candidate.substr(0, kMaxBytes));
    // Folding at most halves a text, so in exact mode most lengths rule a candidate out at once.
    if (raw < length_ || (exact_ && raw > 2 * length_))
        return false;
    std::array<char, kMaxBytes> buffer;
    const std::size_t folded = FoldForSearch(candidate.substr(0, raw), buffer);
    const std::string_view text(buffer.data(), folded);
    const std::string_view pattern(folded_.data(), length_);
    return exact_ ? text == pattern : text.find(pattern) != std::string_view::npos;
}

} // namespace kevo
