// The system-variable reader answers from the installed source and records the newest reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "environment/common/kept_records.h"
#include "environment/varsis/variable_source.h"
#include "platform/system_variables.h"

namespace {

// The source and the record of reads are process-wide. Clearing the record on both sides and
// dropping the source keeps one test's reads and values out of the next.
class SystemVariables : public testing::Test {
  protected:
    void SetUp() override { varsis::ClearReads(); }
    void TearDown() override {
        varsis::InstallSource(nullptr);
        varsis::ClearReads();
    }
};

// The last argument is the default. It is returned with no source installed, with a source that
// lacks the variable, and again once the source is removed: "S" while it is installed, "N"
// afterwards.
TEST_F(SystemVariables, UndefinedVariablesAnswerTheDefault) {
    EXPECT_EQ(VARSIS::LEERVSV("Xdot:BodegaInv", "Bodega", "STRING", "01"), "01");
    auto variables = std::make_shared<varsis::ScriptedVariables>();
    variables->Set("ManejoDotacionana", "S");
    varsis::InstallSource(variables);
    EXPECT_EQ(VARSIS::LEERVSV("ManejoDotacionana", "Dotacion", "STRING", "N"), "S");
    EXPECT_EQ(VARSIS::LEERVSV("Xdot:BodegaInv", "Bodega", "STRING", "01"), "01");
    varsis::InstallSource(nullptr);
    EXPECT_EQ(VARSIS::LEERVSV("ManejoDotacionana", "Dotacion", "STRING", "N"), "N");
}

// Reads are recorded even with no source installed, and the name keeps its trailing blank.
TEST_F(SystemVariables, EveryReadIsRecordedInOrder) {
    VARSIS::LEERVSV("ManejoDotacionana ", "Dotacion", "STRING", "N");
    VARSIS::LEERVSV("Xdot:BodegaInv", "Bodega", "STRING", "");
    EXPECT_EQ(varsis::Reads(),
              (std::vector<varsis::VariableRead>{{"ManejoDotacionana ", "Dotacion", "STRING", "N"},
                                                 {"Xdot:BodegaInv", "Bodega", "STRING", ""}}));
    varsis::ClearReads();
    EXPECT_TRUE(varsis::Reads().empty());
}

// A host that opens the menu again and again reads the settings each time; the record keeps only
// the newest reads.
TEST_F(SystemVariables, TheRecordKeepsTheNewestReads) {
    // Three times the limit, so the record has to drop entries more than once. The counter serves
    // as the description, which identifies each read later.
    const std::size_t many = 3 * kept::kKeptEntries;
    for (std::size_t i = 0; i < many; ++i)
        VARSIS::LEERVSV("Xdot:BodegaInv", std::to_string(i), "STRING", "01");
    const auto reads = varsis::Reads();
    EXPECT_LE(reads.size(), kept::kKeptEntries);
    // The bounds leave room for dropping old entries in blocks: anything from half the limit up to
    // the limit is accepted. The newest read must be there in either case, with many - 1 as its
    // description.
    EXPECT_GE(reads.size(), kept::kKeptEntries / 2);
    EXPECT_EQ(reads.back().description, std::to_string(many - 1));
}

} // namespace
