#include "environment/runtime/tree_rows.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace winrt {

namespace {

int DepthOf(const ListRow& row) {
    return std::abs(row.level);
}

constexpr std::string_view kPathSeparator = " › ";

std::string_view TrimmedText(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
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

std::vector<std::string> RowPath(const ListSource& source, int position) {
    std::vector<std::string> path;
    if (position < 1 || position > source.Count())
        return path;
    int depth = std::numeric_limits<int>::max();
    for (int at = position; at >= 1; --at) {
        const ListRow row = source.Row(at);
        if (DepthOf(row) >= depth)
            continue;
        depth = DepthOf(row);
        path.emplace_back(TrimmedText(row.text));
    }
    return {path.rbegin(), path.rend()};
}

std::vector<std::string> JoinedPaths(const ListSource& source) {
    std::vector<std::string> joined;
    joined.reserve(static_cast<std::size_t>(std::max(source.Count(), 0)));
    // The previous row's path, from the root down, and the depth of each of its rows.
    std::vector<int> depths;
    std::vector<std::string> path;
    for (int position = 1; position <= source.Count(); ++position) {
        const ListRow row = source.Row(position);
        const int depth = DepthOf(row);
        while (!depths.empty() && depths.back() >= depth) {
            depths.pop_back();
            path.pop_back();
        }
        depths.push_back(depth);
        path.emplace_back(TrimmedText(row.text));
        joined.push_back(JoinedPath(path));
    }
    return joined;
}

std::string JoinedPath(const std::vector<std::string>& path) {
    std::string joined;
    for (const std::string& text : path) {
        if (!joined.empty())
            joined += kPathSeparator;
        joined += text;
    }
    return joined;
}

} // namespace winrt
