// Rows that several lists show at once are held once: rows about to be published are looked up
// among the rows that lists show now, and equal rows are handed on as the vector already shown,
// with its generation. A thousand windows of the same menu keep one copy of its rows, not a
// thousand.
#pragma once

#include <vector>

#include "environment/runtime/snapshot.h"

namespace winrt {

class ListSource;

namespace detail {

// These rows as shown rows: the vector some list shows now when its rows are equal to them, else
// these rows with a new generation. Safe to call from any thread, like HoldChoices.
SharedRows<TreeRow> HoldRows(std::vector<TreeRow> rows);
// Every row of the source as a drop-down list shows it: the rows shown, when the source still
// reads the same, else equal rows some list shows now; a copy of the source's texts is made only
// when no list shows them.
SharedRows<DropRow> HoldChoices(const SharedRows<DropRow>& shown, const ListSource& source);

} // namespace detail
} // namespace winrt
