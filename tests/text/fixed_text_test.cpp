// The fixed-width text rules: trimming, fitting UTF-8, upper-casing and comparing.
#include <gtest/gtest.h>

#include <string>

#include "platform/fixed_text.h"

namespace {

using text::FixedText;

// Every split of content and padding around the eight-byte steps of the trim.
TEST(TrimRight, DropsOnlyTrailingBlanksWhateverTheirNumber) {
    for (const std::string content : {"", "a", " a", "a b", "abcdefgh", " abcdefghi", "é"}) {
        for (std::size_t blanks = 0; blanks <= 20; ++blanks) {
            const std::string padded = content + std::string(blanks, ' ');
            EXPECT_EQ(text::TrimRight(padded), content) << '"' << padded << '"';
        }
    }
}

TEST(TrimRight, ABlankTextTrimsToEmptyAlsoAtCompileTime) {
    EXPECT_EQ(text::TrimRight(std::string(17, ' ')), "");
    static_assert(text::TrimRight("ab  ") == "ab");
}

TEST(FitUtf8, NeverSplitsASequence) {
    EXPECT_EQ(text::FitUtf8("abé", 3), "ab");
    EXPECT_EQ(text::FitUtf8("abé", 4), "abé");
    EXPECT_EQ(text::FitUtf8("ñ", 1), "");
}

TEST(Upper, CoversAsciiAndTheAccentedLatinLetters) {
    EXPECT_EQ(text::Upper("TransaccionesExámenes"), "TRANSACCIONESEXÁMENES");
    EXPECT_EQ(text::Upper("ñandú ÷ 1"), "ÑANDÚ ÷ 1");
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
