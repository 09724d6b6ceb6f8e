// The queue operations: appending under the access check and the control-security answer,
// finishing the rows, and collapsing or expanding the whole tree.
#include "menu/entry_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/menu/menu_fixture.h"

namespace kevo::test {
namespace {

using EntryQueueTest = MenuFixture;

struct AddEntryCase {
    std::string_view entry_check;
    bool refused;
    bool appended;
    bool asked;
};

TEST_F(EntryQueueTest, AddEntryAsksTheAccessCheckOnlyWhenEntryCheckIsOne) {
    // "S" and "0" behave like a blank: a value other than "1" adds the row without a question,
    // even though the policy would refuse its key.
    const AddEntryCase cases[] = {
        {" ", true, true, false}, {"0", true, true, false}, {"S", true, true, false},
        {"1", false, true, true}, {"1", true, false, true},
    };
    policy->Refuse("HOC:BRWEMPF");
    for (const AddEntryCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "EntryCheck '" << c.entry_check << "' refused " << c.refused);
        state.QPRC.Free();
        // This forgets the recorded calls but not the refusal set above, on which the last case
        // still depends.
        policy->ClearCalls();
        state.loc.EntryCheck = c.entry_check;
        state.Entry.TEXTO = "Historia Ocupacional";
        state.Entry.PROCEDIMIENTO = c.refused ? "HOC:BRWEMPF" : "HOC:BRWEMPX";

        AddEntry(state);

        ASSERT_EQ(state.QPRC.Count(), c.appended ? 1 : 0);
        // A refused entry leaves the queue empty, so there is no first row to read.
        if (c.appended) {
            EXPECT_EQ(state.QPRC[1].PROCEDIMIENTO, state.Entry.PROCEDIMIENTO);
        }
        const auto calls = policy->CallsOf("O_VERIFI");
        ASSERT_EQ(calls.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const std::vector<std::string> expected = {
                std::string(kUser), std::string(kApplication),
                std::string(state.Entry.PROCEDIMIENTO.Trimmed())};
            EXPECT_EQ(calls[0].arguments, expected);
        }
    }
}

struct AddGroupCase {
    std::string_view group_check;
    std::string_view answer;
    bool appended;
    bool key_kept;
    bool asked;
};

TEST_F(EntryQueueTest, AddGroupFollowsTheControlSecurityAnswer) {
    // Two characters of the answer count. If the first is not "1" the group is added unchanged,
    // whatever follows: "0D" and "2D" keep the key. If it is "1", then "D" or "d" adds the group
    // with a blank key, and the other second characters here, or none, drop it. "1Dxyz" shows that
    // the rest is ignored.
    const AddGroupCase cases[] = {
        {" ", "1O", true, true, false},    {"0", "1O", true, true, false},
        {"1", "1D", true, false, true},    {"1", "1d", true, false, true},
        {"1", "1Dxyz", true, false, true}, {"1", "1O", false, false, true},
        {"1", "1 ", false, false, true},   {"1", "1", false, false, true},
        {"1", "10", false, false, true},   {"1", "0D", true, true, true},
        {"1", " D", true, true, true},     {"1", "", true, true, true},
        {"1", "2D", true, true, true},
    };
    for (const AddGroupCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "GroupCheck '" << c.group_check << "' answer '" << c.answer << "'");
        state.QPRC.Free();
        policy->ClearCalls();
        policy->AnswerControlSecurity("Mo:Historia", "KEVO:HISTORIA", c.answer);
        state.loc.GroupCheck = c.group_check;
        // Starting from 1 makes sure that the 0 expected for a dropped group was written by
        // AddGroup and not left over.
        state.loc.GroupAdded = 1;
        state.Entry.TEXTO = "Historia Clinica Ocupacional";
        state.Entry.PROCESO = "Mo:Historia";
        state.Entry.PROCEDIMIENTO = "KEVO:HISTORIA";

        AddGroup(state);

        EXPECT_EQ(state.loc.GroupAdded, c.appended ? 1 : 0);
        ASSERT_EQ(state.QPRC.Count(), c.appended ? 1 : 0);
        if (c.appended) {
            EXPECT_EQ(state.QPRC[1].TEXTO, "Historia Clinica Ocupacional");
            EXPECT_EQ(state.QPRC[1].PROCEDIMIENTO, c.key_kept ? "KEVO:HISTORIA" : "");
        }
        const auto calls = policy->CallsOf("LEERSCC");
        ASSERT_EQ(calls.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const std::vector<std::string> expected = {std::string(kApplication), "Mo:Historia",
                                                       "KEVO:HISTORIA", std::string(kGroup)};
            EXPECT_EQ(calls[0].arguments, expected);
            EXPECT_EQ(state.loc.SccAnswer.SCCNOEJEC, c.answer.substr(0, 1));
            // An empty answer has no position 1, and substr would throw there, so the length is
            // tested first. The first character needs no such test, because substr(0, 1) of an
            // empty text is just empty.
            EXPECT_EQ(state.loc.SccAnswer.SCCVER, c.answer.size() > 1 ? c.answer.substr(1, 1) : "");
        }
        EXPECT_TRUE(policy->CallsOf("O_VERIFI").empty());
    }
}

