// A signed-in user, a scripted security service and scripted settings for building the menu
// without a window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "environment/varsis/variable_source.h"
#include "environment/zeglib/security_policy.h"
#include "platform/shared_data.h"
#include "state/tree_app_state.h"

namespace kevo::test {

// The globals as held: the application code fills 12 characters, the group 4.
inline constexpr std::string_view kUser = "ANA";
inline constexpr std::string_view kApplication = "SALUDOC     ";
inline constexpr std::string_view kGroup = "G7  ";

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ZEG::USUARIO.Set(kUser);
        ZEG::APLICACION.Set(kApplication);
        ZEG::GRUPO.Set(kGroup);
        GLO::USUARIO.Set(kUser);
        GLO::BOTON.Set("");
        GLO::BODEGA.Set("");
        policy = std::make_shared<zeglib::ScriptedPolicy>();
        zeglib::InstallPolicy(policy);
        variables = std::make_shared<varsis::ScriptedVariables>();
        variables->Set("ManejoDotacionANA", "A");
        varsis::InstallSource(variables);
        varsis::ClearReads();
    }
    void TearDown() override {
        zeglib::InstallPolicy(nullptr);
        varsis::InstallSource(nullptr);
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int position = 1; position <= state.QPRC.Count(); ++position)
            texts.emplace_back(state.QPRC[position].TEXTO);
        return texts;
    }

    // The row at a position as a reader gets it, at its fields' full widths.
    QPRCRecord Row(int position) const {
        QPRCRecord row;
        EXPECT_TRUE(state.QPRC.Get(position, row)) << "no row " << position;
        return row;
    }

    // One argument, by its index, of every call of one operation.
    std::vector<std::string> KeysAsked(std::string_view operation, std::size_t argument) const {
        std::vector<std::string> keys;
        for (const zeglib::SecurityCall& call : policy->CallsOf(operation))
            keys.push_back(call.arguments.at(argument));
        return keys;
    }

    TreeAppState state;
    std::shared_ptr<zeglib::ScriptedPolicy> policy;
    std::shared_ptr<varsis::ScriptedVariables> variables;
};

} // namespace kevo::test
