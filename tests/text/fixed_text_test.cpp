// The fixed-width text rules: trimming, fitting UTF-8, upper-casing and comparing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace {

using text::FixedText;

// Every split of content and padding around the 32- and eight-byte steps of the trim.
TEST(TrimRight, DropsOnlyTrailingBlanksWhateverTheirNumber) {
    const std::string gap(40, ' ');
    for (const std::string& content :
         {std::string(""), std::string("a"), std::string(" a"), std::string("a b"),
          std::string("abcdefgh"), std::string(" abcdefghi"), std::string("é"), "a" + gap + "b",
          gap + "x"}) {
        for (std::size_t blanks = 0; blanks <= 70; ++blanks) {
            const std::string padded = content + std::string(blanks, ' ');
            EXPECT_EQ(text::TrimRight(padded), content) << '"' << padded << '"';
        }
    }
}

TEST(TrimRight, ABlankTextTrimsToEmptyAlsoAtCompileTime) {
    EXPECT_EQ(text::TrimRight(std::string(17, ' ')), "");
    static_assert(text::TrimRight("ab  ") == "ab");
}

struct FitCase {
    std::string text;
    std::size_t width;
    std::string fitted;
};

// Well-formed sequences are kept whole or left out whole; a byte that belongs to no sequence is a
// character of its own and never takes the one before it along.
TEST(FitUtf8, NeverSplitsASequenceNorDropsACharacterForAStrayByte) {
    const std::vector<FitCase> cases{
        {"abé", 3, "ab"},
        {"abé", 4, "abé"},
        {"ñ", 1, ""},
        {"1\xB2", 1, "1"},                   // Latin-1 "1²"
        {"1\xB2\x44", 2, "1\xB2"},           // the stray byte fits as one byte
        {"\x01\x31\xB2\x44", 2, "\x01\x31"}, // the bytes 01 31 B2 44
        {"1\xC3", 1, "1"},                   // a lead byte without its continuation
        {"a\xE2\x82\xAC", 3, "a"},           // a three-byte sequence is not split
        {"a\xE2\x82\xAC", 4, "a\xE2\x82\xAC"},
        {"a\xF0\x9F\x98\x80\x62", 4, "a"},
        {"a\xE2\x82\x62", 2, "a\xE2"},    // a broken sequence is bytes of their own
        {"\xC0\x80x", 1, "\xC0"},         // an overlong form is not a sequence
        {"\xED\xA0\x80x", 2, "\xED\xA0"}, // nor is a surrogate
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " in " + std::to_string(c.width));
        EXPECT_EQ(text::FitUtf8(c.text, c.width), c.fitted);
    }
    static_assert(text::FitUtf8("1\xB2", 1) == "1");
}

TEST(FixedText, AOneCharacterFieldKeepsTheOneOfAnAnswerWithAStrayByte) {
    EXPECT_EQ(FixedText<1>("1\xB2\x44"), "1");
    EXPECT_EQ(FixedText<1>("1é"), "1");
    EXPECT_EQ(FixedText<1>("é"), "");
}

// A field assigned a part of its own bytes, as a field trimmed or shifted in place is.
TEST(FixedText, AssigningAPartOfItselfKeepsThatPart) {
    FixedText<8> shifted("abcdef");
    shifted = shifted.View().substr(2);
    EXPECT_EQ(shifted.View(), "cdef    ");
    FixedText<8> trimmed("ab");
    trimmed = trimmed.Trimmed();
    EXPECT_EQ(trimmed.View(), "ab      ");
    // A view that begins in the field before and runs into this one.
    std::array<FixedText<4>, 2> neighbours = {FixedText<4>("abcd"), FixedText<4>("efgh")};
    neighbours[1] = std::string_view(neighbours[0].View().data() + 2, 4);
    EXPECT_EQ(neighbours[1].View(), "cdef");
}

TEST(Upper, CoversAsciiAndTheAccentedLatinLetters) {
    EXPECT_EQ(text::Upper("TransaccionesExámenes"), "TRANSACCIONESEXÁMENES");
    EXPECT_EQ(text::Upper("ñandú ÷ 1"), "ÑANDÚ ÷ 1");
    EXPECT_EQ(text::Upper("\xC3\x61\x62"), "\xC3\x41\x42"); // a lone lead byte takes no letter
}

TEST(FixedText, ComparesWithoutTrailingBlanksAndWithLeadingOnes) {
    const FixedText<10> a("abc");
    EXPECT_EQ(a, FixedText<10>("abc   "));
    EXPECT_FALSE(a == FixedText<10>(" abc"));
    EXPECT_FALSE(a == FixedText<10>("abd"));
    EXPECT_EQ(a, "abc ");
    EXPECT_EQ(FixedText<4>("abcdef"), "abcd");
}

} // namespace
