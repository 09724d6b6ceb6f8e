#include "runtime/shown_rows.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/window_runtime.h"
#include "runtime/held_rows.h"
#include "runtime/tree_rows.h"

namespace winrt::detail {

namespace {

// Whether the source still holds what shown was read from; a source that cannot tell never does.
bool Current(const ShownRows& shown, const ListSource& source) {
    const std::uint64_t now = source.Generation();
    return now != 0 && now == shown.source_generation;
}

// The texts are compared where they lie, so a change elsewhere in the source (a node opened or
// closed) copies none of them.
bool SameTexts(const SharedRows<DropRow>& shown, const ListSource& source) {
    if (shown.size() != static_cast<std::size_t>(source.Count()))
        return false;
    for (int position = 1; position <= source.Count(); ++position)
        if (shown[static_cast<std::size_t>(position - 1)].text != source.Row(position).text)
            return false;
    return true;
}

} // namespace

const SharedRows<TreeRow>& ShownTreeRows(ShownRows& shown, const ListSource& source) {
    if (Current(shown, source))
        return shown.tree;
    // Rows equal to those shown before come back as the same vector and generation.
    shown.tree = HoldRows(VisibleTreeRows(source));
    shown.source_generation = source.Generation();
    return shown.tree;
}

const SharedRows<DropRow>& ShownChoices(ShownRows& shown, const ListSource& source) {
    if (Current(shown, source))
        return shown.choices;
    if (!SameTexts(shown.choices, source)) {
        std::vector<DropRow> rows;
        rows.reserve(static_cast<std::size_t>(source.Count()));
        for (int position = 1; position <= source.Count(); ++position)
            rows.push_back({position, std::string(source.Row(position).text)});
        shown.choices = HoldRows(std::move(rows));
    }
    shown.source_generation = source.Generation();
    return shown.choices;
}

} // namespace winrt::detail