TEST_F(EntryQueueTest, KeysReachTheSecurityServiceWithoutTrailingBlanks) {
    state.loc.EntryCheck = "1";
    state.loc.GroupCheck = "1";
    state.Entry.PROCESO = "MO   ";
    // The leading blank is part of the key and must reach the service; only the blanks at the end
    // are cut. AddEntry and AddGroup read the same buffer, so both are tried on one pair of
    // values.
    state.Entry.PROCEDIMIENTO = " KEVO:INFORMES   ";
    AddEntry(state);
    AddGroup(state);
    EXPECT_EQ(KeysAsked("O_VERIFI", 2), std::vector<std::string>{" KEVO:INFORMES"});
    EXPECT_EQ(KeysAsked("LEERSCC", 1), std::vector<std::string>{"MO"});
    EXPECT_EQ(KeysAsked("LEERSCC", 2), std::vector<std::string>{" KEVO:INFORMES"});
}

// Rows go straight into the queue, past the security checks. Each is built afresh, so its other
// fields hold their initial values, and its text carries its position so that a test can tell
// which row it is looking at.
void FillQueue(TreeAppState& state, const std::vector<std::int32_t>& levels) {
    state.QPRC.Free();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        QPRCRecord row;
        row.TEXTO = "row " + std::to_string(i + 1);
        row.LEVEL = levels[i];
        state.QPRC.Add(row);
    }
}

std::vector<std::int32_t> Levels(const TreeAppState& state) {
    std::vector<std::int32_t> levels;
    for (int position = 1; position <= state.QPRC.Count(); ++position)
        levels.push_back(state.QPRC.ShortFields(position).LEVEL);
    return levels;
}

TEST_F(EntryQueueTest, FinishEntriesNumbersDepthsAndColoursEveryRow) {
    // Only a level of 0 is changed, and it becomes 2; the negative levels of collapsed rows keep
    // their sign and depth.
    FillQueue(state, {1, 0, -1, 3, 4, 0, 5, -2, 2, 2});
    FinishEntries(state);

    EXPECT_EQ(Levels(state), (std::vector<std::int32_t>{1, 2, -1, 3, 4, 2, 5, -2, 2, 2}));
    EXPECT_EQ(state.QPRC[7].ORDEN, "007");
    EXPECT_EQ(state.QPRC[10].ORDEN, "010");
    for (int position = 1; position <= state.QPRC.Count(); ++position) {
        const QPRCEntryView row = state.QPRC[position];
        EXPECT_EQ(row.TEXTO, "row " + std::to_string(position));
        EXPECT_EQ(row.NORMALFG, 0);
        EXPECT_EQ(row.NORMALBG, -1);
        EXPECT_EQ(row.SELECTEDFG, 0xFFFFFF);
        EXPECT_EQ(row.SELECTEDBG, 0x2FAAFB);
    }
}

TEST_F(EntryQueueTest, TheOrderIsTheLastThreeDigitsOfThePosition) {
    // Position 1000 is the first that does not fit in three digits: it gives "000", and 1001 gives
    // "001", the same as the first row. ORDEN is therefore unique only up to 1000 rows.
    FillQueue(state, std::vector<std::int32_t>(1001, 1));
    FinishEntries(state);

    const std::pair<int, std::string_view> orders[] = {{9, "009"},   {99, "099"},  {100, "100"},
                                                       {109, "109"}, {999, "999"}, {1000, "000"},
                                                       {1001, "001"}};
    for (const auto& [position, order] : orders)
        EXPECT_EQ(state.QPRC[position].ORDEN, order) << "position " << position;
}

