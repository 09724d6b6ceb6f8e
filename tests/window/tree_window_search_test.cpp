// Searching the tree from the search entry: where the search starts, what matches, the question
// when nothing is found below the selected row, and texts at the limits of the field.
#include <gtest/gtest.h>

#include "tests/window/tree_window_fixture.h"
#include "window/tree_search.h"

namespace kevo::test {
namespace {

// Builds the whole question as the window is expected to word it, with an empty line between its
// two sentences. The text goes in as given, so a case has to pass it as the field keeps it: for
// "xyz   " typed, that is "xyz".
std::string NotFound(std::string_view text) {
    return "'" + std::string(text) + "' not found.\r\n\r\nContinue search from beginning?";
}

// One search through the open window. An empty asked means that no question may appear, and answer
// is then left as {} because nothing reads it.
struct SearchCase {
    const char* what;
    std::string typed;
    bool exact;
    int selected_before;  // row selected in the tree list before the search
    std::string asked;    // the question's text, empty when none is expected
    winrt::Button answer; // to the question
    int selected_after;
};

class TreeSearch : public TreeWindowFixture, public testing::WithParamInterface<SearchCase> {
  protected:
    // The fatal assertion matters here: when the window does not open, GoogleTest skips the test
    // body, so no test goes on to use an unset window. The TEST_F tests further down share this
    // setup through an alias, but they have no parameter and must not call GetParam.
    void SetUp() override {
        TreeWindowFixture::SetUp();
        ASSERT_TRUE(Open());
    }
};

// Runs one case in the order a user would: select, choose the mode, type. Typing is what starts
// the search, so everything the search depends on has to be in place before it.
TEST_P(TreeSearch, SelectsTheNextMatchingRow) {
    const SearchCase& c = GetParam();
    ASSERT_TRUE(driver.Press(*window, kButton7)); // every row visible, so any can be selected
    ASSERT_TRUE(driver.Select(*window, kList1, c.selected_before));
    if (c.exact) {
        // This flips the box rather than setting it, so it gives exact mode only because the
        // window opens with the box unchecked.
        ASSERT_TRUE(driver.ToggleCheck(*window, kLocExact));
    }
    // The answer must be queued before the text is typed, since the question can come up while the
    // typing is still being handled.
    if (!c.asked.empty())
        driver.ExpectMessage(c.asked, c.answer);
    ASSERT_TRUE(driver.Type(*window, kLocFind, c.typed));
    // The search is over once the window waits for input again. Reading the selection earlier
    // could still give the row selected before it.
    ASSERT_TRUE(
        driver.WaitUntil(*window, [](const WindowSnapshot& s) { return s.waiting_for_input; }));
    EXPECT_EQ(driver.Verify(), "");
    // Counting the messages also covers the cases without a question, where a single message box
    // is already a failure.
    EXPECT_EQ(driver.Messages().size(), c.asked.empty() ? 0u : 1u);
    EXPECT_EQ(Control(kList1).selected_row, c.selected_after);
}

// 255 one-byte characters fill the field exactly. With "bbb" added, 258 bytes are typed and the
// question quotes only the 255. In the cut case, 254 letters and a two-byte "á" make 256 bytes: a
// cut at 255 would leave half the "á", so the whole character goes and 254 letters remain.
const std::string kLongest(255, 'a');

// Rows 5 and 7 both contain "historia": a search from row 1 stops at 5, and one from row 5 passes
// over 5 itself and stops at 7. After Yes the start row counts too, which is how "administracion"
// can find row 1 while row 1 is selected. An empty or blank text neither asks nor moves the
// selection. The name of each case becomes part of the test name, so it must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeSearch,
    testing::Values(
        // Substring and exact mode, from the row after the selected one.
        SearchCase{"substring", "historia", false, 1, "", {}, 5},
        SearchCase{"substring_after_selection", "historia", false, 5, "", {}, 7},
        SearchCase{"substring_any_case", "CONSULTAS", false, 8, "", {}, 43},
        SearchCase{"exact_whole_text_only", "historia", true, 1, NotFound("historia"), winrt::kNo,
                   1},
        SearchCase{"exact", "historia ocupacional", true, 1, "", {}, 7},
        SearchCase{"exact_upper_case", "HISTORIA OCUPACIONAL", true, 7, "", {}, 9},
        SearchCase{"exact_trailing_blanks_typed", "Historias Clinicas   ", true, 1, "", {}, 11},
        // Leading blanks are part of the text.
        SearchCase{"leading_blank", " istoria", false, 1, NotFound(" istoria"), winrt::kNo, 1},
        SearchCase{"leading_blank_found", " clinicas", false, 1, "", {}, 11},
        // Accents and case folded on both sides.
        SearchCase{"accent_upper", "TRÁNSITO", false, 1, "", {}, 106},
        SearchCase{"accent_lower", "tránsito", false, 1, "", {}, 106},
        SearchCase{"no_accent", "transito", false, 1, "", {}, 106},
        SearchCase{"exact_without_accents", "causas basicas", true, 1, "", {}, 92},
        SearchCase{"exact_without_accents_after", "causas basicas", true, 92, "", {}, 111},
        // Nothing below the selection: the question, then from row 1 on Yes.
        SearchCase{"wrap_finds_row_1", "administracion", true, 1, NotFound("administracion"),
                   winrt::kYes, 1},
        SearchCase{"wrap_finds_above", "historia", false, 130, NotFound("historia"), winrt::kYes,
                   5},
        SearchCase{"no_keeps_selection", "historia", false, 130, NotFound("historia"), winrt::kNo,
                   130},
        SearchCase{"last_row_selected", "ayuda", false, 141, NotFound("ayuda"), winrt::kNo, 141},
        SearchCase{"trailing_blanks_not_shown", "xyz   ", false, 1, NotFound("xyz"), winrt::kNo, 1},
        SearchCase{"empty_text", "", false, 5, "", {}, 5},
        SearchCase{"blank_text", "    ", false, 5, "", {}, 5},
        // The field holds 255 bytes and never splits a character.
        SearchCase{"longest_text", kLongest + "bbb", false, 1, NotFound(kLongest), winrt::kNo, 1},
        SearchCase{"character_cut_at_the_end", std::string(254, 'a') + "á", false, 1,
                   NotFound(std::string(254, 'a')), winrt::kNo, 1}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.what; });

using TreeSearchDetails = TreeSearch;

// Unlike the cases above, nothing is expanded or selected first, and the search still ends on row
// 106.
TEST_F(TreeSearchDetails, FoundRowIsTheFirstInViewAndFillsTheSearchEntry) {
    ASSERT_TRUE(driver.Type(*window, kLocFind, "transito"));
    ASSERT_TRUE(
        driver.WaitUntil(*window, [](const WindowSnapshot& s) { return s.waiting_for_input; }));
    const winrt::ControlSnapshot list = Control(kList1);
    EXPECT_EQ(list.selected_row, 106);
    // The window is 357 high and the list starts at 61, so one free unit leaves 295, three more
    // than the 292 in the window's definition.
    EXPECT_EQ(list.height, 357 - 61 - 1) << "down to one unit above the window's edge";
    // A successful search replaces the typed "transito" with the row's own text, including its
    // accent and capitals.
    EXPECT_EQ(Control(kLocFind).text, "Accidentes de Tránsito");
}

// The expected text is written out in full here instead of coming from NotFound, so a mistake in
// that helper cannot hide in both places.
TEST_F(TreeSearchDetails, TheQuestionReadsAsTheSystemWritesIt) {
    driver.ExpectMessage(NotFound("xyz"), winrt::kNo);
    ASSERT_TRUE(driver.Type(*window, kLocFind, "xyz  "));
    ASSERT_EQ(driver.Messages().size(), 1u);
    const winrt::MessageBoxRequest asked = driver.Messages()[0];
    EXPECT_EQ(asked.text, "'xyz' not found.\r\n\r\nContinue search from beginning?");
    EXPECT_EQ(asked.caption, "Search results");
    EXPECT_EQ(asked.icon, winrt::Icon::Exclamation);
    EXPECT_EQ(asked.buttons, winrt::kYes | winrt::kNo);
    EXPECT_EQ(asked.default_button, 0u);
    EXPECT_EQ(Control(kLocFind).text, "xyz") << "the field keeps what was typed";
}

// Exact mode is off, yet the full text of the found row serves as the next search text. Were the
// selected row searched again, the second search would stay on row 7 for good.
TEST_F(TreeSearchDetails, SearchingAgainFindsTheNextRowWithTheSameText) {
    ASSERT_TRUE(driver.Type(*window, kLocFind, "historia ocupacional"));
    EXPECT_EQ(Control(kList1).selected_row, 7);
    // The field now holds "Historia Ocupacional"; confirming it again goes on from row 7.
    ASSERT_TRUE(driver.Type(*window, kLocFind, Control(kLocFind).text));
    EXPECT_EQ(Control(kList1).selected_row, 9);
}

// The first search covers the rows below the selection. Each Yes then starts another from row 1,
// which fails and asks again, so two Yes answers and one No make three questions.
TEST_F(TreeSearchDetails, RepeatedNotFoundAsksAgainUntilNo) {
    driver.ExpectMessage(NotFound("zzz"), winrt::kYes);
    driver.ExpectMessage(NotFound("zzz"), winrt::kYes);
    driver.ExpectMessage(NotFound("zzz"), winrt::kNo);
    ASSERT_TRUE(driver.Type(*window, kLocFind, "zzz"));
    // The third question still has to be answered and handled after it is counted, hence the
    // second wait before the selection is read.
    ASSERT_TRUE(driver.WaitForMessages(3));
    ASSERT_TRUE(
        driver.WaitUntil(*window, [](const WindowSnapshot& s) { return s.waiting_for_input; }));
    EXPECT_EQ(driver.Verify(), "");
    EXPECT_EQ(Control(kList1).selected_row, 1) << "Yes selected row 1";
}

// ---- What the entry buffer holds after the rows are examined ---------------------------------

struct BufferCase {
    // One direct call of FindEntry, without a window. Rows count from 1, first_row is itself
    // examined, and a found of 0 means that no row matched.
    const char* what;
    std::vector<std::string> rows;
    std::string find;
    bool exact;
    int first_row;
    int found;
    std::string buffer_after; // TEXTO of the entry buffer
};

class EntryBufferAfterSearch : public testing::TestWithParam<BufferCase> {};

TEST_P(EntryBufferAfterSearch, HoldsTheFoundOrTheLastExaminedEntry) {
    const BufferCase& c = GetParam();
    TreeAppState state;
    for (const std::string& text : c.rows) {
        QPRCRecord entry;
        entry.TEXTO = text;
        state.QPRC.Add(entry);
    }
    // A text that no row contains. It survives only when no row is read at all, as when the search
    // starts at row 5 of four or the queue is empty.
    state.Entry.TEXTO = "Antes";
    state.loc.find = c.find;
    state.loc.exact = c.exact ? 1 : 0;
    // A failed search leaves the last row in the buffer: "alfa" from row 2 reads rows 2 to 4,
    // returns 0 and leaves "Beta Dos". The same holds for "beta doss", which is longer than every
    // row, so a shortcut for such texts must still load the last row.
    EXPECT_EQ(FindEntry(state, c.first_row), c.found);
    EXPECT_EQ(state.Entry.TEXTO.Trimmed(), c.buffer_after);
}

// "beta" matches rows 2 and 4, so the start row alone decides which of them is found.
const std::vector<std::string> kFourRows{"Alfa", "Beta", "Gamma", "Beta Dos"};

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryBufferAfterSearch,
    testing::Values(
        BufferCase{"found_first", kFourRows, "beta", false, 1, 2, "Beta"},
        BufferCase{"found_below_start", kFourRows, "beta", false, 3, 4, "Beta Dos"},
        BufferCase{"start_row_itself", kFourRows, "gamma", true, 3, 3, "Gamma"},
        BufferCase{"none_below", kFourRows, "alfa", false, 2, 0, "Beta Dos"},
        BufferCase{"exact_none", kFourRows, "beta d", true, 1, 0, "Beta Dos"},
        BufferCase{"as_long_as_the_longest", kFourRows, "beta dos", false, 1, 4, "Beta Dos"},
        BufferCase{"longer_than_every_text", kFourRows, "beta doss", false, 1, 0, "Beta Dos"},
        BufferCase{"no_row_examined", kFourRows, "alfa", false, 5, 0, "Antes"},
        BufferCase{"empty_queue", {}, "alfa", false, 1, 0, "Antes"}),
    [](const testing::TestParamInfo<BufferCase>& info) { return info.param.what; });

