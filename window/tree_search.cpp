#include "window/tree_search.h"

#include <algorithm>
#include <string>
#include <utility>

#include "window/search_pattern.h"
#include "window/search_texts.h"
#include "window/window_definition.h"

namespace kevo {
namespace {

// Selects the row so that it becomes the first row in view: with the list one unit high the
// selected row is its only visible row; growing the list down to one unit above the window's
// lower edge keeps it at the top.
void SelectAtTop(winrt::Window& window, int row) {
    winrt::SetControlHeight(window, kList1, 1);
    winrt::SelectRow(window, kList1, row);
    winrt::SetControlHeight(window, kList1,
                            winrt::WindowHeight(window) - winrt::ControlY(window, kList1) - 1);
    winrt::PostEvent(window, {winrt::EventKind::NewSelection, kList1, 0});
}

// The first of the rows from first to last whose folded text the rule accepts, or 0: one loop for
// each rule, so that no row asks which rule applies. Each loop is a function of its own that starts
// a 64-byte line: where the linker put it inside its caller, the exact loop of a few instructions a
// row took half as long again when it crossed a line (bench/window/search_bench.cpp).
template <class Rule>
[[gnu::noinline, gnu::aligned(64)]] int FirstRowMatching(const FoldedTexts& texts, int first,
                                                         int last, Rule rule) {
    for (int row = first; row <= last; ++row)
        if (rule(texts.At(row)))
            return row;
    return 0;
}

bool AskToContinueFromBeginning(std::string_view search_text) {
    std::string message = "'";
    message += search_text;
    message += "' not found.\r\n\r\nContinue search from beginning?";
    return winrt::Message(message, "Search results", winrt::Icon::Exclamation,
                          winrt::kYes | winrt::kNo, 0) == winrt::kYes;
}

} // namespace

int FindEntry(TreeAppState& state, int first_row) {
    const SearchPattern pattern(state.loc.find.View(), state.loc.exact != 0);
    const FoldedTexts& texts = SearchTexts(state);
    const int count = state.QPRC.Count();
    // Only the row the search stops at is loaded; no row is looked at when every text is shorter
    // than the pattern.
    const int last = pattern.Length() <= texts.longest ? count : 0;
    const int from = std::max(first_row, 1);
    const int found =
        pattern.Exact()
            ? FirstRowMatching(texts, from, last,
                               [&](std::string_view text) { return pattern.EqualsFolded(text); })
            : FirstRowMatching(texts, from, last,
                               [&](std::string_view text) { return pattern.OccursInFolded(text); });
    if (found) {
        state.QPRC.Get(found, state.Entry);
        return found;
    }
    if (first_row <= count)
        state.QPRC.Get(count, state.Entry);
    return 0;
}

void SearchTree(TreeAppState& state) {
    const bool from_first_row = std::exchange(state.search_from_first_row, false);
    if (state.loc.find.IsBlank())
        return;
    winrt::Window& window = *state.window;
    const int first_row = from_first_row ? 1 : winrt::SelectedRow(window, kList1) + 1;
    if (const int found = FindEntry(state, first_row)) {
        SelectAtTop(window, found);
        return;
    }
    if (AskToContinueFromBeginning(state.loc.find.Trimmed())) {
        winrt::SelectRow(window, kList1, 1);
        state.search_from_first_row = true;
        winrt::PostEvent(window, {winrt::EventKind::Accepted, kLocFind, 0});
    }
}

} // namespace kevo
