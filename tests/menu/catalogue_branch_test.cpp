// The catalogue walker on tables of its own, compiled as the program's are: over-long texts,
// accented keys and the group rules.
#include "menu/catalogue_branch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/menu/menu_fixture.h"

namespace kevo::test {
namespace {

using CatalogueBranchTest = MenuFixture;

// The text of a lead followed by a piece repeated, made with the program so that a table can
// point to it.
template <std::size_t Times, std::size_t Lead, std::size_t Piece>
consteval std::array<char, Lead - 1 + (Piece - 1) * Times> Repeated(const char (&lead)[Lead],
                                                                    const char (&piece)[Piece]) {
    // The bound of a string literal counts its closing NUL, hence Lead - 1 and Piece - 1: "a" with
    // eighty times "é", two bytes in UTF-8, gives 1 + 2 * 80 = 161 bytes. No NUL is kept, so the
    // result must be read by its length.
    std::array<char, Lead - 1 + (Piece - 1) * Times> out{};
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < Lead; ++i)
        out[at++] = lead[i];
    for (std::size_t time = 0; time < Times; ++time)
        for (std::size_t i = 0; i + 1 < Piece; ++i)
            out[at++] = piece[i];
    return out;
}

// The view borrows the bytes of the array, which must outlive it. The tables below use it on
// namespace-scope constants, which last as long as the program.
template <std::size_t N> constexpr std::string_view ViewOf(const std::array<char, N>& text) {
    return {text.data(), N};
}
template <std::size_t N> std::string TextOf(const std::array<char, N>& text) {
    return std::string(ViewOf(text));
}

constexpr auto kLongText = Repeated<80>("a", "é");       // 161 bytes
constexpr auto kLongKey = Repeated<130>("", "ñ");        // 260 bytes
constexpr auto kLongProcess = Repeated<40>("", "p");     // 40 bytes
constexpr auto kLongBranch = Repeated<20>("Ramo ", "ó"); // 45 bytes
constexpr CatalogueRow kOverLongRows[] = {{3, ViewOf(kLongText), ViewOf(kLongKey),
                                           ViewOf(kLongProcess), ViewOf(kLongBranch),
                                           AddKind::Entry}};
constexpr auto kOverLong = CompileTable<kOverLongRows>();

// TEXTO is 100 bytes wide: "a" and 49 accented letters take 99, and the 50th letter would lose its
// second byte, so it is dropped whole and a blank fills the field. In the same way the key keeps
// 127 letters in 255 bytes, and the branch name 5 + 12 * 2 = 29 bytes of 30. PROCESO has one-byte
// letters and is cut at exactly 30.
TEST_F(CatalogueBranchTest, OverLongValuesAreCutWithoutSplittingALetter) {
    BuildBranch(state, {.rows = kOverLong});

    ASSERT_EQ(state.QPRC.Count(), 1);
    const QPRCRecord row = Row(1);
    EXPECT_EQ(row.TEXTO.View(), TextOf(Repeated<49>("a", "é")) + " ");
    EXPECT_EQ(row.PROCEDIMIENTO.View(), TextOf(Repeated<127>("", "Ñ")) + " ");
    EXPECT_EQ(row.PROCESO.View(), std::string(30, 'p'));
    EXPECT_EQ(row.MODULO.View(), TextOf(Repeated<12>("Ramo ", "ó")) + " ");
    EXPECT_EQ(row.LEVEL, 3);
}

constexpr CatalogueRow kShortRows[] = {
    {2, "Exámenes  ", "TransaccionesExámenes", "MO", "Salud Ocupacional", AddKind::Entry},
    {2, "", "texa:brwEVP", "", "", AddKind::Entry},
    {-1, "", "", "", "", AddKind::Entry},
};
constexpr auto kShort = CompileTable<kShortRows>();

// Trailing blanks of a written text carry no meaning: the text ends where they start.
TEST_F(CatalogueBranchTest, KeysAreStoredUpperCasedAndShorterValuesBlankTheRest) {
    // The buffer starts full of other letters, so a value that did not blank the rest of its field
    // would leave some of them showing.
    state.Entry.TEXTO = std::string(100, 'x');
    state.Entry.PROCEDIMIENTO = std::string(255, 'y');

    BuildBranch(state, {.rows = kShort});

    ASSERT_EQ(state.QPRC.Count(), 3);
    // "Exámenes" takes 9 bytes because "á" takes two, so 91 blanks make up the 100.
    EXPECT_EQ(Row(1).TEXTO.View(), "Exámenes" + std::string(91, ' '));
    EXPECT_EQ(state.QPRC[1].TEXTO, "Exámenes");
    // This comparison passes although 233 blanks follow the 22 bytes of the key: equality ignores
    // the padding, while View gives the full width.
    EXPECT_EQ(Row(1).PROCEDIMIENTO, "TRANSACCIONESEXÁMENES");
    EXPECT_EQ(Row(1).PROCEDIMIENTO.View().substr(22), std::string(255 - 22, ' '));
    EXPECT_EQ(Row(2).PROCEDIMIENTO, "TEXA:BRWEVP");
    EXPECT_TRUE(Row(2).TEXTO.IsBlank());
    EXPECT_TRUE(Row(2).PROCESO.IsBlank());
    EXPECT_EQ(Row(3).LEVEL, -1);
    for (const std::string_view text : TrimmedTexts(Row(3)))
        EXPECT_TRUE(text.empty());
    EXPECT_TRUE(state.Entry.TEXTO.IsBlank());
    EXPECT_EQ(state.Entry.LEVEL, -1);
}

// CountCall gets nothing but the state, so its tally lives here, and a test must set it back to
// zero before it walks a branch.
int sub_builder_calls = 0;
void CountCall(TreeAppState&) {
    ++sub_builder_calls;
}
constexpr Builder kCounted[] = {CountCall};

struct WalkCase {
    BranchKind kind;
    std::string_view group_check_before;
    std::string_view process_control; // answer for the group key "Mo:Prueba"
    std::string_view control_security;
    int rows;
    int sub_builders;
    bool asks_process_control;
};

constexpr CatalogueRow kGroupRow = {
    3, "Prueba", "Mo:Prueba", "Mo:Prueba", "Salud Ocupacional", AddKind::Group};
constexpr CatalogueRow kChildRow = {
    4, "Hija", "Hoc:Hija", "MO", "Salud Ocupacional", AddKind::Entry};
constexpr CatalogueRow kGroupAndChildRows[] = {kGroupRow, kChildRow};
constexpr CatalogueRow kGroupAloneRows[] = {kGroupRow};
constexpr auto kGroupAndChild = CompileTable<kGroupAndChildRows>();
constexpr auto kGroupAlone = CompileTable<kGroupAloneRows>();

TEST_F(CatalogueBranchTest, AGroupRowThatIsNotAddedEndsItsBranch) {
    // A Group branch asks about its process and lets the answer replace GroupCheck: "0" over an
    // earlier "1" adds both rows, and "1xyz" counts as "1". A SubGroup asks nothing and goes by
    // the GroupCheck it finds. Under "1", the answer "1O" drops the group, and with it the child
    // and the sub-builders, while "1D" still adds the group.
    const WalkCase cases[] = {
        {BranchKind::Group, " ", "1", "1O", 0, 0, true},
        {BranchKind::Group, " ", "1", "1D", 2, 1, true},
        {BranchKind::Group, " ", "", "1O", 2, 1, true},
        {BranchKind::Group, " ", "1xyz", "1O", 0, 0, true},
        {BranchKind::Group, "1", "0", "1O", 2, 1, true},
        {BranchKind::SubGroup, "1", "", "1O", 0, 0, false},
        {BranchKind::SubGroup, " ", "1", "1O", 2, 1, false},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << static_cast<int>(c.kind) << " before '" << c.group_check_before
                     << "' '" << c.process_control << "' '" << c.control_security << "'");
        // A new policy for each case keeps the answers and recorded calls of the case before out
        // of the counts below.
        policy = std::make_shared<zeglib::ScriptedPolicy>();
        policy->AnswerProcessControl("Mo:Prueba", c.process_control);
        policy->AnswerControlSecurity("Mo:Prueba", "MO:PRUEBA", c.control_security);
        zeglib::InstallPolicy(policy);
        state.QPRC.Free();
        state.loc.GroupCheck = c.group_check_before;
        sub_builder_calls = 0;

        BuildBranch(state, {.kind = c.kind, .rows = kGroupAndChild, .sub_builders = kCounted});

        EXPECT_EQ(state.QPRC.Count(), c.rows);
        EXPECT_EQ(sub_builder_calls, c.sub_builders);
        EXPECT_EQ(policy->CallsOf("LEERSPR").size(), c.asks_process_control ? 1u : 0u);
    }
}

