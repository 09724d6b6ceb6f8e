// The tree search's match rule: texts compared without their trailing blanks, ignoring case and
// the accents of Latin letters on both sides ("transito" finds "Accidentes de Tránsito").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kevo {

// Folds a UTF-8 text for comparison: ASCII letters and the Latin-1 letters upper-cased, accented
// letters reduced to their base letter (Á, á and A all become A); every other byte is copied.
// The folded text is never longer than the original; out must hold text.size() bytes.
std::size_t FoldForSearch(std::string_view text, std::span<char> out);

// A search text folded once, matched against many entry texts without allocating.
class SearchPattern {
  public:
    static constexpr std::size_t kMaxBytes = 255;

    // Exact: the whole text must match; otherwise the pattern may occur anywhere in it.
    SearchPattern(std::string_view text, bool exact);

    bool Empty() const { return length_ == 0; }
    // Leading blanks count on both sides; trailing blanks of the candidate are ignored.
    bool Matches(std::string_view candidate) const;

  private:
    const char* MatchEnd(const char* p, const char* end) const;
    bool StartsAt(const char* p, const char* end) const;
    std::uint64_t StartsInWord(std::uint64_t word) const;
    bool OccursIn(const char* begin, const char* end, const char* limit) const;

    std::array<char, kMaxBytes> folded_;
    std::array<bool, 256> may_start_{};  // raw bytes that may begin a match
    std::array<bool, 256> may_follow_{}; // raw bytes that may begin its second character
    // Probes finding, eight bytes at a time, the bytes may_start_ accepts.
    std::uint64_t probe_case_ = 0, probe_ = 0, probe_lead_ = 0;
    std::size_t length_ = 0;
    bool exact_;
};

} // namespace kevo
