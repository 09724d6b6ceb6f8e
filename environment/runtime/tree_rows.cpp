#include "runtime/tree_rows.h"

#include <cstdlib>
#include <limits>

namespace winrt::detail {

namespace {

int DepthOf(const ListRow& row) {
    return std::abs(row.level);
}

NodeMark Mark(const ListRow& row, int next_depth) {
    if (next_depth <= DepthOf(row))
        return NodeMark::Leaf;
    return row.level < 0 ? NodeMark::Closed : NodeMark::Open;
}

} // namespace

NodeMark MarkOf(const ListSource& source, int position) {
    if (position < 1 || position > source.Count())
        return NodeMark::Leaf;
    const int next_depth = position < source.Count() ? DepthOf(source.Row(position + 1)) : 0;
    return Mark(source.Row(position), next_depth);
}

std::vector<TreeRow> VisibleTreeRows(const ListSource& source) {
    constexpr int kNone = std::numeric_limits<int>::max();
    std::vector<TreeRow> rows;
    const int count = source.Count();
    // Depth of the closed node whose descendants are being skipped.
    int closed_depth = kNone;
    ListRow row = count > 0 ? source.Row(1) : ListRow{};
    for (int position = 1; position <= count; ++position) {
        const ListRow next = position < count ? source.Row(position + 1) : ListRow{};
        const int next_depth = position < count ? DepthOf(next) : 0;
        const int depth = DepthOf(row);
        if (depth <= closed_depth) {
            closed_depth = kNone;
            const NodeMark mark = Mark(row, next_depth);
            rows.push_back({position, depth, mark, std::string(row.text), row.normal_fg,
                            row.normal_bg, row.selected_fg, row.selected_bg, row.icon});
            if (mark == NodeMark::Closed)
                closed_depth = depth;
        }
        row = next;
    }
    return rows;
}

} // namespace winrt::detail