struct BufferCase {
    std::size_t rows;
    std::string_view control_security; // for the group row
    bool child_refused;
    int appended;
    std::string_view buffer_text;
    std::string_view buffer_key;
};

// The rows are written straight into the queue; what they keep of the entry buffer and what the
// buffer holds afterwards must be as if each row had been written into the buffer and added.
TEST_F(CatalogueBranchTest, RowsKeepTheBufferFieldsNoRowWritesAndTheBufferEndsAsTheLastRow) {
    // In the second case the child is refused, yet the buffer ends with it, since it was written
    // before being left out. In the third the group is dropped, so the child is never reached and
    // the buffer stays on the group. In the fourth "1D" blanks the group's key in the buffer too.
    const BufferCase cases[] = {
        {2, "", false, 2, "Hija", "HOC:HIJA"},
        {2, "", true, 1, "Hija", "HOC:HIJA"},
        {2, "1O", false, 0, "Prueba", "MO:PRUEBA"},
        {1, "1D", false, 1, "Prueba", ""},
    };
    // The refusal holds for all the cases; it takes effect only in the one that sets EntryCheck to
    // "1".
    policy->Refuse("HOC:HIJA");
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, answer '" << c.control_security
                                        << "', child refused " << c.child_refused);
        policy->AnswerControlSecurity("Mo:Prueba", "MO:PRUEBA", c.control_security);
        state.QPRC.Free();
        state.loc.GroupCheck = "1";
        state.loc.EntryCheck = c.child_refused ? "1" : " ";
        state.Entry = QPRCRecord{};
        state.Entry.NORMALFG = 5;
        state.Entry.SELECTEDBG = 6;
        state.Entry.ICONO = 7;
        state.Entry.BOTON = 8;
        state.Entry.ORDEN = "042";

        // Naming CatalogueRows for one arm makes the other convert to it, so the conditional has a
        // single type whichever table is chosen.
        BuildBranch(state, {.rows = c.rows == 1 ? CatalogueRows(kGroupAlone) : kGroupAndChild});

        ASSERT_EQ(state.QPRC.Count(), c.appended);
        // The buffer is checked along with the appended rows, so the case that appends nothing
        // still checks something.
        std::vector<QPRCRecord> seen = {state.Entry};
        for (int position = 1; position <= c.appended; ++position)
            seen.push_back(Row(position));
        for (const QPRCRecord& entry : seen) {
            EXPECT_EQ(entry.NORMALFG, 5);
            EXPECT_EQ(entry.NORMALBG, 0);
            EXPECT_EQ(entry.SELECTEDBG, 6);
            EXPECT_EQ(entry.ICONO, 7);
            EXPECT_EQ(entry.BOTON, 8);
            EXPECT_EQ(entry.ORDEN, "042");
        }
        EXPECT_EQ(state.Entry.TEXTO, c.buffer_text);
        EXPECT_EQ(state.Entry.PROCEDIMIENTO, c.buffer_key);
        EXPECT_EQ(state.Entry.MODULO, "Salud Ocupacional");
    }
}

constexpr CatalogueRow kRootRows[] = {
    {-1, "Raiz", "Raiz", "MO", "Salud Ocupacional", AddKind::Entry}};
constexpr auto kRoot = CompileTable<kRootRows>();

// Unlike a dropped group row, a refused entry does not end its branch: the sub-builder still runs
// once although the queue stays empty.
TEST_F(CatalogueBranchTest, EntriesBranchCallsItsSubBuildersEvenWhenItsRowsAreRefused) {
    state.loc.EntryCheck = "1";
    policy->GrantNothing();
    sub_builder_calls = 0;

    BuildBranch(state, {.rows = kRoot, .sub_builders = kCounted});

    EXPECT_EQ(state.QPRC.Count(), 0);
    EXPECT_EQ(sub_builder_calls, 1);
}

// A Group branch normally asks about the process of its group row; without rows there is nothing
// to ask about, so not even that call is made.
TEST_F(CatalogueBranchTest, AnEmptyBranchAddsNothing) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = {}});
    EXPECT_EQ(state.QPRC.Count(), 0);
    EXPECT_TRUE(policy->Calls().empty());
}

} // namespace
} // namespace kevo::test
