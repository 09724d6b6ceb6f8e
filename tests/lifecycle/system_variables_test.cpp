// The system-variable reader answers from the installed source and records every read.
#include <gtest/gtest.h>

#include <memory>

#include "environment/varsis/variable_source.h"
#include "platform/system_variables.h"

namespace {

class SystemVariables : public testing::Test {
  protected:
    void SetUp() override { varsis::ClearReads(); }
    void TearDown() override {
        varsis::InstallSource(nullptr);
        varsis::ClearReads();
    }
};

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

TEST_F(SystemVariables, EveryReadIsRecordedInOrder) {
    VARSIS::LEERVSV("ManejoDotacionana ", "Dotacion", "STRING", "N");
    VARSIS::LEERVSV("Xdot:BodegaInv", "Bodega", "STRING", "");
    EXPECT_EQ(varsis::Reads(),
              (std::vector<varsis::VariableRead>{{"ManejoDotacionana ", "Dotacion", "STRING", "N"},
                                                 {"Xdot:BodegaInv", "Bodega", "STRING", ""}}));
    varsis::ClearReads();
    EXPECT_TRUE(varsis::Reads().empty());
}

} // namespace
