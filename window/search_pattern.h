// The tree search's match rule: texts compared without their trailing blanks, ignoring case and
// the accents of Latin letters on both sides ("transito" finds "Accidentes de Tránsito").
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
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
    // Bytes of the folded pattern: no text shorter than that can match it.
    std::size_t Length() const { return length_; }
    // Leading blanks count on both sides; trailing blanks of the candidate are ignored. Only the
    // first kMaxBytes bytes of the candidate are compared.
    bool Matches(std::string_view candidate) const;
    // The same for a candidate already trimmed and folded by FoldForSearch.
    bool MatchesFolded(std::string_view folded) const {
        return exact_ ? EqualsFolded(folded) : OccursInFolded(folded);
    }
    // The two rules apart, for loops over many texts that choose the rule once.
    bool Exact() const { return exact_; }
    bool EqualsFolded(std::string_view folded) const {
        // The first byte, compared inline, turns away most texts of the same length before the
        // call that compares the rest.
        return length_ != 0 && folded.size() == length_ && folded[0] == folded_[0] &&
               std::memcmp(folded.data() + 1, folded_.data() + 1, length_ - 1) == 0;
    }
    bool OccursInFolded(std::string_view folded) const {
        const std::string_view pattern(folded_.data(), length_);
        // A pattern longer than the text cannot occur in it.
        if (length_ == 0 || length_ > folded.size())
            return false;
        for (auto at = folded.find(pattern); at != std::string_view::npos;
             at = folded.find(pattern, at + 1))
            if (!InsideLetter(folded, at) && !InsideLetter(folded, at + length_))
                return true;
        return false;
    }

  private:
    // At the second byte of a two-byte Latin-1 letter of a folded text: a match begins and ends
    // between characters, never inside one.
    static bool InsideLetter(std::string_view folded, std::size_t at) {
        const auto byte = [&folded](std::size_t i) {
            return static_cast<unsigned char>(folded[i]);
        };
        return at > 0 && at < folded.size() && byte(at - 1) == 0xC3 && byte(at) >= 0x80 &&
               byte(at) <= 0xBF;
    }

    std::array<char, kMaxBytes> folded_;
    std::size_t length_ = 0;
    bool exact_;
};

} // namespace kevo
