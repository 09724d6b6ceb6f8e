#include "window/search_pattern.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/fixed_text.h"

namespace kevo {
namespace {

// The base letter of U+00C0 + i (upper and lower case alike), or 0 for a character without one
// (Æ, Ð, ×, Þ, ß and their lower-case forms), which is only upper-cased.
constexpr char kLatin1Base[64] = {
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I', //
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,   //
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I', //
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'Y', //
};

// Folds the character at p (one byte, or two for a Latin-1 letter) into out and moves p past it;
// the number of bytes written, 1 or 2.
int FoldNext(const char*& p, const char* end, char out[2]) {
    const auto c = static_cast<unsigned char>(*p++);
    if (c < 0x80) {
        out[0] = static_cast<char>(text::UpperAscii(c));
        return 1;
    }
    const auto trail = p < end ? static_cast<unsigned char>(*p) : 0;
    if (c != text::kLatin1Lead || trail < 0x80 || trail > 0xBF) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    ++p;
    if (const char base = kLatin1Base[trail - 0x80]) {
        out[0] = base;
        return 1;
    }
    out[0] = static_cast<char>(c);
    out[1] = static_cast<char>(text::UpperLatin1Trail(trail));
    return 2;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kEachByte * 0x80;

// Upper-cases eight ASCII bytes at once: each byte from 'a' to 'z' loses its 0x20 bit. With every
// high bit clear, adding to a byte never carries into the next one.
constexpr std::uint64_t UpperAsciiWord(std::uint64_t word) {
    const std::uint64_t from_a = word + kEachByte * (0x80 - 'a');
    const std::uint64_t past_z = word + kEachByte * (0x80 - 'z' - 1);
    return word ^ ((from_a & ~past_z & kHighBits) >> 2);
}

} // namespace

// Plain ASCII, most of every text, is folded eight bytes at a time.
std::size_t FoldForSearch(std::string_view text, std::span<char> out) {
    std::size_t n = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        std::uint64_t word;
        if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & kHighBits) == 0)) {
            word = UpperAsciiWord(word);
            std::memcpy(&out[n], &word, 8);
            n += 8;
            p += 8;
        } else {
            n += static_cast<std::size_t>(FoldNext(p, end, &out[n]));
        }
    }
    return n;
}

SearchPattern::SearchPattern(std::string_view text, bool exact) : exact_(exact) {
    length_ = FoldForSearch(text::TrimRight(text.substr(0, kMaxBytes)), folded_);
}

bool SearchPattern::Matches(std::string_view candidate) const {
    const std::string_view trimmed = text::TrimRight(candidate.substr(0, kMaxBytes));
    std::array<char, kMaxBytes> folded;
    return MatchesFolded({folded.data(), FoldForSearch(trimmed, folded)});
}

} // namespace kevo
