// The catalogue walker on tables of its own: over-long texts, accented keys and the group rules.
#include "menu/catalogue_branch.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "tests/menu/menu_fixture.h"

namespace kevo::test {
namespace {

using CatalogueBranchTest = MenuFixture;

std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST_F(CatalogueBranchTest, OverLongValuesAreCutWithoutSplittingALetter) {
    const std::string text = "a" + Repeat("é", 80); // 161 bytes
    const std::string key = Repeat("ñ", 130);       // 260 bytes
    const std::string process = Repeat("p", 40);
    const std::string branch = "Ramo " + Repeat("ó", 20);
    const CatalogueRow rows[] = {{3, text, key, process, branch, AddKind::Entry}};

    BuildBranch(state, {.rows = rows});

    ASSERT_EQ(state.QPRC.Count(), 1);
    const QPRCRecord row = Row(1);
    EXPECT_EQ(row.TEXTO.View(), "a" + Repeat("é", 49) + " ");
    EXPECT_EQ(row.PROCEDIMIENTO.View(), Repeat("Ñ", 127) + " ");
    EXPECT_EQ(row.PROCESO.View(), Repeat("p", 30));
    EXPECT_EQ(row.MODULO.View(), "Ramo " + Repeat("ó", 12) + " ");
    EXPECT_EQ(row.LEVEL, 3);
}

TEST_F(CatalogueBranchTest, KeysAreStoredUpperCasedAndShorterValuesBlankTheRest) {
    state.Entry.TEXTO = Repeat("x", 100);
    state.Entry.PROCEDIMIENTO = Repeat("y", 255);
    const CatalogueRow rows[] = {
        {2, "Exámenes", "TransaccionesExámenes", "MO", "Salud Ocupacional", AddKind::Entry},
        {2, "", "texa:brwEVP", "", "", AddKind::Entry},
    };

    BuildBranch(state, {.rows = rows});

    ASSERT_EQ(state.QPRC.Count(), 2);
    EXPECT_EQ(Row(1).TEXTO.View(), "Exámenes" + std::string(91, ' '));
    EXPECT_EQ(Row(1).PROCEDIMIENTO, "TRANSACCIONESEXÁMENES");
    EXPECT_EQ(Row(1).PROCEDIMIENTO.View().substr(22), std::string(255 - 22, ' '));
    EXPECT_EQ(Row(2).PROCEDIMIENTO, "TEXA:BRWEVP");
    EXPECT_TRUE(Row(2).TEXTO.IsBlank());
    EXPECT_TRUE(Row(2).PROCESO.IsBlank());
}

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

TEST_F(CatalogueBranchTest, AGroupRowThatIsNotAddedEndsItsBranch) {
    const CatalogueRow rows[] = {
        {3, "Prueba", "Mo:Prueba", "Mo:Prueba", "Salud Ocupacional", AddKind::Group},
        {4, "Hija", "Hoc:Hija", "MO", "Salud Ocupacional", AddKind::Entry},
    };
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
        policy = std::make_shared<zeglib::ScriptedPolicy>();
        policy->AnswerProcessControl("Mo:Prueba", c.process_control);
        policy->AnswerControlSecurity("Mo:Prueba", "MO:PRUEBA", c.control_security);
        zeglib::InstallPolicy(policy);
        state.QPRC.Free();
        state.loc.GroupCheck = c.group_check_before;
        sub_builder_calls = 0;

        BuildBranch(state, {.kind = c.kind, .rows = rows, .sub_builders = kCounted});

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
    const CatalogueRow rows[] = {
        {3, "Prueba", "Mo:Prueba", "Mo:Prueba", "Salud Ocupacional", AddKind::Group},
        {4, "Hija", "Hoc:Hija", "MO", "Salud Ocupacional", AddKind::Entry},
    };
    const BufferCase cases[] = {
        {2, "", false, 2, "Hija", "HOC:HIJA"},
        {2, "", true, 1, "Hija", "HOC:HIJA"},
        {2, "1O", false, 0, "Prueba", "MO:PRUEBA"},
        {1, "1D", false, 1, "Prueba", ""},
    };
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

        BuildBranch(state, {.rows = std::span(rows).first(c.rows)});

        ASSERT_EQ(state.QPRC.Count(), c.appended);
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

TEST_F(CatalogueBranchTest, EntriesBranchCallsItsSubBuildersEvenWhenItsRowsAreRefused) {
    const CatalogueRow rows[] = {{-1, "Raiz", "Raiz", "MO", "Salud Ocupacional", AddKind::Entry}};
    state.loc.EntryCheck = "1";
    policy->GrantNothing();
    sub_builder_calls = 0;

    BuildBranch(state, {.rows = rows, .sub_builders = kCounted});

    EXPECT_EQ(state.QPRC.Count(), 0);
    EXPECT_EQ(sub_builder_calls, 1);
}

TEST_F(CatalogueBranchTest, AnEmptyBranchAddsNothing) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = {}});
    EXPECT_EQ(state.QPRC.Count(), 0);
    EXPECT_TRUE(policy->Calls().empty());
}

constexpr CatalogueRow kWrittenRows[] = {
    {3, "Exámenes  ", "TransaccionesExámenes", "Mo:Examenes", "Salud Ocupacional", AddKind::Group},
    {4, "aéééééééééééééééééééééééééééééééééééééééééééééééééééééééééééé", "hoc:hija", "", "",
     AddKind::Entry},
    {-1, "", "", "", "", AddKind::Entry},
};
constexpr auto kCompiledRows = CompileTable<kWrittenRows>();

// The table compiled with the program must add what its rows add when they are compiled while it
// runs, which the tests above check.
TEST_F(CatalogueBranchTest, ATableCompiledWithTheProgramAddsWhatItsRowsAddCompiledAtRunTime) {
    const auto build = [&](const CatalogueRows& rows) {
        state.QPRC.Free();
        state.Entry = QPRCRecord{};
        state.Entry.ICONO = 7;
        BuildBranch(state, {.kind = BranchKind::Group, .rows = rows});
        std::vector<QPRCRecord> built = {state.Entry};
        for (int position = 1; position <= state.QPRC.Count(); ++position)
            built.push_back(Row(position));
        return built;
    };
    const std::vector<QPRCRecord> at_run_time = build(kWrittenRows);
    const std::vector<QPRCRecord> compiled = build(kCompiledRows);

    ASSERT_EQ(at_run_time.size(), 4u);
    ASSERT_EQ(compiled.size(), at_run_time.size());
    for (std::size_t i = 0; i < compiled.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        EXPECT_EQ(compiled[i].TEXTO.View(), at_run_time[i].TEXTO.View());
        EXPECT_EQ(compiled[i].PROCEDIMIENTO.View(), at_run_time[i].PROCEDIMIENTO.View());
        EXPECT_EQ(compiled[i].PROCESO.View(), at_run_time[i].PROCESO.View());
        EXPECT_EQ(compiled[i].MODULO.View(), at_run_time[i].MODULO.View());
        EXPECT_EQ(compiled[i].LEVEL, at_run_time[i].LEVEL);
        EXPECT_EQ(compiled[i].ICONO, 7);
    }
    EXPECT_EQ(compiled[2].TEXTO, "a" + Repeat("é", 49));
    EXPECT_EQ(compiled[1].PROCEDIMIENTO, "TRANSACCIONESEXÁMENES");
}

} // namespace
} // namespace kevo::test
