/*
 * Works out what a list shows from its source, its selection and its scroll state. Positions are
 * row numbers in the source, counted from 1, while scrolling is reckoned in indexes into the
 * visible rows, because closed branches leave gaps between positions. The functions that need the
 * visible rows get them from VisibleRows, so they agree on what is shown.
 */
#include "environment/runtime/list_view.h"

#include <algorithm>

#include "environment/runtime/shown_rows.h"

namespace winrt::detail {

namespace {

// Index in visible of the row at position, or of the nearest visible row above it; 0 when none.
std::size_t IndexAtOrAbove(const SharedRows<TreeRow>& visible, int position) {
    // Finds the first row past the position and steps back one: with rows 1, 2 and 6 visible,
    // position 4 gives index 1, which is row 2. Because 0 is also a real index, a caller that goes
    // on to use it must know that there are rows.
    const auto after = std::upper_bound(visible.begin(), visible.end(), position,
                                        [](int p, const TreeRow& row) { return p < row.position; });
    return after == visible.begin() ? 0 : static_cast<std::size_t>(after - visible.begin() - 1);
}

const SharedRows<TreeRow> kNoRows;
const SharedRows<DropRow> kNoChoices;

} // namespace

int PageRows(const Window::Control& list) {
    // A height of 30 fits three whole rows. A list lower than one row still counts as one, so a
    // page is never empty.
    return std::max(1, list.height / kRowHeight);
}

const SharedRows<TreeRow>& VisibleRows(const Window::Control& list) {
    return list.binding.list ? ShownTreeRows(list.shown, *list.binding.list) : kNoRows;
}

const SharedRows<DropRow>& Choices(const Window::Control& list) {
    return list.binding.list ? ShownChoices(list.shown, *list.binding.list) : kNoChoices;
}

int CurrentRow(const Window::Control& list) {
    const int row =
        list.definition->kind == ControlKind::DropList ? list.chosen_row : list.selected_row;
    return list.binding.list && row <= list.binding.list->Count() ? row : 0;
}

int TopRow(const Window::Control& list) {
    const SharedRows<TreeRow>& visible = VisibleRows(list);
    return visible.empty() ? 0 : visible[IndexAtOrAbove(visible, list.top_row)].position;
}

void ScrollToSelection(Window::Control& list) {
    const SharedRows<TreeRow>& visible = VisibleRows(list);
    const auto selected = std::find_if(visible.begin(), visible.end(), [&](const TreeRow& row) {
        return row.position == list.selected_row;
    });
    if (selected == visible.end())
        return;
    const auto index = static_cast<std::size_t>(selected - visible.begin());
    const std::size_t top = IndexAtOrAbove(visible, list.top_row);
    const auto page = static_cast<std::size_t>(PageRows(list));
    // A selection above the view becomes its first row, and one below it becomes its last: with
    // three rows to a page and the top at index 0, selecting index 4 moves the top to 4 + 1 - 3 =
    // 2. Otherwise the view stays, but top_row is set to a row that is really visible, as the kept
    // one may lie in a closed branch.
    if (index < top)
        list.top_row = list.selected_row;
    else if (index >= top + page)
        list.top_row = visible[index + 1 - page].position;
    else
        list.top_row = visible[top].position;
}

} // namespace winrt::detail