TEST_F(EntryQueueTest, ColourEntryIgnoresTheLevel) {
    for (const std::int32_t level : {-1, 0, 1, 5}) {
        // ColourEntry works on the entry buffer, so the queue can stay empty here.
        state.Entry = QPRCRecord{};
        state.Entry.LEVEL = level;
        ColourEntry(state);
        EXPECT_EQ(state.Entry.NORMALFG, 0);
        EXPECT_EQ(state.Entry.NORMALBG, -1);
        EXPECT_EQ(state.Entry.SELECTEDFG, 0xFFFFFF);
        EXPECT_EQ(state.Entry.SELECTEDBG, 0x2FAAFB);
        EXPECT_EQ(state.Entry.LEVEL, level);
    }
}

struct ReshapeCase {
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> collapsed;
    std::vector<std::int32_t> expanded;
};

TEST_F(EntryQueueTest, CollapseAndExpandRewriteOnlyTheSigns) {
    // A row becomes negative when the next row is deeper, whatever sign either had before. In {-1,
    // 2, -3, 1, -2} the depths are 1, 2, 3, 1, 2, so rows 1, 2 and 4 have something under them and
    // the result is {-1, -2, 3, -1, 2}. In {2, 5, 3} the jump from 2 to 5 still makes row 1 a
    // parent, while 5 and 3 have none below. Expanding makes every level positive.
    const ReshapeCase cases[] = {
        {{1, 2, 3, 2, 1}, {-1, -2, 3, 2, 1}, {1, 2, 3, 2, 1}},
        {{-1, -1}, {1, 1}, {1, 1}},
        {{-3}, {3}, {3}},
        {{-1, 2, -3, 1, -2}, {-1, -2, 3, -1, 2}, {1, 2, 3, 1, 2}},
        {{2, 5, 3}, {-2, 5, 3}, {2, 5, 3}},
    };
    for (const ReshapeCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before));
        FillQueue(state, c.before);
        CollapseAll(state);
        EXPECT_EQ(Levels(state), c.collapsed);
        // Collapsing moves the tree back to its first row and loads that row into the buffer with
        // its new sign.
        EXPECT_EQ(state.loc.Position, 1);
        EXPECT_EQ(state.Entry.TEXTO, "row 1");
        EXPECT_EQ(state.Entry.LEVEL, c.collapsed.front());

        // This runs on the collapsed rows, not on the levels the case started with.
        ExpandAll(state);
        EXPECT_EQ(Levels(state), c.expanded);
    }
}

// Position is set to 1 even though there is no row there, but nothing is loaded over the buffer.
TEST_F(EntryQueueTest, CollapseAllOnAnEmptyQueueKeepsTheBuffer) {
    state.Entry.TEXTO = "kept";
    state.Entry.LEVEL = -4;
    CollapseAll(state);
    EXPECT_EQ(state.loc.Position, 1);
    EXPECT_EQ(state.Entry.TEXTO, "kept");
    EXPECT_EQ(state.Entry.LEVEL, -4);
    ExpandAll(state);
    EXPECT_EQ(state.QPRC.Count(), 0);
}

struct BufferAfterCase {
    const char* operation_name;
    void (*operation)(TreeAppState&);
    std::vector<std::int32_t> levels;
    std::string_view text; // of the buffer afterwards
    std::int32_t level;
    std::string_view order;
    std::int32_t selected_background;
};