// The texts are folded once, and again after the queue changes, whichever way it changes.
TEST(SearchTexts, FollowTheQueueThroughEachKindOfChange) {
    TreeAppState state;
    for (const char* text : {"Alfa", "Beta"}) {
        QPRCRecord entry;
        entry.TEXTO = text;
        state.QPRC.Add(entry);
    }
    state.loc.find = "gamma";
    // This search folds the two texts as they stand now. If the later searches went on using them,
    // they would miss the rows changed below.
    EXPECT_EQ(FindEntry(state, 1), 0);

    QPRCRecord entry;
    entry.TEXTO = "Gamma";
    // Put replaces row 2 and the queue still has two rows, so comparing row counts would not
    // reveal the change.
    state.QPRC.Put(2, entry);
    EXPECT_EQ(FindEntry(state, 1), 2);
    entry.TEXTO = "Delta Gamma";
    state.QPRC.Put(2, entry);
    state.loc.find = "delta";
    EXPECT_EQ(FindEntry(state, 1), 2);
    // Rows 2 and 3 now hold the same text. Starting at 3 leaves only the added row to be found.
    state.QPRC.Add(entry);
    EXPECT_EQ(FindEntry(state, 3), 3);
    state.QPRC.Free();
    // Texts kept from before Free would still give row 2 here.
    EXPECT_EQ(FindEntry(state, 1), 0);
}

} // namespace
} // namespace kevo::test
