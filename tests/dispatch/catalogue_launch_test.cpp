// Every row of the full catalogue built by the menu, dispatched one after the other on the
// window's state without a window: what it launched, on which thread, and the hand-over globals
// the launch found.
#include <gtest/gtest.h>

#include "dispatch/dispatcher.h"
#include "environment/varsis/variable_source.h"
#include "environment/zeglib/security_policy.h"
#include "menu/tree_assembly.h"
#include "tests/dispatch/catalogue_launch_reference.h"

namespace kevo::test {
namespace {

class CatalogueDispatch : public DispatchFixture {
  protected:
    void SetUp() override {
        DispatchFixture::SetUp();
        GLO::USUARIO.Set("ANA");
        zeglib::InstallPolicy(nullptr);
        variables = std::make_shared<varsis::ScriptedVariables>();
        variables->Set("ManejoDotacionANA", "A");
        varsis::InstallSource(variables);
        BuildTree(state);
    }
    void TearDown() override {
        varsis::InstallSource(nullptr);
        DispatchFixture::TearDown();
    }

    std::shared_ptr<varsis::ScriptedVariables> variables;
};

TEST_F(CatalogueDispatch, EveryRowLaunchesWhatItsKeyNamesWithItsBranchGlobals) {
    ASSERT_EQ(state.QPRC.Count(), static_cast<int>(kCatalogue.size()));
    std::size_t runs = 0;
    for (int position = 1; position <= state.QPRC.Count(); ++position) {
        const CatalogueRow& reference = kCatalogue[position - 1];
        SCOPED_TRACE("row " + std::to_string(position) + " \"" + std::string(reference.text) +
                     "\"");
        state.QPRC.Get(position, state.Entry);
        ASSERT_EQ(state.Entry.TEXTO.Trimmed(), reference.text);
        const standin::HandOverGlobals expected_globals =
            ExpectedGlobals(state.Entry.MODULO.Trimmed(), state.Entry.PROCEDIMIENTO.Trimmed());
        ResetGlobals();
        standin::ClearCalls();
        const std::size_t starts_before = winrt::control::ThreadStarts().size();

        DispatchEntry(state);

        const Observed observed{winrt::control::ThreadStarts().size() - starts_before,
                                state.loc.Thread, winrt::CurrentThread()};
        ExpectLaunch(run_log, reference.expected, expected_globals, observed, runs);
    }
    // No heading or group row ran an executable behind the others' backs.
    EXPECT_EQ(RunsAfterGrace().size(), runs);
}

} // namespace
} // namespace kevo::test
