// Fixed-width, blank-padded text and the text rules shared by the module and its outside
// components.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace text {

namespace detail {

inline constexpr std::uint64_t kBlankWord = 0x2020202020202020;

inline std::uint64_t WordAt(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The blanks that end the eight bytes whose non-blank bytes are the bits set in others.
constexpr std::size_t BlanksEnding(std::uint64_t others) {
    return static_cast<std::size_t>(std::endian::native == std::endian::little
                                        ? std::countl_zero(others)
                                        : std::countr_zero(others)) /
           8;
}

} // namespace detail

// The text without its trailing blanks; leading blanks are kept.
constexpr std::string_view TrimRight(std::string_view s) {
    std::size_t end = s.size();
    if (!std::is_constant_evaluated()) {
        // Fixed-width fields are mostly padding: skip it 32 blanks at a time, then eight; the
        // first word that holds a non-blank says where the text ends.
        using detail::WordAt, detail::kBlankWord;
        while (end >= 32) {
            const char* p = s.data() + end - 32;
            if (((WordAt(p) ^ kBlankWord) | (WordAt(p + 8) ^ kBlankWord) |
                 (WordAt(p + 16) ^ kBlankWord) | (WordAt(p + 24) ^ kBlankWord)) != 0)
                break;
            end -= 32;
        }
        for (; end >= 8; end -= 8)
            if (const std::uint64_t others = WordAt(s.data() + end - 8) ^ kBlankWord)
                return s.substr(0, end - detail::BlanksEnding(others));
    }
    while (end > 0 && s[end - 1] == ' ')
        --end;
    return s.substr(0, end);
}

// The bytes of the well-formed UTF-8 sequence that starts at s[at], or 0 when the bytes there are
// not one (a stray continuation byte, a lead byte without its continuations, an overlong form, a
// surrogate or a code point past U+10FFFF).
constexpr std::size_t Utf8SequenceAt(std::string_view s, std::size_t at) {
    if (at >= s.size())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The longest prefix of s of at most max_bytes bytes that does not split a well-formed UTF-8
// sequence. A byte that belongs to no such sequence is a character of its own, so a stray byte
// never takes the character before it with it.
constexpr std::string_view FitUtf8(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes)
        return s;
    // Only a sequence that starts at most three bytes before the cut can cross it.
    for (std::size_t back = 1; back <= 3 && back <= max_bytes; ++back) {
        const std::size_t start = max_bytes - back;
        if (Utf8SequenceAt(s, start) > back)
            return s.substr(0, start);
    }
    return s.substr(0, max_bytes);
}

// The first byte of the UTF-8 form of U+00C0 to U+00FF, the accented Latin letters among them.
inline constexpr unsigned char kLatin1Lead = 0xC3;

// An ASCII letter upper-cased; any other byte as it is.
constexpr unsigned char UpperAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// The second byte of a letter that kLatin1Lead starts, upper-cased: U+00E0 to U+00FE, but not
// U+00F7 (the division sign), become U+00C0 to U+00DE (á becomes Á, ñ becomes Ñ); any other byte
// as it is.
constexpr unsigned char UpperLatin1Trail(unsigned char trail) {
    return trail >= 0xA0 && trail <= 0xBE && trail != 0xB7
               ? static_cast<unsigned char>(trail - 0x20)
               : trail;
}

// Upper-cases ASCII letters and the accented Latin letters written in UTF-8; every other byte is
// copied as it is.
constexpr void UpperInPlace(std::span<char> s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            s[i] = static_cast<char>(UpperAscii(c));
        } else if (c == kLatin1Lead && Utf8SequenceAt({s.data(), s.size()}, i) == 2) {
            ++i;
            s[i] = static_cast<char>(UpperLatin1Trail(static_cast<unsigned char>(s[i])));
        }
    }
}

inline std::string Upper(std::string_view s) {
    std::string out(s);
    UpperInPlace(out);
    return out;
}

// Equal after trailing blanks are removed and both sides are upper-cased.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    a = TrimRight(a);
    b = TrimRight(b);
    if (a.size() != b.size())
        return false;
    return Upper(a) == Upper(b);
}

// "Text, N characters, blank-padded". N counts bytes; assigning cuts the text to N bytes without
// splitting a UTF-8 sequence and pads the rest with blanks. Comparisons ignore trailing blanks.
template <std::size_t N> class FixedText {
  public:
    static constexpr std::size_t kWidth = N;

    constexpr FixedText() { bytes_.fill(' '); }
    constexpr FixedText(std::string_view s) { Assign(s); } // NOLINT: texts convert freely

    constexpr FixedText& operator=(std::string_view s) {
        Assign(s);
        return *this;
    }

    constexpr void Assign(std::string_view s) {
        const std::string_view fitted = FitUtf8(s, N);
        std::size_t i = 0;
        if (!std::is_constant_evaluated()) {
            if (Overlaps(fitted)) {
                // A view of this field's own bytes: moved into place, then the rest blanked.
                std::memmove(bytes_.data(), fitted.data(), fitted.size());
                std::memset(bytes_.data() + fitted.size(), ' ', N - fitted.size());
                return;
            }
            // Blanking all N bytes, a constant length, compiles to inline stores; the text takes
            // the one call left. memmove, not memcpy: a memcpy of a length the compiler can bound
            // may compile to rep movsq, which costs more than the call for short texts.
            bytes_.fill(' ');
            if (!fitted.empty())
                std::memmove(bytes_.data(), fitted.data(), fitted.size());
            return;
        }
        for (; i < fitted.size(); ++i)
            bytes_[i] = fitted[i];
        for (; i < N; ++i)
            bytes_[i] = ' ';
    }

    constexpr void Clear() { bytes_.fill(' '); }

    // All N bytes, padding included.
    constexpr std::string_view View() const { return {bytes_.data(), N}; }
    // The text without trailing blanks.
    constexpr std::string_view Trimmed() const { return TrimRight(View()); }
    constexpr bool IsBlank() const { return Trimmed().empty(); }

    // Character at a 1-based position; a blank outside the text.
    constexpr char At(std::size_t position) const {
        return position >= 1 && position <= N ? bytes_[position - 1] : ' ';
    }
    // Stores one character at a 1-based position; positions outside the text are ignored.
    constexpr void SetAt(std::size_t position, char c) {
        if (position >= 1 && position <= N)
            bytes_[position - 1] = c;
    }

    constexpr void UpperInPlace() { text::UpperInPlace(bytes_); }

    std::span<char, N> Bytes() { return bytes_; }

    // Both sides are padded to the same width with blanks, so their trimmed texts are equal
    // exactly when all their bytes are.
    friend constexpr bool operator==(const FixedText& a, const FixedText& b) {
        return a.bytes_ == b.bytes_;
    }
    friend constexpr bool operator==(const FixedText& a, std::string_view b) {
        return a.Trimmed() == TrimRight(b);
    }

  private:
    bool Overlaps(std::string_view s) const {
        const std::less<const char*> before;
        return before(s.data(), bytes_.data() + N) && before(bytes_.data(), s.data() + s.size());
    }

    std::array<char, N> bytes_;
};

} // namespace text
