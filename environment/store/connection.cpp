// The check both connections make before a statement runs.
#include "environment/store/connection.h"

#include "environment/store/store_error.h"

namespace store {

void CheckParameterCount(int taken, std::size_t given) {
    if (taken < 0 || static_cast<std::size_t>(taken) != given)
        throw StoreError(common::Text("the statement takes %d values, not %d", taken, given));
}

} // namespace store
