#include "runtime/tree_rows.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace winrt::detail {

namespace {

int DepthOf(const ListRow& row) {
    return std::abs(row.level);
}

} // namespace

NodeMark MarkOf(const ListSource& source, int position) {
    if (position < 1 || position >= source.Count())
        return NodeMark::Leaf;
    const ListRow row = source.Row(position);
    if (DepthOf(source.Row(position + 1)) <= DepthOf(row))
        return NodeMark::Leaf;
    return row.level < 0 ? NodeMark::Closed : NodeMark::Open;
}

std::vector<int> VisiblePositions(const ListSource& source) {
    constexpr int kNone = std::numeric_limits<int>::max();
    std::vector<int> positions;
    // Depth of the closed node whose descendants are being skipped.
    int closed_depth = kNone;
    for (int position = 1; position <= source.Count(); ++position) {
        const int depth = DepthOf(source.Row(position));
        if (depth > closed_depth)
            continue;
        closed_depth = MarkOf(source, position) == NodeMark::Closed ? depth : kNone;
        positions.push_back(position);
    }
    return positions;
}

std::vector<TreeRow> VisibleTreeRows(const ListSource& source) {
    std::vector<TreeRow> rows;
    for (const int position : VisiblePositions(source)) {
        const ListRow row = source.Row(position);
        rows.push_back({position, DepthOf(row), MarkOf(source, position), std::string(row.text),
                        row.normal_fg, row.normal_bg, row.selected_fg, row.selected_bg, row.icon});
    }
    return rows;
}

} // namespace winrt::detail
