// Opening and closing the tree window: the access check, what the open window shows, what the
// host and the security service see, and where the tree opens.
#include <gtest/gtest.h>

#include "module/module_objects.h"
#include "platform/shared_data.h"
#include "tests/window/tree_window_fixture.h"

namespace kevo::test {
namespace {

using OpenTreeWindow = TreeWindowFixture;

TEST_F(OpenTreeWindow, RefusedAccessShowsNothingAndStillCleansUp) {
    policy->Refuse("Kevo:TreeApp");
    run.Start(0);
    run.Join();

    EXPECT_FALSE(driver.EverShown(run.Thread()));
    EXPECT_TRUE(winrt::control::Windows().empty());
    EXPECT_TRUE(winrt::control::TakeNotifications().empty());
    EXPECT_EQ(run.Response(), 0) << "GlobalResponse holds the run's result";
    EXPECT_TRUE(policy->CallsOf("LEERSPR").empty()) << "the tree is never built";
    EXPECT_TRUE(policy->CallsOf("LEERSCC").empty());
    // Kill ran: it resets the procedure name Init had set.
    ASSERT_NE(ModuleErrors, nullptr);
    EXPECT_EQ(ModuleErrors->ProcedureName(), "");
    EXPECT_EQ(ZEG::PROCESO.Get(), text::FixedText<25>("Kevo:TreeApp").View());
}

TEST_F(OpenTreeWindow, ShowsTheCollapsedTreeWithTheFocusInTheSearchEntry) {
    ASSERT_TRUE(Open());
    const WindowSnapshot shown = Shown();
    EXPECT_EQ(shown.title, "Sistema de Salud Ocupacional");
    EXPECT_FALSE(shown.hidden);
    EXPECT_EQ(shown.focus, kLocFind);
    EXPECT_EQ(Control(kList1).selected_row, 1);
    EXPECT_EQ(shown.active_hot_keys, (std::vector<std::int32_t>{0x047B, 0x047A}));

    // Only the top rows show in the tree; the drop-down list holds every row.
    const auto top = TreeTexts();
    const auto all = AllTexts();
    EXPECT_GT(all.size(), top.size());
    for (const winrt::TreeRow& row : Control(kList1).rows)
        EXPECT_EQ(row.depth, 1) << row.text;

    const auto notifications = winrt::control::TakeNotifications();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].from, run.Thread());
    EXPECT_EQ(notifications[0].code, 1);
    EXPECT_EQ(notifications[0].parameter, 0);
    EXPECT_EQ(ZEG::PROCESO.Get(), text::FixedText<25>("Kevo:TreeApp").View());
}

} // namespace
} // namespace kevo::test