// Both walk every row through the entry buffer, so it ends holding the last row as rewritten;
// an empty queue leaves it as it was.
TEST_F(EntryQueueTest, FinishAndExpandLeaveTheLastRowInTheBuffer) {
    // After FinishEntries the buffer shows the last row with its level 0 turned into 2, its number
    // and its colour. ExpandAll touches only the sign, so the order stays blank and the background
    // stays 7.
    const BufferAfterCase cases[] = {
        {"FinishEntries", FinishEntries, {1, -2, 0}, "row 3", 2, "003", 0x2FAAFB},
        {"FinishEntries", FinishEntries, {3, -1}, "row 2", -1, "002", 0x2FAAFB},
        {"FinishEntries", FinishEntries, {}, "kept", -4, "", 7},
        {"ExpandAll", ExpandAll, {-1, -2, -3}, "row 3", 3, "", 7},
        {"ExpandAll", ExpandAll, {-1, 2}, "row 2", 2, "", 7},
        {"ExpandAll", ExpandAll, {}, "kept", -4, "", 7},
    };
    for (const BufferAfterCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.operation_name << " on " << testing::PrintToString(c.levels));
        FillQueue(state, c.levels);
        // ShortFields gives access to the row itself, so this changes the queue in place.
        for (int position = 1; position <= state.QPRC.Count(); ++position)
            state.QPRC.ShortFields(position).SELECTEDBG = 7;
        state.Entry = QPRCRecord{};
        // These values match no row of the cases, so a buffer that was left alone can be told from
        // one that was loaded.
        state.Entry.TEXTO = "kept";
        state.Entry.LEVEL = -4;
        state.Entry.SELECTEDBG = 7;

        c.operation(state);

        EXPECT_EQ(state.Entry.TEXTO, c.text);
        EXPECT_EQ(state.Entry.LEVEL, c.level);
        EXPECT_EQ(state.Entry.ORDEN, c.order);
        EXPECT_EQ(state.Entry.SELECTEDBG, c.selected_background);
    }
}

// The number of children of a row, read from the tree's definition: the rows after it that are
// deeper, up to the first one that is not.
std::size_t ChildCount(const std::vector<std::int32_t>& depths, std::size_t row) {
    // Rows at greater depth count too, not just those one level down: in {2, 5, 3} the first row
    // has two. Pass depths without signs, or collapsed rows would compare as shallower than they
    // are.
    std::size_t count = 0;
    for (std::size_t next = row + 1; next < depths.size() && depths[next] > depths[row]; ++next)
        ++count;
    return count;
}

// Depths from 1 to 6 that may jump down by any amount and up by one or two, with random signs.
std::vector<std::int32_t> RandomTree(std::mt19937& random) {
    // A size of 0 is allowed, so some trees may be empty, which the caller has to expect.
    std::uniform_int_distribution<int> size(0, 60), step(-5, 2), sign(0, 1);
    std::vector<std::int32_t> levels;
    std::int32_t depth = 1;
    for (int row = size(random); row > 0; --row) {
        levels.push_back(sign(random) ? depth : -depth);
        // Clamping keeps the depth in range: 2 with a step of -5 gives 1, and 6 with a step of 2
        // stays 6.
        depth = std::clamp(depth + step(random), 1, 6);
    }
    return levels;
}

TEST_F(EntryQueueTest, CollapseAllClosesExactlyTheNodesOverGeneratedTrees) {
    // A fixed seed makes a failing tree come back on the next run. The generator is handed on by
    // reference, so each of the 500 trees continues its sequence instead of repeating the first.
    std::mt19937 random(20261222);
    for (int tree = 0; tree < 500; ++tree) {
        const std::vector<std::int32_t> before = RandomTree(random);
        SCOPED_TRACE(testing::PrintToString(before));
        std::vector<std::int32_t> depths;
        for (const std::int32_t level : before)
            depths.push_back(std::abs(level));
        FillQueue(state, before);

        CollapseAll(state);
        const std::vector<std::int32_t> collapsed = Levels(state);
        for (std::size_t row = 0; row < collapsed.size(); ++row) {
            EXPECT_EQ(std::abs(collapsed[row]), depths[row]);
            const bool collapsed_node = collapsed[row] < 0;
            // The sign must agree with the count both ways: a parent left open fails as much as a
            // childless row that was closed.
            EXPECT_EQ(collapsed_node, ChildCount(depths, row) > 0) << "row " << row + 1;
        }
        // The last row has nothing after it and so must be open; an empty tree has no last row to
        // look at.
        if (!collapsed.empty()) {
            EXPECT_GT(collapsed.back(), 0);
        }

        ExpandAll(state);
        EXPECT_EQ(Levels(state), depths);
    }
}

} // namespace
} // namespace kevo::test
