// The rows each list showed at its last publication, read again from the list's source only when
// the source says it changed; unchanged rows are handed on as the same shared vector.
#pragma once

#include <cstdint>

#include "environment/runtime/snapshot.h"

namespace winrt {

class ListSource;

namespace detail {

struct ShownRows {
    std::uint64_t source_generation = 0; // 0: read the source at the next use
    SharedRows<TreeRow> tree;            // tree list: the visible rows
    SharedRows<DropRow> choices;         // drop-down list: every row
};

// The visible rows of a tree list's source; the same vector and generation while they are
// unchanged.
const SharedRows<TreeRow>& ShownTreeRows(ShownRows& shown, const ListSource& source);
// Every row of a drop-down list's source, likewise.
const SharedRows<DropRow>& ShownChoices(ShownRows& shown, const ListSource& source);

} // namespace detail
} // namespace winrt
