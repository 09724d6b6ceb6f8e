#include "window/search_pattern.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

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

// Folds the character at p (one byte, or two for a Latin-1 letter) into out and moves p past it;
// the number of bytes written, 1 or 2.
int FoldNext(const char*& p, const char* end, char out[2]) {
    const auto c = static_cast<unsigned char>(*p++);
    if (c < 0x80) {
        out[0] = UpperAscii(c);
        return 1;
    }
    const auto trail = p < end ? static_cast<unsigned char>(*p) : 0;
    if (c != kLatin1Lead || trail < 0x80 || trail > 0xBF) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    ++p;
    if (const char base = kLatin1Base[trail - 0x80]) {
        out[0] = base;
        return 1;
    }
    out[0] = static_cast<char>(c);
    out[1] = static_cast<char>(UpperLatin1Trail(trail));
    return 2;
}

// The length without trailing blanks. Blank-padded fields are walked back eight bytes at a time;
// in the last word that is not all blanks, its highest non-blank byte ends the text.
std::size_t TrimmedLength(std::string_view s) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    std::size_t end = s.size();
    while (end >= 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + end - 8, sizeof word);
        if (const std::uint64_t others = word ^ kEightBlanks; others != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return end - 8 + static_cast<std::size_t>(63 - std::countl_zero(others)) / 8 + 1;
            else
                break;
        }
        end -= 8;
    }
    while (end > 0 && s[end - 1] == ' ')
        --end;
    return end;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Non-zero when some byte of the word is zero (exact as a whole; the marked positions may be off).
constexpr std::uint64_t HasZeroByte(std::uint64_t word) {
    return (word - kEachByte) & ~word & (kEachByte * 0x80);
}

} // namespace

std::size_t FoldForSearch(std::string_view text, std::span<char> out) {
    std::size_t n = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;)
        n += static_cast<std::size_t>(FoldNext(p, end, &out[n]));
    return n;
}

SearchPattern::SearchPattern(std::string_view text, bool exact) : exact_(exact) {
    text = text.substr(0, TrimmedLength(text.substr(0, kMaxBytes)));
    length_ = FoldForSearch(text, folded_);
    if (length_ == 0)
        return;
    // The raw bytes that can begin a character folding to the pattern's first byte: the byte
    // itself, a letter's lower case, and the lead byte of its accented forms when it has any.
    const auto first = static_cast<unsigned char>(folded_[0]);
    const bool letter = first >= 'A' && first <= 'Z';
    const bool accented = std::find(std::begin(kLatin1Base), std::end(kLatin1Base), folded_[0]) !=
                          std::end(kLatin1Base);
    may_start_[first] = true;
    if (letter)
        may_start_[first | 0x20u] = true;
    if (accented)
        may_start_[kLatin1Lead] = true;
    // The same bytes as word probes.
    probe_case_ = letter ? kEachByte * 0x20 : 0;
    probe_ = kEachByte * (letter ? first | 0x20u : first);
    probe_lead_ = kEachByte * (accented ? kLatin1Lead : first);
}

// Compares the folded text from p with the pattern: the end of the matched text, or nullptr.
const char* SearchPattern::MatchEnd(const char* p, const char* end) const {
    std::size_t k = 0;
    char folded[2];
    while (k < length_) {
        if (p >= end)
            return nullptr;
        const int n = FoldNext(p, end, folded);
        for (int j = 0; j < n; ++j, ++k)
            if (k >= length_ || folded[j] != folded_[k])
                return nullptr;
    }
    return p;
}

bool SearchPattern::StartsAt(const char* p, const char* end) const {
    return may_start_[static_cast<unsigned char>(*p)] && MatchEnd(p, end) != nullptr;
}

// Whether any of the eight bytes may begin a match; never false for one that does.
bool SearchPattern::MayStartInWord(std::uint64_t word) const {
    return (HasZeroByte((word | probe_case_) ^ probe_) | HasZeroByte(word ^ probe_lead_)) != 0;
}

// Looks for the pattern in [begin, end) eight bytes at a time, examining single bytes only in
// words that hold a byte that may begin it. Words may reach into the padding up to limit, whose
// blanks never begin a match that has to end before end.
bool SearchPattern::OccursIn(const char* begin, const char* end, const char* limit) const {
    const char* p = begin;
    for (; p < end && limit - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (!MayStartInWord(word))
            continue;
        for (int i = 0; i < 8; ++i)
            if (StartsAt(p + i, end))
                return true;
    }
    for (; p < end; ++p)
        if (StartsAt(p, end))
            return true;
    return false;
}

bool SearchPattern::Matches(std::string_view candidate) const {
    if (length_ == 0)
        return false;
    candidate = candidate.substr(0, kMaxBytes);
    const char* begin = candidate.data();
    if (exact_) {
        const char* end = begin + candidate.size();
        const char* matched = MatchEnd(begin, end);
        return matched != nullptr && TrimmedLength({matched, end}) == 0;
    }
    return OccursIn(begin, begin + TrimmedLength(candidate), begin + candidate.size());
}

} // namespace kevo
