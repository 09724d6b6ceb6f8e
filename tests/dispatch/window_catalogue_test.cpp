// Every row of the catalogue accepted in the running tree window through the headless front end:
// what it launched, on which thread, and the hand-over globals the launch found.
#include <gtest/gtest.h>

#include "environment/frontends/headless/headless_driver.h"
#include "environment/varsis/variable_source.h"
#include "environment/zeglib/security_policy.h"
#include "module/entries.h"
#include "tests/dispatch/catalogue_launch_reference.h"
#include "window/window_definition.h"

namespace kevo::test {
namespace {

class WindowCatalogue : public DispatchFixture {
  protected:
    void SetUp() override {
        DispatchFixture::SetUp();
        winrt::control::BecomeHostThread();
        // The signed-in user's globals, from which the window builds kParameters.
        GLO::USUARIO.Set("ANA");
        GLO::PASSWORD.Set("secreto");
        ZEG::PASO.Set("1");
        GLO::GRUPO.Set("G7");
        GLO::COMPANIA.Set("EMPRESA");
        ZEG::USUARIO.Set("ANA");
        ZEG::PROCESO.Set("");
        ZEG::OCULTAARBOL.Set("");
        zeglib::InstallPolicy(nullptr);
        variables = std::make_shared<varsis::ScriptedVariables>();
        variables->Set("ManejoDotacionANA", "A");
        varsis::InstallSource(variables);
        run = winrt::control::Run([] {
            GlobalRequest = 0;
            KEVO_TREEAPP();
        });
        const winrt::ThreadNumber thread = run.Number();
        const auto shown = driver.WaitForWindow([thread](const winrt::WindowSnapshot& s) {
            return s.thread == thread && s.opened && s.waiting_for_input;
        });
        ASSERT_TRUE(shown.has_value());
        window = shown->id;
    }

    void TearDown() override {
        if (window != 0 && !driver.IsClosed(window))
            driver.Close(window);
        run.Join();
        varsis::InstallSource(nullptr);
        zeglib::InstallPolicy(nullptr);
        DispatchFixture::TearDown();
    }

    // The rows of the drop-down list, which holds every row of the queue.
    std::vector<winrt::DropRow> Choices() const {
        const std::optional<winrt::WindowSnapshot> shown = driver.Snapshot(window);
        const winrt::ControlSnapshot* list = shown ? shown->Control(kList2) : nullptr;
        return list != nullptr
                   ? std::vector<winrt::DropRow>(list->choices.begin(), list->choices.end())
                   : std::vector<winrt::DropRow>{};
    }
    int RowCount() const { return static_cast<int>(Choices().size()); }
    std::string ChoiceText(int position) const {
        const std::vector<winrt::DropRow> choices = Choices();
        return position >= 1 && position <= static_cast<int>(choices.size())
                   ? choices[position - 1].text
                   : std::string();
    }

    headless::HeadlessDriver driver;
    std::shared_ptr<varsis::ScriptedVariables> variables;
    winrt::control::RuntimeThread run;
    winrt::WindowId window = 0;
};

TEST_F(WindowCatalogue, EveryAcceptedRowLaunchesWhatItsKeyNamesWithItsBranchGlobals) {
    ASSERT_EQ(RowCount(), static_cast<int>(kCatalogue.size()));
    ASSERT_TRUE(driver.Press(window, kButton7)); // every row visible, so every row can be picked
    std::size_t runs = 0;
    for (int position = 1; position <= static_cast<int>(kCatalogue.size()); ++position) {
        const CatalogueRow& reference = kCatalogue[position - 1];
        SCOPED_TRACE("row " + std::to_string(position) + " \"" + std::string(reference.text) +
                     "\"");
        ASSERT_EQ(ChoiceText(position), reference.text);
        const standin::HandOverGlobals expected_globals = ExpectedGlobals(
            kReferenceMenu[position - 1].branch, kReferenceMenu[position - 1].stored_key);
        ResetGlobals();
        standin::ClearCalls();
        const std::size_t starts_before = winrt::control::ThreadStarts().size();

        ASSERT_TRUE(driver.AcceptRow(window, kList1, position));

        const std::vector<winrt::control::ThreadStart> starts = winrt::control::ThreadStarts();
        const std::size_t started = starts.size() - starts_before;
        const Observed observed{started, started > 0 ? starts.back().number : 0, run.Number()};
        ExpectLaunch(run_log, reference.expected, expected_globals, observed, runs);
        EXPECT_FALSE(driver.Snapshot(window).value_or(winrt::WindowSnapshot{}).hidden);
    }
    EXPECT_EQ(RunsAfterGrace().size(), runs);
    EXPECT_EQ(driver.Verify(), "");
}

} // namespace
} // namespace kevo::test
