// The tree list's visible rows and node marks, derived from signed levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "environment/runtime/shown_rows.h"
#include "environment/runtime/tree_rows.h"
#include "tests/runtime/loop_window.h"

namespace {

using runtime_test::TestList;
using runtime_test::TestRow;
using winrt::NodeMark;

TestList ListOf(const std::vector<std::int32_t>& levels) {
    std::vector<TestRow> rows;
    for (const std::int32_t level : levels)
        rows.push_back({"row " + std::to_string(rows.size() + 1), level});
    return TestList(rows);
}

struct VisibilityCase {
    const char* name;
    std::vector<std::int32_t> levels;
    std::vector<int> visible;
    std::vector<NodeMark> marks; // of every row
};

class TreeVisibility : public testing::TestWithParam<VisibilityCase> {};

TEST_P(TreeVisibility, ShowsRowsWhoseAncestorsAreAllExpanded) {
    const VisibilityCase& c = GetParam();
    const TestList list = ListOf(c.levels);
    EXPECT_EQ(winrt::VisiblePositions(list), c.visible);
    std::vector<NodeMark> marks;
    for (int position = 1; position <= list.Count(); ++position)
        marks.push_back(winrt::MarkOf(list, position));
    EXPECT_EQ(marks, c.marks);
}

constexpr NodeMark O = NodeMark::Open, C = NodeMark::Closed, L = NodeMark::Leaf;

INSTANTIATE_TEST_SUITE_P(
    Levels, TreeVisibility,
    testing::Values(
        VisibilityCase{"Empty", {}, {}, {}},
        VisibilityCase{"AllExpanded", {1, 2, 3, 2, 1}, {1, 2, 3, 4, 5}, {O, O, L, L, L}},
        VisibilityCase{"AllCollapsed", {-1, -2, 3, 2, 1}, {1, 5}, {C, C, L, L, L}},
        VisibilityCase{"InnerCollapsed", {1, -2, 3, 2, 1}, {1, 2, 4, 5}, {O, C, L, L, L}},
        VisibilityCase{"NegativeLeavesStayLeaves", {-1, -1}, {1, 2}, {L, L}},
        VisibilityCase{"SingleNegativeRow", {-3}, {1}, {L}},
        VisibilityCase{"DepthJumpIsStillAChild", {-1, 3, 2, 1}, {1, 4}, {C, L, L, L}},
        VisibilityCase{"ClosedInsideClosed", {-1, -2, 3, 1}, {1, 4}, {C, C, L, L}}),
    [](const testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });

// The rule as written: a row is visible when every ancestor (each nearest earlier row of smaller
// depth, going up) is expanded.
std::vector<int> VisibleByAncestors(const std::vector<std::int32_t>& levels) {
    std::vector<int> visible;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        int depth = std::abs(levels[i]);
        bool shown = true;
        for (std::size_t j = i; j-- > 0 && shown;) {
            if (std::abs(levels[j]) < depth) {
                shown = levels[j] > 0;
                depth = std::abs(levels[j]);
            }
        }
        if (shown)
            visible.push_back(static_cast<int>(i + 1));
    }
    return visible;
}

TEST(TreeVisibilityChecker, AgreesWithTheAncestorRuleOnGeneratedTrees) {
    std::mt19937 random(20261222);
    for (int tree = 0; tree < 500; ++tree) {
        std::vector<std::int32_t> levels;
        const int rows = static_cast<int>(random() % 30);
        int depth = 1;
        for (int row = 0; row < rows; ++row) {
            depth = std::max(1, depth + static_cast<int>(random() % 4) - 1 - 1); // -2 .. +1
            depth = std::min(depth, 6);
            levels.push_back(random() % 3 == 0 ? -depth : depth);
        }
        ASSERT_EQ(winrt::VisiblePositions(ListOf(levels)), VisibleByAncestors(levels))
            << testing::PrintToString(levels);
    }
}

TEST(TreeRows, CarryTextDepthAndColoursOfTheirSource) {
    std::vector<TestRow> rows{{"Medicina", -1}, {"Historia", 2}};
    const TestList list(rows);
    const std::vector<winrt::TreeRow> shown = winrt::VisibleTreeRows(list);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].position, 1);
    EXPECT_EQ(shown[0].depth, 1);
    EXPECT_EQ(shown[0].mark, NodeMark::Closed);
    EXPECT_EQ(shown[0].text, "Medicina");
}

TEST(TreeRowPath, NamesEachAncestorFromTheRootWhateverTheirState) {
    std::vector<TestRow> rows{{"Salud   ", -1}, {"Medicina  ", -2}, {"Examenes", 3},
                              {"Historia ", 3}, {"Higiene", 2},     {"Riesgos", 3},
                              {"Ayuda", 1}};
    const TestList list(rows);
    using winrt::RowPath;
    EXPECT_EQ(RowPath(list, 4), (std::vector<std::string>{"Salud", "Medicina", "Historia"}));
    EXPECT_EQ(RowPath(list, 6), (std::vector<std::string>{"Salud", "Higiene", "Riesgos"}));
    EXPECT_EQ(RowPath(list, 7), (std::vector<std::string>{"Ayuda"}));
    EXPECT_TRUE(RowPath(list, 0).empty());
    EXPECT_TRUE(RowPath(list, 8).empty());
    EXPECT_EQ(winrt::JoinedPath(RowPath(list, 4)), "Salud › Medicina › Historia");
}

