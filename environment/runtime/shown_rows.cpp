#include "environment/runtime/shown_rows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "environment/runtime/held_rows.h"
#include "environment/runtime/tree_rows.h"
#include "platform/window_runtime.h"

namespace winrt::detail {

namespace {

// Whether the source still holds what shown was read from; a source that cannot tell never does.
bool Current(const ShownRows& shown, const ListSource& source) {
    const std::uint64_t now = source.Generation();
    return now != 0 && now == shown.source_generation;
}

} // namespace

const SharedRows<TreeRow>& ShownTreeRows(ShownRows& shown, const ListSource& source) {
    if (Current(shown, source))
        return shown.tree;
    std::vector<TreeRow> rows = VisibleTreeRows(source);
    if (!std::equal(rows.begin(), rows.end(), shown.tree.begin(), shown.tree.end()))
        shown.tree = HoldRows(std::move(rows));
    shown.source_generation = source.Generation();
    return shown.tree;
}

const SharedRows<DropRow>& ShownChoices(ShownRows& shown, const ListSource& source) {
    if (Current(shown, source))
        return shown.choices;
    shown.choices = HoldChoices(shown.choices, source);
    shown.source_generation = source.Generation();
    return shown.choices;
}

} // namespace winrt::detail
