// The search's match rule: case and the accents of Latin letters are ignored on both sides,
// trailing blanks never count and leading blanks always do.
#include "window/search_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fixed_text.h"

namespace kevo {
namespace {

std::string Fold(std::string_view text) {
    std::string out(text.size(), '\0');
    out.resize(FoldForSearch(text, out));
    return out;
}

TEST(FoldForSearch, UpperCasesAndDropsAccents) {
    EXPECT_EQ(Fold("Tránsito"), "TRANSITO");
    EXPECT_EQ(Fold("ÁÉÍÓÚÜÑÇÀÂÄÃÅÈÊËÌÎÏÒÔÖÕØÙÛÝ"), "AEIOUUNCAAAAAEEEIIIOOOOOUUY");
    EXPECT_EQ(Fold("áéíóúüñçàâäãåèêëìîïòôöõøùûýÿ"), "AEIOUUNCAAAAAEEEIIIOOOOOUUYY");
    // Letters without a base letter are only upper-cased; signs and other scripts stay as they are.
    EXPECT_EQ(Fold("æðþß×÷"), "ÆÐÞß×÷");
    EXPECT_EQ(Fold("1º € ñandú"), "1º € NANDU");
    // Long runs of plain ASCII, with the neighbours of the letters on either side.
    EXPECT_EQ(Fold("`az{@AZ[ `az{@AZ[ mixed á 0123456789abcdefghijklmnopqrstuvwxyz~"),
              "`AZ{@AZ[ `AZ{@AZ[ MIXED A 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ~");
}

TEST(FoldForSearch, KeepsBrokenSequencesWithoutReadingPastTheEnd) {
    const std::string cut = "Tr\xC3"; // a sequence cut at a field's end
    EXPECT_EQ(Fold(cut), "TR\xC3");
    EXPECT_EQ(Fold("\xC3"
                   "A"),
              "\xC3"
              "A");                    // lead byte before a plain letter
    EXPECT_EQ(Fold("\xA1x"), "\xA1X"); // stray continuation byte
}

struct MatchCase {
    const char* pattern;
    bool exact;
    const char* candidate;
    bool matches;
};

class SearchPatternMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(SearchPatternMatch, FollowsTheMatchRule) {
    const MatchCase& c = GetParam();
    text::FixedText<100> candidate(c.candidate); // as a menu entry holds it, blank-padded
    EXPECT_EQ(SearchPattern(c.pattern, c.exact).Matches(candidate.View()), c.matches)
        << "'" << c.pattern << "' " << (c.exact ? "exactly " : "within ") << "'" << c.candidate
        << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchPatternMatch,
    testing::Values(
        // Substring and exact mode.
        MatchCase{"historia", false, "Historia Ocupacional", true},
        MatchCase{"historia", false, "Historias Clinicas", true},
        MatchCase{"historia", true, "Historia Ocupacional", false},
        MatchCase{"historia", true, "Historias Clinicas", false},
        MatchCase{"HISTORIA OCUPACIONAL", true, "Historia Ocupacional", true},
        MatchCase{"historia ocupacional", true, "Historia Ocupacional", true},
        MatchCase{"consultas", false, "Registro de Consultas", true},
        MatchCase{"ocupacional historia", false, "Historia Ocupacional", false},
        // Trailing blanks never count, leading blanks always do.
        MatchCase{"xyz   ", false, "abc xyz", true},
        MatchCase{"historia   ", true, "Historia", true},
        MatchCase{" ocupacional", false, "Historia Ocupacional", true},
        MatchCase{" historia", false, "Historia Ocupacional", false},
        MatchCase{" historia", true, "Historia", false},
        MatchCase{"historia", true, " Historia", false},
        // Accents and case on both sides.
        MatchCase{"TRÁNSITO", false, "Accidentes de Tránsito", true},
        MatchCase{"tránsito", false, "Accidentes de Tránsito", true},
        MatchCase{"transito", false, "Accidentes de Tránsito", true},
        MatchCase{"Tránsito", false, "ACCIDENTES DE TRANSITO", true},
        MatchCase{"causas basicas", true, "Causas Básicas", true},
        MatchCase{"CAUSAS BÁSICAS", true, "causas basicas", true},
        MatchCase{"causas basica", true, "Causas Básicas", false}, MatchCase{"á", true, "A", true},
        MatchCase{"compania", false, "Compañía", true}, MatchCase{"æ", false, "Æ", true},
        MatchCase{"ß", false, "SS", false},
        // Other characters compare byte for byte.
        MatchCase{"€", false, "Costo en €", true}, MatchCase{"€", false, "Costo en $", false},
        MatchCase{"texto", false, "", false},
        // Matches at either end of longer texts, and patterns longer than the text.
        MatchCase{"a", false, "       a", true}, MatchCase{"zz", false, "xxxxxxxxzz", true},
        MatchCase{"aere", false, "1234567aéreo", true},
        MatchCase{"nandu", false, "1º € ñandú", true}, MatchCase{"ÆB", false, "xæb", true},
        MatchCase{"ab", false, "a", false}, MatchCase{"ab", false, "xxxxxxxa", false},
        // A stray byte matches a stray byte, never a byte of a letter.
        MatchCase{"\x86", false, "x\x86", true}, MatchCase{"\x86", false, "xÆ", false},
        MatchCase{"\xA8\x9F", false, "1234567è\x9F", false},
        MatchCase{"Tr\xC3", false, "TrÆs", false}, MatchCase{"Tr\xC3", false, "Tr\xC3s", true}));

TEST(SearchPattern, BlankTextIsEmpty) {
    EXPECT_TRUE(SearchPattern("", false).Empty());
    EXPECT_TRUE(SearchPattern("     ", true).Empty());
    EXPECT_FALSE(SearchPattern("  a", true).Empty());
}

TEST(SearchPattern, LongTextsAreComparedWithoutOverrun) {
    const std::string longest(255, 'a');
    const text::FixedText<255> field(longest);
    EXPECT_FALSE(SearchPattern(longest, false).Matches(text::FixedText<100>(longest).View()));
    EXPECT_TRUE(SearchPattern(std::string(100, 'A'), true).Matches(field.View().substr(0, 100)));
    EXPECT_TRUE(SearchPattern(longest, true).Matches(field.View()));
    // A text longer than a search field holds is compared by its first 255 bytes.
    EXPECT_TRUE(SearchPattern(longest + "b", true).Matches(longest));
}

TEST(SearchPattern, AccentedTextCutAtTheFieldEndStillMatchesItsWholeLetters) {
    // 99 bytes of "a" then "á": the two-byte letter does not fit in 100 bytes and is left out.
    const text::FixedText<100> cut(std::string(99, 'a') + "á");
    EXPECT_TRUE(SearchPattern(std::string(99, 'A'), true).Matches(cut.View()));
    EXPECT_FALSE(SearchPattern(std::string(99, 'A') + "a", false).Matches(cut.View()));
}

} // namespace
} // namespace kevo
