// What a window publishes: everything the window's code set, as a front end receives it.
#include <gtest/gtest.h>

#include "tests/runtime/headless_test_driver.h"
#include "tests/runtime/loop_window.h"

namespace {

using namespace runtime_test;

void SetEverything(winrt::Window& window) {
    winrt::SetTitle(window, "Sistema de Salud Ocupacional");
    winrt::SetDockingState(window, 16);
    winrt::SetDockingPositions(window, 19);
    winrt::SetAttribute(window, 0, 1, 0);
    winrt::SetAttribute(window, kTree, 2, 10);
    winrt::DisableControl(window, kOkButton);
    winrt::HideControl(window, kOtherButton);
    winrt::Focus(window, kEntry);
    winrt::SelectRow(window, kTree, 2);
    winrt::SelectRow(window, kDropList, 1);
    winrt::PressKey(window, 5);
    winrt::RegisterHotKey(window, winrt::kKeyAltF12);
    winrt::RegisterHotKey(window, winrt::kKeyAltF12); // once is enough
    winrt::ActivateHotKeys(window);
    winrt::RegisterHotKey(window, winrt::kKeyAltF11);
    winrt::Activate(window);
}

TEST(WindowSnapshot, CarriesWhatTheWindowsCodeSet) {
    headless::TestDriver driver;
    LoopWindow window(
        {{"Medicina", 1, 0, -1, 0xFFFFFF, 0x2FAAFB, 0}, {"Historia", 2, 7, 8, 9, 10, 3}},
        SetEverything);
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());

    EXPECT_EQ(shown->thread, window.Thread());
    EXPECT_EQ(shown->definition, &TestDefinition());
    EXPECT_EQ(shown->title, "Sistema de Salud Ocupacional");
    EXPECT_GT(shown->raised, 0u);
    EXPECT_EQ(shown->docking_state, 16);
    EXPECT_EQ(shown->docking_positions, 19);
    EXPECT_EQ(shown->focus, kEntry);
    EXPECT_EQ(shown->pressed_keys, std::vector<std::int32_t>{5});
    EXPECT_EQ(shown->hot_keys, (std::vector<std::int32_t>{winrt::kKeyAltF12, winrt::kKeyAltF11}));
    EXPECT_EQ(shown->active_hot_keys, std::vector<std::int32_t>{winrt::kKeyAltF12});
    EXPECT_EQ(shown->attributes.at({0, 1}), 0);
    EXPECT_EQ(shown->attributes.at({kTree, 2}), 10);

    EXPECT_TRUE(shown->Control(kOkButton)->disabled);
    EXPECT_FALSE(shown->Control(kOkButton)->hidden);
    EXPECT_TRUE(shown->Control(kOtherButton)->hidden);
    EXPECT_EQ(shown->Control(kDropList)->chosen_row, 1);

    const winrt::ControlSnapshot& tree = *shown->Control(kTree);
    EXPECT_EQ(tree.height, kTreeHeight);
    EXPECT_EQ(tree.selected_row, 2);
    EXPECT_EQ(tree.selected_path, (std::vector<std::string>{"Medicina", "Historia"}));
    ASSERT_EQ(tree.rows.size(), 2u);
    const winrt::TreeRow& child = tree.rows[1];
    EXPECT_EQ(child.depth, 2);
    EXPECT_EQ(child.mark, winrt::NodeMark::Leaf);
    EXPECT_EQ(std::vector<std::int32_t>({child.normal_fg, child.normal_bg, child.selected_fg,
                                         child.selected_bg, child.icon}),
              (std::vector<std::int32_t>{7, 8, 9, 10, 3}));
    EXPECT_EQ(tree.rows[0].normal_bg, -1); // no colour of its own: the list's background
}

// A window open for a long time keeps only the newest keys put into its keyboard input.
TEST(WindowSnapshot, KeepsOnlyTheNewestPressedKeys) {
    constexpr int kPressed = 10000;
    headless::TestDriver driver;
    LoopWindow window({{"Medicina", 1}}, [](winrt::Window& w) {
        for (int key = 1; key <= kPressed; ++key)
            winrt::PressKey(w, key);
    });
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    std::vector<std::int32_t> newest;
    for (int key = kPressed - static_cast<int>(winrt::kKeptPressedKeys) + 1; key <= kPressed; ++key)
        newest.push_back(key);
    EXPECT_EQ(shown->pressed_keys, newest);
}

// A window posts events to itself (as the search does); they come next, before later input.
void PostOnOk(winrt::Window& window, const winrt::Event& event) {
    if (event.kind == winrt::EventKind::Accepted && event.control == kOkButton) {
        winrt::SelectRow(window, kTree, 1);
        winrt::PostEvent(window, {winrt::EventKind::NewSelection, kTree, 0});
        winrt::PostEvent(window, {winrt::EventKind::Accepted, kEntry, 0});
    }
}

TEST(PostedEvents, AWindowsOwnPostsAreTakenInOrder) {
    headless::TestDriver driver;
    LoopWindow window({{"Medicina", 1}}, {}, PostOnOk);
    const auto shown = driver.WaitForShownWindow();
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(driver.Press(shown->id, kOkButton));
    ASSERT_TRUE(driver.Close(shown->id));
    window.Join();
    const std::vector<winrt::Event> events = window.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].kind, winrt::EventKind::NewSelection);
    EXPECT_EQ(events[2].control, kEntry);
    EXPECT_EQ(events[3].kind, winrt::EventKind::Close);
}

} // namespace