TEST(TreeRowPath, AllPathsInOnePassAreEachRowsPath) {
    const std::vector<std::vector<std::int32_t>> shapes{{},
                                                        {1},
                                                        {1, 2, 3, 3, 2, 3, 1},
                                                        {-1, -2, 3, -2, 4, 5, 1, 2},
                                                        {3, 1, 2},
                                                        {1, 3, 2, 3, 0, 2},
                                                        {2, 2, 1, 1}};
    for (const auto& levels : shapes) {
        const TestList list = ListOf(levels);
        std::vector<std::string> each;
        for (int position = 1; position <= list.Count(); ++position)
            each.push_back(winrt::JoinedPath(winrt::RowPath(list, position)));
        EXPECT_EQ(winrt::JoinedPaths(list), each) << testing::PrintToString(levels);
    }
}

// A flat list whose test sets its texts and the generation it reports.
class FlatList : public winrt::ListSource {
  public:
    std::vector<std::string> texts;
    std::uint64_t generation = 0;

    int Count() const override { return static_cast<int>(texts.size()); }
    winrt::ListRow Row(int position) const override {
        winrt::ListRow row;
        row.text = texts[static_cast<std::size_t>(position - 1)];
        return row;
    }
    void SetLevel(int, std::int32_t) override {}
    std::uint64_t Generation() const override { return generation; }
};

struct ShownCase {
    const char* name;
    std::uint64_t generation_after; // 0 for a source that cannot tell
    bool text_changed;
    bool read_again; // the source is read again
};

class ShownRowsReuse : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownRowsReuse, ReadsTheSourceAgainOnlyWhenItMayHaveChanged) {
    const ShownCase& c = GetParam();
    FlatList list;
    list.texts = {"Medicina", "Higiene"};
    list.generation = c.generation_after == 0 ? 0 : 7;
    winrt::detail::ShownRows tree, drop;
    const auto rows = winrt::detail::ShownTreeRows(tree, list);
    const auto choices = winrt::detail::ShownChoices(drop, list);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(choices.size(), 2u);

    if (c.text_changed)
        list.texts[1] = "Ayuda";
    list.generation = c.generation_after;
    const auto rows_after = winrt::detail::ShownTreeRows(tree, list);
    const auto choices_after = winrt::detail::ShownChoices(drop, list);
    // Rows that read the same are handed on as they were.
    const bool same = !(c.read_again && c.text_changed);
    EXPECT_EQ(rows_after[1].text, same ? "Higiene" : "Ayuda");
    EXPECT_EQ(choices_after[1].text, same ? "Higiene" : "Ayuda");
    EXPECT_EQ(rows_after.begin() == rows.begin(), same);
    EXPECT_EQ(rows_after.Generation() == rows.Generation(), same);
    EXPECT_EQ(choices_after.begin() == choices.begin(), same);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ShownRowsReuse,
    testing::Values(ShownCase{"SameGenerationIsNotReadAgain", 7, true, false},
                    ShownCase{"NewGenerationShowsTheChange", 8, true, true},
                    ShownCase{"NewGenerationWithSameTextsKeepsTheRows", 8, false, true},
                    ShownCase{"SourceThatCannotTellIsAlwaysRead", 0, true, true},
                    ShownCase{"SourceThatCannotTellKeepsSameRows", 0, false, true}),
    [](const testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

// Lists of different windows that show equal rows share one vector, and only while one shows it.
TEST(ShownRowsSharing, EqualRowsShownAtOnceAreHeldOnce) {
    FlatList first, second, other;
    first.texts = second.texts = {"Salud Ocupacional", "Medicina Preventiva y del Trabajo"};
    other.texts = {"Salud Ocupacional", "Ayuda"};
    first.generation = second.generation = other.generation = 1;
    std::uint64_t first_generation = 0;
    {
        winrt::detail::ShownRows shown_first, shown_second, shown_other;
        const auto tree = winrt::detail::ShownTreeRows(shown_first, first);
        const auto choices = winrt::detail::ShownChoices(shown_first, first);
        first_generation = tree.Generation();
        EXPECT_EQ(winrt::detail::ShownTreeRows(shown_second, second).begin(), tree.begin());
        EXPECT_EQ(winrt::detail::ShownChoices(shown_second, second).begin(), choices.begin());
        EXPECT_EQ(shown_second.tree.Generation(), tree.Generation());
        EXPECT_EQ(shown_second.choices.Generation(), choices.Generation());
        const auto other_tree = winrt::detail::ShownTreeRows(shown_other, other);
        EXPECT_NE(other_tree.begin(), tree.begin());
        EXPECT_NE(other_tree.Generation(), tree.Generation());

        // The second window's menu changes to the other's rows: it takes those.
        second.texts = other.texts;
        second.generation = 2;
        EXPECT_EQ(winrt::detail::ShownTreeRows(shown_second, second).begin(), other_tree.begin());
        EXPECT_EQ(shown_second.tree.Generation(), other_tree.Generation());
    }
    // Nothing shows the first rows any more: they were not kept, equal rows are new ones.
    winrt::detail::ShownRows shown_later;
    EXPECT_NE(winrt::detail::ShownTreeRows(shown_later, first).Generation(), first_generation);
}

} // namespace
