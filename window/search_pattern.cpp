#include "window/search_pattern.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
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

// Eight bytes as a word whose lowest byte is the first, whatever the machine's byte order.
std::uint64_t LoadWord(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 | std::uint64_t{b[2]} << 16 |
           std::uint64_t{b[3]} << 24 | std::uint64_t{b[4]} << 32 | std::uint64_t{b[5]} << 40 |
           std::uint64_t{b[6]} << 48 | std::uint64_t{b[7]} << 56;
}

// The length without trailing blanks. Blank-padded fields are walked back eight bytes at a time;
// in the last word that is not all blanks, its highest non-blank byte ends the text.
std::size_t TrimmedLength(std::string_view s) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    std::size_t end = s.size();
    for (; end >= 8; end -= 8)
        if (const std::uint64_t others = LoadWord(s.data() + end - 8) ^ kEightBlanks; others != 0)
            return end - 8 + static_cast<std::size_t>(63 - std::countl_zero(others)) / 8 + 1;
    while (end > 0 && s[end - 1] == ' ')
        --end;
    return end;
}

// Marks the raw bytes that can begin a character folding to this folded byte: the byte itself, a
// letter's lower case, and the lead byte of its accented forms when it has any.
void MarkBytesStarting(std::array<bool, 256>& bytes, unsigned char folded) {
    bytes[folded] = true;
    if (folded >= 'A' && folded <= 'Z')
        bytes[folded | 0x20u] = true;
    if (std::find(std::begin(kLatin1Base), std::end(kLatin1Base), static_cast<char>(folded)) !=
        std::end(kLatin1Base))
        bytes[kLatin1Lead] = true;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Sets the top bit of every zero byte of the word, and possibly of bytes just above a zero one.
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
    const auto first = static_cast<unsigned char>(folded_[0]);
    MarkBytesStarting(may_start_, first);
    // The second character is checked before a full comparison when the first folds to one byte.
    if (length_ >= 2 && first < 0x80)
        MarkBytesStarting(may_follow_, static_cast<unsigned char>(folded_[1]));
    else
        may_follow_.fill(true);
    // The bytes may_start_ accepts, as word probes.
    const bool letter = first >= 'A' && first <= 'Z';
    probe_case_ = letter ? kEachByte * 0x20 : 0;
    probe_ = kEachByte * (letter ? first | 0x20u : first);
    probe_lead_ = kEachByte * (may_start_[kLatin1Lead] ? kLatin1Lead : first);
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
    const auto c = static_cast<unsigned char>(*p);
    if (!may_start_[c])
        return false;
    if (p >= end)
        return false; // a word's bytes in the padding never begin a match
    // Measured as a distance so that a lead byte at the very end never points past it.
    const std::size_t second = c < 0x80 ? 1 : 2;
    if (second < static_cast<std::size_t>(end - p) &&
        !may_follow_[static_cast<unsigned char>(p[second])])
        return false;
    return MatchEnd(p, end) != nullptr;
}

// The top bit of each of the eight bytes that may begin a match: never clear for one that does;
// StartsAt sorts out the few extra ones.
std::uint64_t SearchPattern::StartsInWord(std::uint64_t word) const {
    return HasZeroByte((word | probe_case_) ^ probe_) | HasZeroByte(word ^ probe_lead_);
}

// Looks for the pattern in [begin, end) eight bytes at a time, examining only the bytes of each
// word that may begin it. Words may reach into the padding up to limit, whose blanks never begin
// a match that has to end before end.
bool SearchPattern::OccursIn(const char* begin, const char* end, const char* limit) const {
    const char* p = begin;
    for (; p < end && limit - p >= 8; p += 8) {
        for (std::uint64_t starts = StartsInWord(LoadWord(p)); starts != 0; starts &= starts - 1)
            if (StartsAt(p + std::countr_zero(starts) / 8, end))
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
